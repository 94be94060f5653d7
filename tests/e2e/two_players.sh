#!/usr/bin/env bash
# Two people on one server, each with a real client on a display of its own: each sees the other
# walk, a chat line of one reaches the other, a rocket of one costs the other 40 health on both
# screens, two more kill, and both chat windows tell the death.
#
# Both characters start on the plaza's arrival point (1248, 1040), so "one" walks 150 pixels east
# before "two" enters. The positions below follow from that: the camera centres the local player
# (its top-left at 391, 232 of the view), and a remote player's health bar is 32 x 10 pixels, 5
# left of and 17 above its top-left corner.
here=$(dirname "$0")
source "$here/drive.sh"
source "$here/screens.sh"
source "$here/in_game.sh"

Start_Display display_one
Start_Display display_two
Start_Keyring
# The server lets a hit be evaded now and then; here every hit must land.
Start_Server --evade-percent 0

Join() {
  local name=$1 display=$2 user=$3 character=$4
  Prepare_Client "$name"
  Start_Client "$name" "$display"
  Wait_For_Screen "$name" main-menu 15 "no main menu" Main_Menu_Shown
  Create_Account "$name" "$user" secret1
  Log_In "$name" "$user" secret1
  Create_Character "$name" "$character" 0
  Enter_World "$name" 0
}

Step "one enters and steps aside"
Join one "$display_one" player_one Hero_One
Walk one 150 0
Shot one alone
one_alone=$shot

Step "two enters and sees one"
Join two "$display_two" player_two Hero_Two
# one stands 150 pixels east of two, at (541, 232) of two's view, listed in two's welcome; two's
# own health shows in the panel. one hears of two when the server tells it: two shows at
# (242, 232) of one's view.
Wait_For_Screen one sees-two-arrive 10 "one does not see two arrive" View_Differs_From "$one_alone" 150 238 230 27 41
Shot two sees-one
two_before=$shot
Shot one sees-two
one_before=$shot

Step "each sees the other walk"
Walk two 0 100
# one's view: two was at (242, 232) and now stands at (242, 332).
Wait_For_Screen one saw-two-walk 5 "one did not see two leave its place" View_Differs_From "$one_before" 150 238 230 27 41
View_Differs_From "$one_before" 150 238 330 27 41 || Fail "one does not see two where two walked to"
# two's view followed two 100 south: one is at (541, 132) and walks to (491, 132).
Shot two after-two-walked
two_walked=$shot
Walk one -50 0
Wait_For_Screen two saw-one-walk 5 "two did not see one walk" View_Differs_From "$two_walked" 150 485 125 80 50

Step "a chat line reaches the other player"
Shot two before-chat
quiet=$shot
Say_In_Chat one "hello two"
Wait_For_Screen two chat 5 "two's chat window does not show one's line" Chat_Changed_Since "$quiet"

Step "a rocket costs 40 health on both screens"
# one stands at (1347, 1040), two at (1248, 1140): two's centre shows at (301, 350) of one's view.
Key one c
Key one c
sleep 0.5
Shot one before-rocket
one_before=$shot
Shot two before-rocket
two_before=$shot
# two's own bar in the panel: 100 pixels wide at (585, 515), 15 high; 60 are left after a hit.
Bar_Lost_40() { View_Differs_From "$two_before" 400 646 516 38 13; }
Click one 301 350
Screen_Within two after-rocket 6 Bar_Lost_40 || Fail "two's health bar did not lose 40 of its 100 pixels"
View_Differs_From "$two_before" 20 586 516 58 13 && Fail "two's health bar lost more than 40 pixels"
# two's bar over its head on one's view: 32 pixels at (287, 315); 19.2 are left once the hit's
# sparks, which fly over it for a moment, are gone.
Bar_Over_Two_Lost_40() {
  View_Differs_From "$one_before" 60 308 316 10 8 && ! View_Differs_From "$one_before" 10 288 316 15 8
}
Screen_Within one after-rocket 6 Bar_Over_Two_Lost_40 ||
  Fail "one does not see two's health bar over its head lose 40 of its 100"
grep -q '^60 < -- current health after damage done' "$E2E_ARTEFACTS/two-stdout.txt" ||
  Fail "two's client did not take 40 damage"

Step "two more rockets kill two, and the death is told in both chat windows"
Shot one before-kill
one_quiet=$shot
Shot two before-kill
two_quiet=$shot
for rocket in 2 3; do
  sleep 1.1 # the launcher's interval
  Click one 301 350
done
Wait_For_Screen two told-killed 6 "two's chat window does not tell its death" Chat_Changed_Since "$two_quiet"
Wait_For_Screen one told-kill 6 "one's chat window does not tell the kill" Chat_Changed_Since "$one_quiet"
grep -q 'was killed by' "$E2E_ARTEFACTS/server.log" || Fail "the server did not log the death"

Step "both leave with Escape"
Quit_Client one
Quit_Client two

Say "passed"
