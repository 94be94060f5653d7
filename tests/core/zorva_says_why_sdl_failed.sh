#!/usr/bin/env bash
# Starts the real client where no X display can be opened: the log ends the run with the SDL_Init
# line exactly as it stands, and SDL's own reason goes to standard error, never into that line.
set -euo pipefail
binary=$1
data=$2
work=$(mktemp -d /tmp/zorva-no-display.XXXXXX)
trap 'rm -rf "$work"' EXIT
for entry in "$data"/*; do [[ -e "$entry" ]] && ln -s "$entry" "$work/"; done
cd "$work"
status=0
DISPLAY=:4095 SDL_VIDEODRIVER=x11 "$binary" >stdout.txt 2>stderr.txt || status=$?
[[ $status -ne 0 ]] || { echo "client ended normally without a display"; exit 1; }
expected=$'Could not Initialize through SDL_Init!! bailing out!!\n\n'
tail -c 200 LOG_FILE.txt
printf '%s' "$expected" | cmp -s - <(tail -c ${#expected} LOG_FILE.txt) ||
  { echo "the log does not end with the SDL_Init line as it stands"; exit 1; }
grep -c '^Could not Initialize through SDL_Init' LOG_FILE.txt | grep -qx 1 || { echo "not one SDL_Init line"; exit 1; }
reason=$(grep -a '^SDL_Init: .' stderr.txt || true)
[[ -n "$reason" ]] || { echo "standard error does not say what SDL reported"; cat stderr.txt; exit 1; }
if grep -q 'SDL_Init' stdout.txt; then echo "SDL's reason went to standard output"; exit 1; fi
echo "standard error says why SDL failed: $reason"
