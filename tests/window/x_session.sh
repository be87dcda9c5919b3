# The game in a window of a virtual X server (Xvfb), keys pressed through the server
# (xdotool). Sourced by the tests that play in the window; they set `work` (a fresh
# folder) and call start_x_server, start_game and press, and may set `logs` to the
# files of $work that `fail` shows. A test reports skipped (status 77) where Xvfb or
# xdotool is missing or no server will start.

skip() {
    echo "skipped: $1"
    exit 77
}

absolute() { (cd "$(dirname "$1")" && printf '%s/%s\n' "$(pwd)" "$(basename "$1")"); }

server=
game=
logs=
cleanup() {
    if [ -n "$game" ]; then kill "$game" 2>/dev/null; fi
    if [ -n "$server" ]; then kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

command -v Xvfb >/dev/null 2>&1 || skip "no Xvfb (Debian package xvfb) to give the window a display"
command -v xdotool >/dev/null 2>&1 || skip "no xdotool (Debian package xdotool) to press the keys"

fail() {
    echo "FAILED: $1" >&2
    for file in $logs; do
        if [ -s "$work/$file" ]; then
            echo "-- $file:" >&2
            cat "$work/$file" >&2
        fi
    done
    exit 1
}

# start_x_server WIDTHxHEIGHT: the server picks a free display number itself and writes
# it once it takes clients. What its screen shows is kept in $work/Xvfb_screen0 (XWD).
start_x_server() {
    Xvfb -displayfd 3 -screen 0 "$1x24" -fbdir "$work" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    server=$!
    tries=0
    while [ ! -s "$work/display" ]; do
        kill -0 "$server" 2>/dev/null || skip "Xvfb would not start: $(tail -n 1 "$work/xvfb.log")"
        tries=$((tries + 1))
        [ $tries -le 100 ] || skip "Xvfb gave no display within 10 seconds"
        sleep 0.1
    done
    DISPLAY=:$(cat "$work/display")
    export DISPLAY
    export SDL_AUDIODRIVER=dummy
}

# start_game FOLDER OUTPUT QUADH [OPTION...]: the game in FOLDER, its output to OUTPUT;
# returns once its window has the keyboard. No window manager runs here, so the window
# is given the keyboard directly.
start_game() {
    folder=$1 output=$2
    shift 2
    (cd "$folder" && exec "$@" >"$output" 2>&1) &
    game=$!
    window=$(timeout 20 xdotool search --sync --pid "$game" 2>/dev/null | head -n 1)
    [ -n "$window" ] || fail "no window of the game appeared within 20 seconds"
    xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
}

# A pause before each key lets the game reach the prompt or the wait it is meant for.
press() {
    for key in "$@"; do
        sleep 0.25
        kill -0 "$game" 2>/dev/null || fail "the game ended before the key $key"
        xdotool key "$key"
    done
}

# wait_for_game_end: sets game_status once the game has ended after its last key.
wait_for_game_end() {
    tries=0
    while kill -0 "$game" 2>/dev/null; do
        tries=$((tries + 1))
        [ $tries -le 100 ] || fail "the game was still running 10 seconds after its last key"
        sleep 0.1
    done
    wait "$game"
    game_status=$?
    game=
}
