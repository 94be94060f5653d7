# Drives the real client against a real server the way a person does: a display of its own, a
# credential store of its own, a mouse and a keyboard (xdotool), eyes (screenshots, kept in the
# artefact folder and read by shot_check). Sourced by the end-to-end scripts; every wait is bounded.
#
# The scripts get their programs from the environment: ZORVA_CLIENT, ZORVA_SERVER, SHOT_CHECK,
# ZORVA_DATA (the game's data folder) and E2E_ARTEFACTS (a folder kept after the run); those
# that play against scripted_game_server, SCRIPTED_SERVER too.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/game_window.sh"

: "${ZORVA_CLIENT:?}" "${ZORVA_SERVER:?}" "${SHOT_CHECK:?}" "${ZORVA_DATA:?}" "${E2E_ARTEFACTS:?}"

e2e_root=$(mktemp -d /tmp/zorva-e2e.XXXXXX)
rm -rf "$E2E_ARTEFACTS"
mkdir -p "$E2E_ARTEFACTS"
e2e_pids=()      # everything started here, stopped in reverse order at the end
e2e_shot_number=0
e2e_step=""
e2e_start_ms=$(( $(date +%s%N) / 1000000 ))
declare -A client_pid client_window client_display client_dir

Say() { printf "e2e: %5.1fs %s\n" "$(( $(date +%s%N) / 1000000 - e2e_start_ms ))e-3" "$*"; }

Fail() {
  echo "e2e: FAILED at step '$e2e_step': $*" >&2
  echo "e2e: screenshots and logs are in $E2E_ARTEFACTS" >&2
  exit 1
}

Step() {
  e2e_step=$1
  Say "step: $1"
}

