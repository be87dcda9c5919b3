#!/bin/sh
# The Windows program's window under wine, as the player sees it:
# - the first picture is the scripted run's first shot, whole, at the scale chosen;
# - F11 shows it on the whole desktop at the largest whole scale, Alt+Enter puts it back;
# - F12 writes the picture as a PNG, which is what the screen shows, and the title names it;
# - a new game saved and ended through the farewell writes the expected save, and its
#   recording (--record) played by the scripted run writes the same save;
# - continued and played a day unsaved, closing (Alt+F4) asks first: N puts the picture
#   back, Y ends the game with status 0 and the save as it was;
# - with nothing unsaved (a new game just set up), closing ends the game at once.
# Usage: play_in_wine_window.sh QUADH_EXE QUADH FIND_PICTURE DATA_DIR EXPECTED_SAVE
#   (QUADH: the desktop's program, whose scripted run gives the first shot)
set -u
work=$(mktemp -d -t quadh-wine.XXXXXX) || exit 1
here=$(dirname "$0")
. "$here/x_session.sh"
. "$here/wine_session.sh"
[ -f "$1" ] || skip "no Windows build at $(dirname "$1")"
exe=$(absolute "$1") quadh=$(absolute "$2") find_picture=$(absolute "$3") data=$4 expected_save=$5
logs="quadh.out headless.out"
trap 'stop_wine; cleanup' EXIT

# A desktop of 1500 x 1100: the window at scale 2 fits with its frame; full screen holds
# the picture twice over at (110, 70).
start_x_server 1500x1100
start_wine
mkdir "$work/game" "$work/shots"
cp "$data/pl.dat" "$data/game.dat" "$work/game/"
printf 'shot:first\n' >"$work/first.keys"
(cd "$work/game" && "$quadh" --headless --keys "$work/first.keys" --shots "$work/shots" >"$work/headless.out" 2>&1)
first=$work/shots/first.png
[ -f "$first" ] || fail "the scripted run wrote no first shot"

start_windows_game "$work/game" "$work/quadh.out" "$exe" --record 'Z:'"$work/played.keys"
# The window's place is the desktop's to give: its picture is found, then held to it.
tries=0
until at=$("$find_picture" "$work/Xvfb_screen0" "$first" 2>"$work/find.err"); do
    tries=$((tries + 1))
    [ $tries -le 100 ] || fail "the first picture is not the scripted run's first shot: $(cat "$work/find.err")"
    sleep 0.1
done
set -- $at
x=$1 y=$2
[ "$3" = 2 ] || fail "the first picture is at scale $3, expected 2"

press F11
screen_shows "$first" 110 70 2 "full screen with F11"
press alt+Return
screen_shows "$first" "$x" "$y" 2 "back in the window with Alt+Enter"

press F12
tries=0
while ! ls "$work"/game/quadh-*.png >/dev/null 2>&1; do
    tries=$((tries + 1))
    [ $tries -le 50 ] || fail "F12 wrote no picture"
    sleep 0.1
done
sleep 0.3 # written whole
shot=$(ls "$work"/game/quadh-*.png)
screen_shows "$shot" "$x" "$y" 2 "the picture that F12 wrote"
title=$(xprop -id "$window" _NET_WM_NAME 2>/dev/null)
case "$title" in
    *"최강 쿼드홀 - $(basename "$shot")"*) ;;
    *) fail "the window's title ($title) does not name the picture $(basename "$shot")" ;;
esac
rm -f "$shot"

press space space space space          # two loading screens, two title screens
press 1 Return 1 Return space          # front menu 1, the first arcade, its extra key
press 7 Return                         # save
press 8 Return                         # back to the front menu
press 3 Return space                   # the farewell and its key
wait_for_game_end
[ "$game_status" -eq 0 ] || fail "a new game: exit status $game_status, expected 0"
cmp -s "$work/game/quadh.sav" "$expected_save" || fail "a new game: quadh.sav differs from $(basename "$expected_save")"
mkdir "$work/replay"
cp "$data/pl.dat" "$data/game.dat" "$work/replay/"
(cd "$work/replay" && "$quadh" --headless --keys "$work/played.keys" >"$work/replay.out" 2>&1) ||
    fail "the recording did not play to the farewell: $(cat "$work/replay.out")"
cmp -s "$work/replay/quadh.sav" "$expected_save" || fail "the recording played headless saved another game"

# Continued, a day opened and not saved: closing asks first.
start_windows_game "$work/game" "$work/quadh.out" "$exe"
press space space space space
press 2 Return                         # continue the saved game
press 3 Return                         # open for a day: progress not saved
rm -f "$work"/game/quadh-*.png
press F12
tries=0
while ! ls "$work"/game/quadh-*.png >/dev/null 2>&1; do
    tries=$((tries + 1))
    [ $tries -le 50 ] || fail "F12 wrote no picture of the menu"
    sleep 0.1
done
sleep 0.3
menu=$(ls "$work"/game/quadh-*.png)
press alt+F4
screen_lacks "$menu" "the close question"
press n
screen_shows "$menu" "$x" "$y" 2 "the picture after N at the close question"
press alt+F4
screen_lacks "$menu" "the close question, asked again"
press y
wait_for_game_end
[ "$game_status" -eq 0 ] || fail "Y at the close question: exit status $game_status, expected 0"
cmp -s "$work/game/quadh.sav" "$expected_save" || fail "closing without saving changed the save"

# With nothing unsaved (a new game just set up), closing ends at once.
start_windows_game "$work/game" "$work/quadh.out" "$exe"
press space space space space
press 1 Return 1 Return space
press alt+F4
wait_for_game_end
[ "$game_status" -eq 0 ] || fail "closing with nothing unsaved: exit status $game_status, expected 0"
[ ! -s "$work/quadh.out" ] || fail "the game printed: $(cat "$work/quadh.out")"
echo "passed: the first picture, full screen and back, F12 and its title, a new game saved and its recording replayed, continued, the close question with progress unsaved, none without"
