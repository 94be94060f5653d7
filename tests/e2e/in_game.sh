# In the world: walking, shooting, chatting, as questions about screenshots ($shot).
#
# While the camera follows, the local player's centre shows at (400, 250) of the 800 x 500 view,
# so a right-click at (400 + DX, 250 + DY) walks the player by about (DX, DY).

# Right-clicks to walk by DX DY and waits until the walk (200 pixels a second) is over.
Walk() {
  local name=$1 dx=$2 dy=$3
  Click "$name" $((400 + dx)) $((250 + dy)) 3
  local longest=$(( ${dx#-} > ${dy#-} ? ${dx#-} : ${dy#-} ))
  sleep "$(( longest * 10 / 200 + 5 ))e-1"
}

# At least N pixels of the map view (without the FPS and PING line at the top) differ between
# $shot and OTHER; or, with a box X Y W H after N, of that box.
View_Differs_From() {
  local other=$1 minimum=$2; shift 2
  local box=("$@")
  ((${#box[@]} == 4)) || box=(0 20 800 480)
  local count
  count=$(Differ_Count "$other" "${box[@]}" 24)
  ((count >= minimum))
}

# Cell CX CY (32 x 32) of the tileset image TILESET (under data/) shows at X Y of the view.
Shows_Tile() {
  local tileset=$1 cx=$2 cy=$3 x=$4 y=$5
  local tile=$e2e_root/tile-$(basename "$tileset" .png)-$cx-$cy.png
  [[ -f "$tile" ]] || convert "$ZORVA_DATA/$tileset" -crop "32x32+$((cx * 32))+$((cy * 32))" +repage "$tile"
  Shows_Picture "$tile" "$x" "$y"
}

City_Shown() {
  local black
  black=$(Colour_Count 0 20 800 480 0 0 0 8)
  ((black < 800 * 480 / 50))
}

# The chat window (above the panel's input line) changed since OTHER.
Chat_Changed_Since() { View_Differs_From "$1" 30 35 510 450 55; }

# Types a chat line as a person does: t, the text, Return.
Say_In_Chat() {
  Key "$1" t
  Type "$1" "$2"
  Key "$1" Return
}

# Two neighbouring rows of the chat window's five (at y 510 + 10 k) in $shot hold the same lit
# line.
Same_Chat_Rows() {
  local k rows=()
  for k in 0 1 2 3 4; do
    rows[k]=$e2e_root/chat-row-$k.png
    convert "$shot" -crop "450x10+35+$((510 + 10 * k))" +repage "${rows[k]}"
  done
  for k in 0 1 2 3; do
    local lit differ
    lit=$(convert "${rows[k]}" -colorspace Gray -format '%[fx:maxima > 0.4]' info:) # text, not the dark panel
    differ=$("$SHOT_CHECK" differ "${rows[k]}" "${rows[k + 1]}" 0 0 450 10 24)
    ((lit == 1 && differ == 0)) && return 0
  done
  return 1
}
