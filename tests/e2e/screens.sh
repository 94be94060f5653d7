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
Text_Box_Has_Text() { Shows_Colour $(($1 + 8)) $(($2 + 13)) $(($3 - 10)) 18 "${GREEN[@]}" 60; }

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
  mismatched=$(Image_Mismatch 0 500 "$ZORVA_DATA/images/misc/new_gui.png" 8)
  ((mismatched < 800 * 100 / 3))
}
