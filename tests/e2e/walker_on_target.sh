#!/usr/bin/env bash
# A player who is walking when we enter the world is drawn where the server has it: a scripted
# server's welcome lists player 2 walking right at 200 px/s with 100 px left to its target,
# stamped 10 s ago, and in a second run with no stamp (the whole clock then counts as time on
# the wire). Both times the real client draws it on its target, not 2000 px on at a wall.
#
# We stand at (1248, 1040): the camera shows our top-left at (391, 232) of the view, so the
# walker on its target (top-left 1397.5, 1039.5) shows at (540.5, 231.5), 19 x 37, with its
# health bar 32 x 10 at 5 left of and 17 above that corner. What the walker covers is what
# changes there once the server has it leave our map.
here=$(dirname "$0")
source "$here/drive.sh"
source "$here/screens.sh"
source "$here/in_game.sh"

WALKER_BOX=(534 213 29 57) # sprite and bar, a pixel to spare on each side

Walker_Left() { View_Differs_From "$with_walker" 300 "${WALKER_BOX[@]}"; }

Start_Display display
Start_Keyring

for scene in walker-stamped walker-unstamped; do
  Step "$scene: the welcome's walker stands on its target"
  Start_Scripted_Server "$scene"
  Prepare_Client "$scene"
  Start_Client "$scene" "$display"
  Into_The_Scripted_World "$scene"
  Shot "$scene" with-walker
  with_walker=$shot
  kill -USR1 "$server_pid"
  Wait_For_Screen "$scene" walker-gone 10 "nothing was drawn on the walker's target" Walker_Left
  Quit_Client "$scene"
done

Say "passed"
