#!/bin/sh
# quadh --show-fault TEXT, as a launcher uses it: a window with the game's fault report
# screen, TEXT's lines on it (a line too long for the screen goes on in the next row),
# until a key; exit status 1. The picture (taken with F12, which is not that key) must be
# the report screen's golden, and on the server's screen whole.
# Usage: show_fault.sh QUADH FIND_PICTURE GOLDEN.png
set -u
work=$(mktemp -d -t quadh-show-fault.XXXXXX) || exit 1
. "$(dirname "$0")/x_session.sh"
quadh=$(absolute "$1") find_picture=$(absolute "$2") golden=$(absolute "$3")
logs=quadh.out

start_x_server 1400x1000
mkdir "$work/game"
text="게임 폴더를 쓸 수 없습니다: /home/player/.local/share/quadh
/home/player/.local/share/quadh: Permission denied; and a line long enough to go on in the next row
é is shown as a question mark"
start_game "$work/game" "$work/quadh.out" "$quadh" --scale 1 --show-fault "$text"
press F12
tries=0
while ! ls "$work"/game/quadh-*.png >/dev/null 2>&1; do
    tries=$((tries + 1))
    [ $tries -le 50 ] || fail "F12 wrote no picture"
    sleep 0.1
done
sleep 0.3
shot=$(ls "$work"/game/quadh-*.png)
"$find_picture" "$work/Xvfb_screen0" "$shot" >/dev/null 2>"$work/find.err" || fail "$(cat "$work/find.err")"
cmp -s "$shot" "$golden" || {
    cp "$shot" "${QUADH_NEW_GOLDEN:-/dev/null}" 2>/dev/null
    fail "the report screen differs from $golden (QUADH_NEW_GOLDEN=FILE keeps the new picture)"
}
[ -z "$(ls -A "$work/game" | grep -v '^quadh-.*\.png$')" ] || fail "the report left in its folder: $(ls -A "$work/game")"
press space
wait_for_game_end
[ "$game_status" -eq 1 ] || fail "exit status $game_status, expected 1"
echo "passed: the fault report showed the text, and a key ended it with status 1"
