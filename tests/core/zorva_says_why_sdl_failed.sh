#!/usr/bin/env bash
# Starts the real client where no X display can be opened and checks that its log says why SDL
# could not start, in SDL's own words, on the line that ends the run.
set -euo pipefail
binary=$1
data=$2
work=$(mktemp -d /tmp/zorva-no-display.XXXXXX)
trap 'rm -rf "$work"' EXIT
for entry in "$data"/*; do [[ -e "$entry" ]] && ln -s "$entry" "$work/"; done
cd "$work"
status=0
DISPLAY=:4095 SDL_VIDEODRIVER=x11 "$binary" >stdout.txt 2>&1 || status=$?
[[ $status -ne 0 ]] || { echo "client ended normally without a display"; exit 1; }
line=$(grep -a '^Could not Initialize through SDL_Init!! bailing out!!' LOG_FILE.txt || true)
echo "$line"
[[ -n "$line" ]] || { echo "no SDL_Init line in the log"; cat LOG_FILE.txt; exit 1; }
reason=${line#Could not Initialize through SDL_Init!! bailing out!!}
[[ -n "${reason// /}" ]] || { echo "the SDL_Init line does not say what SDL reported"; exit 1; }
echo "the log says why SDL failed:$reason"
