#!/usr/bin/env bash
# A hostile server's shots that can never fly (aimed at (1e20, 1e20), their speed comes out 0)
# cost the real client no memory to keep: a scripted server's player fires 1000 shots at that
# point, each weapon in turn, and once the client has taken the move the server sends after them, its
# resident memory is within 5 MiB of what it was before the first.
here=$(dirname "$0")
source "$here/drive.sh"
source "$here/screens.sh"

MOST_GROWTH_KB=$((5 * 1024))
MOVE_TAKEN='<--- X,Y we get when receiving another players movement message'

Resident_Kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

Start_Display display
Start_Keyring
Start_Scripted_Server shooter
Prepare_Client one
Start_Client one "$display"
client=${client_pid[one]}
# Started with exec in its subshell: the id is the client's own.
[[ $(readlink "/proc/$client/exe") == "$(readlink -f "$ZORVA_CLIENT")" ]] || Fail "pid $client is not the client"

Step "into the world beside the shooter"
Into_The_Scripted_World one
Shot one before-the-shots
before=$(Resident_Kb "$client")

Step "1000 shots that cannot fly"
kill -USR1 "$server_pid"
Wait_For 60 grep -qF -- "$MOVE_TAKEN" "$E2E_ARTEFACTS/one-stdout.txt" ||
  Fail "the client did not take the move sent after the shots"
# A frame drawn after every shot was taken.
Shot one after-the-shots
after=$(Resident_Kb "$client")
Say "resident memory: $before kB before the shots, $after kB after"
((after - before <= MOST_GROWTH_KB)) ||
  Fail "the client's memory grew by $((after - before)) kB, more than $MOST_GROWTH_KB kB"

Quit_Client one
Say "passed"
