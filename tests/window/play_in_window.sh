#!/bin/sh
# The game in a real window, from the loading and title screens to a new game in the
# first arcade, a save, "8", "3" and the farewell. Checks the exit status and the save.
# Usage: play_in_window.sh QUADH DATA_DIR EXPECTED_SAVE
set -u
work=$(mktemp -d -t quadh-window.XXXXXX) || exit 1
. "$(dirname "$0")/x_session.sh"
quadh=$(absolute "$1") data=$2 expected_save=$3
logs=quadh.out

start_x_server 800x600
cp "$data/pl.dat" "$data/game.dat" "$work/"
start_game "$work" "$work/quadh.out" "$quadh"

press space space space space          # two loading screens, two title screens
press 1 Return 1 Return space          # front menu 1, the first arcade, its extra key
press 7 Return                         # save
press 8 Return                         # back to the front menu
press 3 Return space                   # the farewell and its key

wait_for_game_end
[ "$game_status" -eq 0 ] || fail "exit status $game_status, expected 0"
[ -f "$work/quadh.sav" ] || fail "no quadh.sav was written"
cmp -s "$work/quadh.sav" "$expected_save" || fail "quadh.sav differs from $(basename "$expected_save")"
echo "passed: the window run ended through the farewell with status 0 and the expected save"
