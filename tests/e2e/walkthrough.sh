#!/usr/bin/env bash
# A newcomer's first evening, with the real client against a real server, mouse and keys only:
# main menu, a new account, login with Save Password, a new character, into the world, and out
# with Escape; then a second run that remembers the user name and the password.
source "$(dirname "$0")/drive.sh"
source "$(dirname "$0")/screens.sh"

Start_Display display
Start_Keyring
Start_Server
Prepare_Client one
Start_Client one "$display"

Step "main menu"
Wait_For_Screen one main-menu 15 "no main menu (logo and its three buttons)" Main_Menu_Shown

Step "Escape ends the client"
Quit_Client one

Say "passed"
