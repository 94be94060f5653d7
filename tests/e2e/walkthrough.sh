#!/usr/bin/env bash
# A newcomer's first evening, with the real client against a real server, mouse and keys only:
# main menu, a new account, login with Save Password, a new character, into the world, a walk, a
# shot, a chat line, /who, through a door into a house, and out with Escape; then a second run that
# remembers the user name and the password.
here=$(dirname "$0")
source "$here/drive.sh"
source "$here/screens.sh"
source "$here/in_game.sh"

Start_Display display
Start_Keyring
Start_Server
Prepare_Client one
Start_Client one "$display"

Step "main menu"
Wait_For_Screen one main-menu 15 "no main menu (logo and its three buttons)" Main_Menu_Shown

Step "create an account"
Create_Account one e2e_hero secret1

Step "log in with Save Password"
Log_In one e2e_hero secret1
Open_Slots_Shown 5 || Fail "a new account does not show five open slots"

Step "create a character"
Create_Character one Hero_One 0

Step "select it and enter the world"
Enter_World one 0
City_Shown || Fail "the world is not the city"

Step "a chat line typed next to the guide"
# The plaza's arrival is within talking distance of the guide: c selects her (and changes the
# weapon), a click gives the chat line the focus, and c, t, x and z typed there are letters only.
chat_line="cut text, fix zone"
Key one c
Shot one before-guide-chat
before_guide_chat=$shot
Click one 200 574
Type one "$chat_line"
Key one Return
sleep 1
Shot one guide-chat
View_Differs_From "$before_guide_chat" 20000 0 20 800 480 && Fail "typing next to the guide started a talk"

Step "right-click walks"
# The line just sent hangs over the player's head for 5 s from when it came back from the
# server: the view is still only once it is gone. Then two shots 0.5 s apart show the same view.
sleep 5
standing=""
for attempt in $(seq 20); do
  Shot one still
  [[ -n "$standing" ]] && ! View_Differs_From "$standing" 200 && break
  ((attempt < 20)) || Fail "the view changes while nobody does anything"
  standing=$shot
  sleep 0.5
done
# The first leg of the way to the shop's door: south from the plaza.
Walk one 0 210
Shot one walked
View_Differs_From "$standing" 2000 300 150 200 200 || Fail "the view around the player did not change after a walk"

Step "left-click fires"
Shot one before-shot
aim=$shot
Pointer one 600 250
X one mousedown 1
fired=false
for n in 1 2 3 4 5; do
  sleep 0.1
  Shot one firing
  View_Differs_From "$aim" 10 && fired=true
done
X one mouseup 1
$fired || Fail "holding the left button shows no shot"

Step "chat"
sleep 1
Shot one before-chat
quiet=$shot
Say_In_Chat one "$chat_line"
Wait_For_Screen one chat 5 "the chat line does not show in the chat window" Chat_Changed_Since "$quiet"
# Away from everyone the same line is typed as it stands: next to the guide it must have arrived
# the same, so two neighbouring rows of the chat window are alike.
Same_Chat_Rows || Fail "the line typed next to the guide did not arrive whole (see $shot)"

Step "/who is answered in the chat window"
sleep 0.5
Shot one before-who
quiet=$shot
Say_In_Chat one "/who"
# The command is never said as chat: only the server's answer can change the window.
Wait_For_Screen one who 5 "/who brings no answer into the chat window" Chat_Changed_Since "$quiet"

Step "through a door into a house"
# The rest of the way to the shop (house D): south to the street, west, north into the door.
Walk one 0 210
Walk one -190 0
Walk one -187 0
Shot one before-door
City_Shown || Fail "the street in front of the shop is not the city"
Walk one 0 -50
# The shop is smaller than the view: its camera stands at (0, 0), so the floor cell at row 5,
# column 2 (cell 2, 0 of the interior tileset) shows at (64, 160).
Wait_For_Screen one in-the-shop 10 "walking into the door did not bring the shop's floor" \
  Shows_Tile tilesets/interior.png 2 0 64 160

# Nothing of the city stays around the room: below its 352 pixels the view is black.
black=$(Colour_Count 0 360 800 120 0 0 0 8)
((black == 800 * 120)) || Fail "around the shop's room $((800 * 120 - black)) pixels are not black (see $shot)"

Step "forty walks through the shop's door"
# Out through the shop's door (its centre at (240, 332) on the screen: the room's camera does
# not follow) into the street, and in again. Each way loads a map: what the last one held must be
# given back, or the client grows by the pictures of every map it has shown.
Door_Walk() {
  Click one 240 332 3
  Wait_For_Screen one out-of-the-shop 10 "walking into the shop's door did not bring the street" City_Shown
  Walk one 0 -50
  Wait_For_Screen one back-in-the-shop 10 "walking into the door did not bring the shop's floor" \
    Shows_Tile tilesets/interior.png 2 0 64 160
}
# The first walks still grow the heap and the GL driver's pools by up to about 4.5 MiB before they
# level off: after 5 to 17 walks on a quiet machine, later on a busy one (from 120.3 MiB at the
# tenth to 122.6 at the thirtieth, where a quiet run had levelled off at 122.7 by the eighth). So
# the twenty walks are counted from the twentieth on; the old leak grew 0.94 MiB a walk.
Resident_Kib() { awk '/^VmRSS:/ {print $2}' "/proc/${client_pid[one]}/status"; }
for walk in $(seq 1 20); do Door_Walk; done
after_twentieth=$(Resident_Kib)
for walk in $(seq 21 40); do Door_Walk; done
after_fortieth=$(Resident_Kib)
Say "client resident memory: $after_twentieth KiB after the twentieth walk, $after_fortieth KiB after twenty more"
((after_fortieth - after_twentieth <= 2048)) ||
  Fail "twenty walks through a door took the client from $after_twentieth KiB to $after_fortieth KiB"

Step "Escape ends the client"
Quit_Client one

Step "a second run remembers the user name"
Start_Client one "$display"
Wait_For_Screen one main-menu-again 15 "no main menu on the second run" Main_Menu_Shown
Click one 375 350
Wait_For_Screen one login-again 15 "no login screen on the second run" Login_Screen_Shown
Text_Box_Has_Text 250 200 250 || Fail "the user name is not remembered"
Text_Box_Has_Text 250 300 250 || Fail "the saved password is not filled in"
Shows_Image images/misc/checked_box.png 250 375 || Fail "Save Password is not remembered"
grep -q 'USERNAME: e2e_hero .*SAVEPW?: true' "${client_dir[one]}/config.cfg" ||
  Fail "config.cfg does not remember the user: $(cat "${client_dir[one]}/config.cfg")"
grep -q 'secret1' "${client_dir[one]}/config.cfg" && Fail "config.cfg holds the password in the clear"
Quit_Client one

Say "passed"
