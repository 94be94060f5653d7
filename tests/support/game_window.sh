# The real client's window on the X display in DISPLAY, for the scripts that drive it with
# xdotool. Sourced; every wait is bounded and waits for the window's state, never for a time.
#
# A window found as soon as it has the game's name may not be the one that stays, or may not be
# mapped at its size yet (SDL 1.2 opens the display twice at start-up); and the client ends on
# Escape's press, so a call after it meets a window that is gone. Game_Window takes only a mapped
# 800 x 600 window; On_Game_Window searches again when a call on the window fails.

# Prints the id of the client's window once one is mapped and 800 x 600, waiting up to SECONDS
# (default 20); fails, saying which windows there were, when none is.
Game_Window() {
  local seconds=${1:-20}
  local deadline=$((SECONDS + seconds)) id geometry seen
  while true; do
    seen=""
    for id in $(timeout 10 xdotool search --onlyvisible --name '^ZORVA$' 2>/dev/null); do
      geometry=$(timeout 10 xdotool getwindowgeometry --shell "$id" 2>/dev/null) || continue
      if grep -qx 'WIDTH=800' <<<"$geometry" && grep -qx 'HEIGHT=600' <<<"$geometry"; then
        echo "$id"
        return 0
      fi
      seen+=" $id ($(grep -E '^(WIDTH|HEIGHT)=' <<<"$geometry" | tr '\n' ' '))"
    done
    if ((SECONDS >= deadline)); then
      echo "game window: no mapped 800 x 600 window named ZORVA on $DISPLAY after ${seconds} s;" \
        "mapped ones:${seen:- none}" >&2
      return 1
    fi
    sleep 0.1
  done
}

# On_Game_Window VARIABLE COMMAND [ARGS...]: runs COMMAND with each "{window}" among ARGS replaced
# by the window id in the variable named VARIABLE (an array element such as "windows[one]" will
# do). When the command fails, finds the window again, keeps the new id in VARIABLE and runs the
# command once more; its status is that of the last run.
On_Game_Window() {
  local -n game_window_held=$1
  shift
  "${@//\{window\}/$game_window_held}" 2>/dev/null && return 0
  game_window_held=$(Game_Window 10) || return 1
  "${@//\{window\}/$game_window_held}"
}
