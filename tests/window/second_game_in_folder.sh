#!/bin/sh
# A window game started in a folder where another game is playing says so, on standard
# error and in its title bar, and plays on to the farewell. The other game is stood in for
# by flock(1) holding the folder's mark as a game holds it.
# Usage: second_game_in_folder.sh QUADH DATA_DIR
set -u
work=$(mktemp -d -t quadh-window.XXXXXX) || exit 1
. "$(dirname "$0")/x_session.sh"
quadh=$(absolute "$1") data=$2
logs=quadh.out
command -v flock >/dev/null 2>&1 || skip "no flock (Debian package util-linux) to stand in for the other game"

start_x_server 800x600
cp "$data/pl.dat" "$data/game.dat" "$work/"
# The mark held on descriptor 9 of a shell that then becomes the sleep: $! is the holder.
(exec 9>"$work/.quadh.lock" && flock --shared 9 && exec sleep 60) >/dev/null 2>&1 &
holder=$!
# Until the holder has the mark, which is when an exclusive try on it fails (5 s at most).
tries=0
while flock -n -x "$work/.quadh.lock" true; do
    tries=$((tries + 1))
    if [ "$tries" -ge 50 ]; then
        kill "$holder" 2>/dev/null
        fail "flock did not take the folder's mark within 5 s"
    fi
    sleep 0.1
done
start_game "$work" "$work/quadh.out" "$quadh"
title=$(xdotool getwindowname "$window")
kill "$holder" 2>/dev/null

case $title in
*"다른 게임"*) ;;
*) fail "the title bar does not tell of the other game: $title" ;;
esac
grep -q "another game is running in this folder" "$work/quadh.out" || fail "standard error does not tell of the other game"

press space space space space          # two loading screens, two title screens
press 3 Return space                   # the farewell and its key
wait_for_game_end
[ "$game_status" -eq 0 ] || fail "exit status $game_status, expected 0"
echo "passed: the second game said so in its title ($title) and on standard error, and played on"
