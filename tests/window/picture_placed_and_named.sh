#!/bin/sh
# The window on a desktop with no window manager, as the player sees it:
# - a --scale that the desktop has no room for is reduced to the largest that fits, with a
#   note on standard error, and the picture is shown whole at that scale;
# - full screen (F11, or --fullscreen at the start) puts the picture in the middle of the
#   desktop at the largest whole scale, and leaving it (Alt+Enter) puts it back in the
#   window as it was;
# - F12 names the picture it wrote in the window's title;
# - the window carries the game's own icon (64 x 64, its palette's black, red and yellow,
#   the corners clear).
# Each placement is checked on the server's screen, pixel for pixel, against the picture
# that F12 wrote at that moment.
# Usage: picture_placed_and_named.sh QUADH FIND_PICTURE DATA_DIR
set -u
work=$(mktemp -d -t quadh-placed.XXXXXX) || exit 1
. "$(dirname "$0")/x_session.sh"
quadh=$(absolute "$1") find_picture=$(absolute "$2") data=$3
logs=quadh.out

# A desktop of 1400 x 1000: the whole of it holds the picture twice over, at (60, 20).
start_x_server 1400x1000

# picture_at X Y SCALE WHAT: F12, then the picture it wrote must be on the screen there.
picture_at() {
    rm -f "$work"/game/quadh-*.png
    press F12
    tries=0
    while ! ls "$work"/game/quadh-*.png >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ $tries -le 50 ] || fail "$4: F12 wrote no picture"
        sleep 0.1
    done
    sleep 0.3
    shot=$(ls "$work"/game/quadh-*.png)
    found=$("$find_picture" "$work/Xvfb_screen0" "$shot" 2>"$work/find.err") ||
        fail "$4: $(cat "$work/find.err")"
    [ "$found" = "$1 $2 $3" ] || fail "$4: the picture is at (x y scale) $found, expected $1 $2 $3"
}

play() {
    mkdir -p "$work/game"
    rm -f "$work"/game/*
    cp "$data/pl.dat" "$data/game.dat" "$work/game/"
    start_game "$work/game" "$work/quadh.out" "$quadh" "$@"
    sleep 0.5 # the first picture
}

end_game() {
    kill "$game" 2>/dev/null
    wait "$game" 2>/dev/null
    game=
}

play --scale 3
grep -q -- '--scale 3' "$work/quadh.out" || fail "no note that --scale 3 does not fit the desktop"
picture_at 60 20 2 "--scale 3 on 1400 x 1000"
title=$(xdotool getwindowname "$window")
case "$title" in
    *"$(basename "$shot")"*) ;;
    *) fail "the window's title '$title' does not name the picture $(basename "$shot")" ;;
esac
if command -v xprop >/dev/null 2>&1; then
    # _NET_WM_ICON: width, height, then ARGB pixels; the colours counted as numbers.
    xprop -id "$window" -f _NET_WM_ICON 32c _NET_WM_ICON | cut -d= -f2 | tr -d ' ' | tr ',' '\n' >"$work/icon"
    [ "$(head -n 2 "$work/icon" | tr '\n' ' ')" = "64 64 " ] || fail "the window has no 64 x 64 icon: $(head -c 80 "$work/icon")"
    colours=$(tail -n +3 "$work/icon" | sort -un | tr '\n' ' ')
    # clear, black, red (0xAA0000) and yellow (0xFFFF55), each opaque but the clear one
    [ "$colours" = "0 4278190080 4289331200 4294967125 " ] || fail "the window's icon is not the game's: colours $colours"
else
    echo "note: no xprop (Debian package x11-utils): the window's icon is not checked"
fi
end_game

play --scale 1
[ ! -s "$work/quadh.out" ] || fail "a window that fits printed: $(cat "$work/quadh.out")"
picture_at 380 260 1 "the window at --scale 1"
press F11
sleep 0.5
picture_at 60 20 2 "full screen with F11"
press alt+Return
sleep 0.5
picture_at 380 260 1 "back in the window with Alt+Enter"
end_game

play --fullscreen --scale 1
picture_at 60 20 2 "started with --fullscreen"
end_game
echo "passed: the picture is whole where it belongs at every scale and mode; F12 names its picture in the title; the window has the game's icon"