Clean_Up() {
  local status=$?
  local name
  for name in "${!client_dir[@]}"; do
    cp -f "${client_dir[$name]}/LOG_FILE.txt" "$E2E_ARTEFACTS/$name-LOG_FILE.txt" 2>/dev/null || true
  done
  local i
  for ((i = ${#e2e_pids[@]} - 1; i >= 0; i--)); do
    kill -TERM "${e2e_pids[$i]}" 2>/dev/null || true
  done
  for ((i = ${#e2e_pids[@]} - 1; i >= 0; i--)); do
    local pid=${e2e_pids[$i]} n
    for n in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
  done
  rm -rf "$e2e_root"
  exit $status
}
trap Clean_Up EXIT
# A time-out (ctest sends SIGTERM) or Ctrl-C still cleans up.
trap 'exit 143' TERM
trap 'exit 130' INT

# Waits up to SECONDS for COMMAND... to succeed; answers whether it did.
Wait_For() {
  local seconds=$1; shift
  local deadline=$((SECONDS + seconds))
  while ((SECONDS < deadline)); do
    "$@" && return 0
    sleep 0.2
  done
  "$@"
}

# Starts a private Xvfb and sets the variable named by $1 to its display (":N").
Start_Display() {
  local fifo=$e2e_root/xvfb-fifo.$RANDOM number
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
  e2e_pids+=($!)
  read -r -t 20 number <"$fifo" || Fail "Xvfb did not start"
  rm -f "$fifo"
  printf -v "$1" ':%s' "$number"
}

# A credential store of the run's own: private HOME and runtime folder, a private session bus and
# an unlocked gnome-keyring. Started without DISPLAY, so it can never open a prompt on the screen.
Start_Keyring() {
  export HOME=$e2e_root/home XDG_RUNTIME_DIR=$e2e_root/run
  export XDG_DATA_HOME=$HOME/.local/share XDG_CONFIG_HOME=$HOME/.config
  mkdir -p -m 700 "$HOME" "$XDG_RUNTIME_DIR"
  local bus
  bus=$(env -u DISPLAY dbus-daemon --session --fork --print-address=1 --print-pid=1) || Fail "no session bus"
  export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
  e2e_pids+=("$(sed -n 2p <<<"$bus")")
  # In the foreground it stays our child (and goes when the bus goes); it reads the password on stdin.
  printf 'e2e-keyring' | env -u DISPLAY gnome-keyring-daemon --foreground --unlock --components=secrets \
    >"$E2E_ARTEFACTS/keyring.log" 2>&1 &
  e2e_pids+=($!)
  Wait_For 10 Secrets_On_Bus || Fail "gnome-keyring did not offer its secret service on the bus"
}

Secrets_On_Bus() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'
}

# Starts COMMAND... on a loopback address of the run's own, each "{address}" among its arguments
# standing for it (the client always connects to port 50000, so parallel runs each take another
# 127.x.y.1), until it says 'listening on' in LOG; tries five addresses. Sets server_address and
# server_pid (the program itself, started here).
Start_Listening() {
  local log=$1 attempt
  shift
  for attempt in 1 2 3 4 5; do
    server_address=127.$((RANDOM % 250 + 1)).$((RANDOM % 250 + 1)).1
    "${@//\{address\}/$server_address}" >"$log" 2>&1 &
    server_pid=$!
    Wait_For 15 Listening_Or_Ended "$log" "$server_pid"
    if grep -qs 'listening on' "$log"; then
      e2e_pids+=("$server_pid")
      Say "$(basename "$1") listening on $server_address port 50000"
      return 0
    fi
    kill -KILL "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    Say "$(basename "$1") did not start on $server_address (attempt $attempt): $(tail -n 1 "$log")"
  done
  return 1
}

Listening_Or_Ended() { grep -qs 'listening on' "$1" || ! kill -0 "$2" 2>/dev/null; }

# Starts zorva-server; sets server_address.
Start_Server() {
  # The clients and bots of the run connect from 127.0.0.1: no limit per address for them.
  Start_Listening "$E2E_ARTEFACTS/server.log" "$ZORVA_SERVER" --address {address} --port 50000 \
    --database "$e2e_root/zorva.db" --data-dir "$ZORVA_DATA" --trusted-address 127.0.0.1 "$@" ||
    Fail "zorva-server did not start"
}

# Starts scripted_game_server playing SCENE (see scripted_game_server.cpp); sets server_address
# and server_pid.
Start_Scripted_Server() {
  : "${SCRIPTED_SERVER:?}"
  Start_Listening "$E2E_ARTEFACTS/scripted-server-$1.log" "$SCRIPTED_SERVER" {address} "$1" ||
    Fail "scripted_game_server did not start"
}

# A working directory for the client NAME: the game's data linked in, config.cfg at our server.
Prepare_Client() {
  local name=$1 dir=$e2e_root/client-$1
  mkdir -p "$dir"
  local entry
  for entry in "$ZORVA_DATA"/*; do ln -s "$entry" "$dir/"; done
  printf 'USERNAME: none PASSWORD: none SAVEPW?: false SERVER_TO_CONNECT: %s' "$server_address" >"$dir/config.cfg"
  client_dir[$name]=$dir
}

# Starts the client NAME on DISPLAY and waits for its window.
Start_Client() {
  local name=$1 display=$2 dir=${client_dir[$1]}
  (cd "$dir" && DISPLAY=$display exec "$ZORVA_CLIENT") >>"$E2E_ARTEFACTS/$name-stdout.txt" 2>&1 &
  client_pid[$name]=$!
  e2e_pids+=($!)
  client_display[$name]=$display
  local window
  window=$(DISPLAY=$display Game_Window 20) || Fail "client $name opened no window"
  client_window[$name]=$window
  # Without a window manager keys go to the window under the pointer.
  Pointer "$name" 790 590
  sleep 0.5
}

X() { local name=$1; shift; DISPLAY=${client_display[$name]} timeout 10 xdotool "$@"; }

# Runs COMMAND... on client NAME's display, "{window}" standing for its window (found again when
# the call fails).
On_Window() {
  local name=$1; shift
  DISPLAY=${client_display[$name]} On_Game_Window "client_window[$name]" "$@"
}

# (--sync would wait forever when the pointer is already there.)
Pointer() { On_Window "$1" timeout 10 xdotool mousemove --window {window} "$2" "$3"; sleep 0.05; }

# A click as a person makes it: move there, press, hold ~0.15 s, release. BUTTON 1 left, 3 right.
Click() {
  local name=$1 x=$2 y=$3 button=${4:-1}
  Pointer "$name" "$x" "$y"
  sleep 0.15
  X "$name" mousedown "$button"
  sleep 0.15
  X "$name" mouseup "$button"
  sleep 0.15
}

Type() { X "$1" type --delay 60 "$2"; sleep 0.2; }

# Keys pressed one after the other, each held ~0.15 s: the game reads some keys from the key
# state of a frame, which a press and release between two frames would leave untouched.
Key() {
  local name=$1 key
  for key in "${@:2}"; do
    X "$name" keydown "$key"
    sleep 0.15
    X "$name" keyup "$key" 2>/dev/null || true  # the window may be gone (Escape)
    sleep 0.15
  done
}

# Takes a screenshot of client NAME's window into the artefacts; answers its path in $shot.
Shot() {
  local name=$1 label=$2
  e2e_shot_number=$((e2e_shot_number + 1))
  shot=$(printf '%s/%02d-%s-%s.png' "$E2E_ARTEFACTS" "$e2e_shot_number" "$name" "$label")
  On_Window "$name" timeout 10 import -window {window} "$shot" || Fail "no screenshot of client $name"
}

# Pixel questions about $shot (see shot_check.cpp); each answers a count of pixels.
Colour_Count() { "$SHOT_CHECK" colour "$shot" "$@"; }
Differ_Count() { "$SHOT_CHECK" differ "$shot" "$@"; }
Image_Mismatch() { "$SHOT_CHECK" match "$shot" "$@"; }

# Shoots client NAME until CHECK... holds (it reads $shot), at most SECONDS; answers whether it
# did. Only the last screenshot is kept.
Screen_Within() {
  local name=$1 label=$2 seconds=$3; shift 3
  local deadline=$((SECONDS + seconds))
  while true; do
    Shot "$name" "$label"
    "$@" && return 0
    ((SECONDS < deadline)) || return 1
    rm -f "$shot"
    e2e_shot_number=$((e2e_shot_number - 1))
    sleep 0.3
  done
}

# The same, failing with WHAT when the screen never shows it.
Wait_For_Screen() {
  local name=$1 label=$2 seconds=$3 what=$4; shift 4
  Screen_Within "$name" "$label" "$seconds" "$@" || Fail "client $name: $what (see $shot)"
}

# True when the image IMAGE (a path under data/) shows unscaled at X Y in $shot.
Shows_Image() { Shows_Picture "$ZORVA_DATA/$1" "$2" "$3"; }

# The same for any picture file: at most 1 pixel in 100 may differ.
Shows_Picture() {
  local mismatched size
  mismatched=$(Image_Mismatch "$2" "$3" "$1" 8)
  size=$(identify -format '%w*%h' "$1")
  ((mismatched * 100 <= size))
}

# True when the box X Y W H of $shot holds at least N pixels of colour R G B.
Shows_Colour() {
  local count
  count=$(Colour_Count "$1" "$2" "$3" "$4" "$5" "$6" "$7" 24)
  ((count >= $8))
}

# Presses Escape in client NAME and checks that it ends cleanly with the closing log line.
Quit_Client() {
  local name=$1 pid=${client_pid[$1]}
  Pointer "$name" 790 590
  Key "$name" Escape
  local n
  for n in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && Fail "client $name still runs 10 s after Escape"
  local status=0
  wait "$pid" || status=$?
  ((status == 0)) || Fail "client $name ended with status $status"
  local closing=$'----------====Game terminating successfully====---------\n\n'
  printf '%s' "$closing" | cmp -s - <(tail -c ${#closing} "${client_dir[$name]}/LOG_FILE.txt") ||
    Fail "client $name's log does not end with the closing line"
}
