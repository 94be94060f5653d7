#!/usr/bin/env bash
# Every option a program's --help lists has its entry in the program's man page, so the pages
# do not fall behind the programs.
#   man_pages_test.sh MAN_FOLDER PROGRAM...
set -euo pipefail
man_folder=$1; shift
failed=0
for program in "$@"; do
  page=$man_folder/$(basename "$program").6
  [[ -f "$page" ]] || { echo "man pages: no page $page for $program" >&2; failed=1; continue; }
  # In roff the page writes each dash of an option as \-.
  options=$("$program" --help | grep -oE -- '--[a-z][a-z-]+' | sort -u)
  [[ -n "$options" ]] || { echo "man pages: $program --help lists no option" >&2; failed=1; continue; }
  for option in $options; do
    grep -qF -- "${option//-/\\-}" "$page" || { echo "man pages: $page does not tell $option" >&2; failed=1; }
  done
done
exit $failed
