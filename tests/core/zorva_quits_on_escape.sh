#!/usr/bin/env bash
# Starts the real client in a fresh working directory, waits for its window, presses Escape as a
# person would, and checks the exit status and the log.
set -euo pipefail
source "$(dirname "$0")/../support/game_window.sh"
binary=$1
data=$2
work=$(mktemp -d /tmp/zorva-binary.XXXXXX)
trap 'kill $pid 2>/dev/null || true; rm -rf "$work"' EXIT
for entry in "$data"/*; do [[ -e "$entry" ]] && ln -s "$entry" "$work/"; done
cd "$work"
"$binary" >stdout.txt 2>&1 &
pid=$!
# The window that stays is mapped at 800 x 600; a window of another size never counts.
window=$(Game_Window 20) || { echo "no ZORVA window of 800 x 600"; exit 1; }
echo "window $window: 800 x 600"
# The picture decoder is linked; the sound and password libraries wait for their first use.
grep -q libSDL_image "/proc/$pid/maps" || { echo "libSDL_image is not loaded at the main menu"; exit 1; }
for library in libSDL_mixer libsecret; do
  if grep -q "$library" "/proc/$pid/maps"; then echo "$library is loaded at the main menu"; exit 1; fi
done
On_Game_Window window xdotool mousemove --window {window} 400 300
sleep 0.3
# The client ends on the press: the release may find its window gone.
On_Game_Window window xdotool keydown --window {window} Escape
xdotool keyup --window "$window" Escape 2>/dev/null || true
for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then echo "client still running after Escape"; exit 1; fi
wait $pid && status=0 || status=$?
[[ $status -eq 0 ]] || { echo "client exit status $status"; cat stdout.txt; exit 1; }
tail -c 200 LOG_FILE.txt
expected=$'----------====Game terminating successfully====---------\n\n'
printf '%s' "$expected" | cmp -s - <(tail -c ${#expected} LOG_FILE.txt) || { echo "closing line missing at the end of the log"; exit 1; }
head -c 30 LOG_FILE.txt | grep -q '^Logging system initialized!!' || { echo "log does not start with its first line"; exit 1; }
echo "client ended on Escape with the closing line"
