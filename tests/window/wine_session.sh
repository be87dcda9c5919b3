# The Windows program under wine, in a window of a virtual X server (Xvfb), keys pressed
# through the server (xdotool). Sourced after tests/window/x_session.sh, whose
# start_x_server, press, fail and wait_for_game_end it uses. Each test has a wine prefix
# of its own in $work, made anew, so no earlier run's registry or files play a part.
command -v wine >/dev/null 2>&1 || skip "no wine (Debian packages wine, wine64)"

# start_wine: a fresh prefix, its first start done before the game's time is counted.
start_wine() {
    WINEPREFIX="$work/wine" WINEDEBUG=-all
    export WINEPREFIX WINEDEBUG
    wineboot -i >"$work/wineboot.log" 2>&1 || skip "wine would not start: $(tail -n 1 "$work/wineboot.log")"
    wineserver -w
}

stop_wine() {
    if [ -n "${WINEPREFIX:-}" ]; then wineserver -k 2>/dev/null; fi
}

# start_windows_game FOLDER OUTPUT EXE [OPTION...]: the game in FOLDER under wine, its
# output to OUTPUT; returns once its window is on view and has the keyboard. wine gives
# each window it maps the process's pid; the program's other windows (the input method's)
# are never mapped.
start_windows_game() {
    folder=$1 output=$2
    shift 2
    (cd "$folder" && exec wine "$@" >"$output" 2>&1) &
    game=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$game" 2>/dev/null | head -n 1)
    [ -n "$window" ] || fail "no window of the game appeared within 30 seconds"
    xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
    # The server draws the pointer into its screen: it stays in the middle, over the
    # picture, where the window hides it.
}

# screen_shows PICTURE X Y SCALE: waits (10 s at most) until the server's screen shows
# PICTURE (a PNG) whole at (X, Y) and SCALE; fails with what was seen otherwise.
screen_shows() {
    tries=0
    while :; do
        found=$("$find_picture" "$work/Xvfb_screen0" "$1" 2>"$work/find.err") && [ "$found" = "$2 $3 $4" ] && return 0
        tries=$((tries + 1))
        [ $tries -le 100 ] || fail "$5: the screen does not show $(basename "$1") at $2 $3 $4 (found: ${found:-nothing}; $(cat "$work/find.err"))"
        sleep 0.1
    done
}

# screen_lacks PICTURE WHAT: waits (10 s at most) until the screen has not shown PICTURE
# for a whole second: a prompt's blinking cursor leaves its picture twice a second.
screen_lacks() {
    tries=0 lacking=0
    while [ $lacking -lt 10 ]; do
        if "$find_picture" "$work/Xvfb_screen0" "$1" >/dev/null 2>&1; then lacking=0; else lacking=$((lacking + 1)); fi
        tries=$((tries + 1))
        [ $tries -le 100 ] || fail "$2: the screen still shows $(basename "$1")"
        sleep 0.1
    done
}
