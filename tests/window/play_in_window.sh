#!/bin/sh
# The game in a real window: a virtual X server (Xvfb) of its own, keys pressed through
# the X server (xdotool), from the loading and title screens to a new game in the first
# arcade, a save, "8", "3" and the farewell. Checks the exit status and the save file.
# Reports skipped (status 77) where Xvfb or xdotool is missing or no server will start.
# Usage: play_in_window.sh QUADH DATA_DIR EXPECTED_SAVE
set -u

skip() {
    echo "skipped: $1"
    exit 77
}
command -v Xvfb >/dev/null 2>&1 || skip "no Xvfb (Debian package xvfb) to give the window a display"
command -v xdotool >/dev/null 2>&1 || skip "no xdotool (Debian package xdotool) to press the keys"

absolute() { (cd "$(dirname "$1")" && printf '%s/%s\n' "$(pwd)" "$(basename "$1")"); }
quadh=$(absolute "$1") data=$2 expected_save=$3

work=$(mktemp -d "${TMPDIR:-/tmp}/quadh-window.XXXXXX") || exit 1
server=
game=
cleanup() {
    if [ -n "$game" ]; then kill "$game" 2>/dev/null; fi
    if [ -n "$server" ]; then kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# The server picks a free display number itself and writes it once it takes clients.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
tries=0
while [ ! -s "$work/display" ]; do
    if ! kill -0 "$server" 2>/dev/null; then
        skip "Xvfb would not start: $(tail -n 1 "$work/xvfb.log")"
    fi
    tries=$((tries + 1))
    [ $tries -le 100 ] || skip "Xvfb gave no display within 10 seconds"
    sleep 0.1
done
DISPLAY=:$(cat "$work/display")
export DISPLAY
export SDL_AUDIODRIVER=dummy

cp "$data/pl.dat" "$data/game.dat" "$work/"
(cd "$work" && exec "$quadh" >"$work/quadh.out" 2>&1) &
game=$!

fail() {
    echo "FAILED: $1" >&2
    if [ -s "$work/quadh.out" ]; then
        echo "the game wrote:" >&2
        cat "$work/quadh.out" >&2
    fi
    exit 1
}

window=$(timeout 20 xdotool search --sync --pid "$game" 2>/dev/null | head -n 1)
[ -n "$window" ] || fail "no window of the game appeared within 20 seconds"
# No window manager runs here: the game's window is given the keyboard directly.
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"

# A pause before each key lets the game reach the prompt or the wait it is meant for.
press() {
    for key in "$@"; do
        sleep 0.25
        kill -0 "$game" 2>/dev/null || fail "the game ended before the key $key"
        xdotool key "$key"
    done
}

press space space space space          # two loading screens, two title screens
press 1 Return 1 Return space          # front menu 1, the first arcade, its extra key
press 7 Return                         # save
press 8 Return                         # back to the front menu
press 3 Return space                   # the farewell and its key

tries=0
while kill -0 "$game" 2>/dev/null; do
    tries=$((tries + 1))
    [ $tries -le 100 ] || fail "the game was still running 10 seconds after the farewell's key"
    sleep 0.1
done
wait "$game"
status=$?
game=
[ "$status" -eq 0 ] || fail "exit status $status, expected 0"
[ -f "$work/quadh.sav" ] || fail "no quadh.sav was written"
cmp -s "$work/quadh.sav" "$expected_save" || fail "quadh.sav differs from $(basename "$expected_save")"
echo "passed: the window run ended through the farewell with status 0 and the expected save"
