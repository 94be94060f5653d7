#!/usr/bin/env bash
# Escape ends the real client from every state of play, as a person presses it: with the chat
# line focused and half a line typed, with the map (m) shown and with the keys panel (F1) shown.
# Each time the client ends with status 0 and the closing line, and it has written no file in
# its folder but config.cfg and its log.
here=$(dirname "$0")
source "$here/drive.sh"
source "$here/screens.sh"
source "$here/in_game.sh"

Start_Display display
Start_Keyring
Start_Server
Prepare_Client one
dir=${client_dir[one]}
marker=$e2e_root/before-the-runs
touch "$marker"

# Nothing but config.cfg and the log in the client's folder, and nothing new anywhere under the
# game's data (linked into the folder).
Only_Its_Own_Files_Written() {
  local written
  written=$(find "$dir" -mindepth 1 -maxdepth 1 ! -type l ! -name config.cfg ! -name LOG_FILE.txt -printf '%f\n')
  [[ -z "$written" ]] || Fail "the client wrote into its folder: $written"
  written=$(find -L "$dir" -mindepth 2 -newer "$marker" -printf '%P\n' 2>/dev/null | head -n 5)
  [[ -z "$written" ]] || Fail "the client wrote under its data: $written"
}

# A second run: the login screen remembers the user and the password; into the world.
Back_Into_The_World() {
  Start_Client one "$display"
  Wait_For_Screen one main-menu 15 "no main menu" Main_Menu_Shown
  Click one 375 350
  Wait_For_Screen one login 15 "no login screen" Login_Screen_Shown
  Text_Box_Has_Text 250 300 250 || Fail "the saved password is not filled in"
  Click one 260 525
  Wait_For_Screen one characters 20 "no character selection" Character_Listed 0
  Enter_World one 0
}

Step "into the world"
Start_Client one "$display"
Wait_For_Screen one main-menu 15 "no main menu (logo and its three buttons)" Main_Menu_Shown
Create_Account one e2e_escape secret1
Log_In one e2e_escape secret1
Create_Character one Esc_One 0
Enter_World one 0

Step "Escape with the chat line focused"
Shot one before-typing
before_typing=$shot
Click one 200 574
Type one "half a line"
Wait_For_Screen one typed 5 "the typed text does not show in the chat line" View_Differs_From "$before_typing" 20 35 565 450 18
Quit_Client one
Only_Its_Own_Files_Written

Step "Escape with the map shown"
Back_Into_The_World
Shot one before-map
before_map=$shot
Key one m
Wait_For_Screen one map 5 "m shows no map over the view" View_Differs_From "$before_map" 100000
Quit_Client one
Only_Its_Own_Files_Written

Step "Escape with the keys panel shown"
Back_Into_The_World
Shot one before-keys
before_keys=$shot
Key one F1
Wait_For_Screen one keys 5 "F1 shows no keys panel" View_Differs_From "$before_keys" 50000 150 60 500 280
Quit_Client one
Only_Its_Own_Files_Written

Say "passed"
