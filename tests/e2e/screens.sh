# What each screen of the client looks like, as questions about the last screenshot ($shot).
# Positions are the screens' own layout; colours are the texts' colours (green texts, grey slots).

GREEN=(51 255 51)
GREY=(128 128 128)
RED=(255 0 0)

Main_Menu_Shown() {
  Shows_Image images/misc/logo.png 243 10 &&
    Shows_Image images/misc/login1.png 300 325 &&
    Shows_Image images/misc/create_account1.png 300 400 &&
    Shows_Image images/misc/quit1.png 300 475
}

# "Fields marked with * are required" under the form.
Account_Form_Shown() { Shows_Colour 150 420 500 16 "${GREEN[@]}" 150; }

# A text box at X Y of width W shows some text (its own text starts 10 pixels in, 15 down; a
# caret alone is too small to count).
Text_Box_Has_Text() { Shows_Colour $(($1 + 8)) $(($2 + 13)) $(($3 - 10)) 18 "${GREEN[@]}" 30; }

# An exchange shows its status text and, once the server answered, its OK button (80 x 20).
Exchange_Answered() {
  Shows_Colour 100 300 600 20 "${GREEN[@]}" 100 && Shows_Something 300 400 80 20 800
}

# The box X Y W H holds at least N pixels that are not the black background.
Shows_Something() {
  local black
  black=$(Colour_Count "$1" "$2" "$3" "$4" 0 0 0 8)
  (($3 * $4 - black >= $5))
}

Login_Screen_Shown() {
  { Shows_Image images/misc/un_checked_box.png 250 375 || Shows_Image images/misc/checked_box.png 250 375; } &&
    Shows_Colour 250 182 150 18 "${GREEN[@]}" 60
}

# Slot I of the character selection (text at 200, 210 + 15 I).
Slot_Box() { echo 200 $((210 + 15 * $1)) 250 15; }

# At least N of the five slots read "OPEN SLOT" (grey) and none shows a name (green).
Open_Slots_Shown() {
  local i open=0
  for i in 0 1 2 3 4; do
    Shows_Colour $(Slot_Box $i) "${GREEN[@]}" 20 && return 1
    Shows_Colour $(Slot_Box $i) "${GREY[@]}" 40 && open=$((open + 1))
  done
  ((open >= $1)) && Shows_Something 50 450 120 50 2000
}

Character_Listed() { Shows_Colour $(Slot_Box "$1") "${GREEN[@]}" 40; }

Selected_Slot_Shown() {
  Shows_Colour $(Slot_Box "$1") "${GREY[@]}" 40 && ! Shows_Colour $(Slot_Box "$1") "${GREEN[@]}" 20
}

# The "Name" label over the name box, and no character slots.
Character_Creation_Shown() {
  Shows_Colour 150 182 80 18 "${GREEN[@]}" 30 && ! Shows_Colour $(Slot_Box 4) "${GREY[@]}" 40
}

# The panel across the bottom of the game view, with the HUD over it (health bar, chat window):
# most of it still shows the panel's image.
In_Game_Shown() {
  local mismatched
  mismatched=$(Image_Mismatch 0 500 "$ZORVA_DATA/images/misc/new_gui.png" 24)
  ((mismatched < 800 * 100 / 3))
}

# The front end as a person goes through it; each step checks the screen it leads to.

# From the main menu: a new account with USER and PASSWORD; ends on the login screen.
Create_Account() {
  local name=$1 user=$2 password=$3
  Click "$name" 375 425
  Wait_For_Screen "$name" account-form 20 "no account form" Account_Form_Shown
  Click "$name" 150 125; Type "$name" "$user"
  Click "$name" 400 125; Type "$name" "$password"
  Click "$name" 650 125; Type "$name" "$password"
  Click "$name" 225 235; Type "$name" "Ada"
  Click "$name" 525 235; Type "$name" "Walker"
  Click "$name" 350 345; Type "$name" "$user@example.org"
  Shot "$name" account-filled
  Text_Box_Has_Text 50 100 200 || Fail "the typed user name does not show in its box"
  Text_Box_Has_Text 300 100 200 || Fail "the typed password does not show (masked) in its box"
  Text_Box_Has_Text 50 320 600 || Fail "the typed e-mail address does not show in its box"
  Click "$name" 310 505
  Wait_For_Screen "$name" account-answer 20 "no answer with its OK button after sending the form" Exchange_Answered
  Click "$name" 340 410
  Wait_For_Screen "$name" login 15 "no login screen after the account was made" Login_Screen_Shown
}

# On an empty login screen: types USER and PASSWORD, ticks Save Password, OK; ends on the
# character selection.
Log_In() {
  local name=$1 user=$2 password=$3
  Text_Box_Has_Text 250 200 250 && Fail "the user name box is not empty on a fresh client"
  Click "$name" 375 225; Type "$name" "$user"
  Click "$name" 375 325; Type "$name" "$password"
  Click "$name" 258 383
  Shot "$name" login-filled
  Shows_Image images/misc/checked_box.png 250 375 || Fail "Save Password did not tick"
  Text_Box_Has_Text 250 200 250 || Fail "the typed user name does not show in its box"
  Text_Box_Has_Text 250 300 250 || Fail "the typed password does not show (masked) in its box"
  Click "$name" 260 525
  Wait_For_Screen "$name" characters 20 "no character selection" Open_Slots_Shown 1
}

# On the character selection: New, the name, Create; the name shows in slot SLOT.
Create_Character() {
  local name=$1 character=$2 slot=$3
  Click "$name" 110 475
  Wait_For_Screen "$name" new-character 15 "no character creation screen" Character_Creation_Shown
  Click "$name" 300 225; Type "$name" "$character"
  Click "$name" 150 425
  Wait_For_Screen "$name" character-listed 20 "the new character is not listed in slot $slot" Character_Listed "$slot"
}

# Selects the character in slot SLOT and enters the world with OK.
Enter_World() {
  local name=$1 slot=$2
  Click "$name" 210 $((217 + 15 * slot))
  Shot "$name" selected
  Selected_Slot_Shown "$slot" || Fail "clicking the name did not select it"
  Click "$name" 290 475
  Wait_For_Screen "$name" in-game 20 "no game view with its panel" In_Game_Shown
}

# From the main menu, against scripted_game_server: logs in (it takes any name and password)
# and enters the world with the one character it lists.
Into_The_Scripted_World() {
  local name=$1
  Wait_For_Screen "$name" main-menu 15 "no main menu" Main_Menu_Shown
  Click "$name" 375 350
  Wait_For_Screen "$name" login 15 "no login screen" Login_Screen_Shown
  Click "$name" 375 225; Type "$name" scout
  Click "$name" 375 325; Type "$name" secret1
  Click "$name" 260 525
  Wait_For_Screen "$name" characters 20 "the scripted character is not listed" Character_Listed 0
  Enter_World "$name" 0
}
