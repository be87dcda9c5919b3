#!/bin/sh
# A game played in the window with --record, then the recording played headless: the
# headless trace must give the answers that were typed in the window, the replay must end
# as the window run did, and both must leave the same save file, byte for byte; two
# pictures taken in the window with F12 at key waits must be the replay's pictures at the
# same waits. The game in the window takes the keys through a virtual X server (Xvfb,
# xdotool), Korean mode, Caps Lock and Backspace included.
# Usage: record_replay.sh QUADH DATA_DIR
set -u

work=$(mktemp -d -t quadh-record.XXXXXX) || exit 1
. "$(dirname "$0")/../window/x_session.sh"
quadh=$(absolute "$1") data=$2
logs="window.out recording replay.err"

start_x_server 1280x1024
mkdir "$work/window" "$work/replay" "$work/shots"
cp "$data/pl.dat" "$data/game.dat" "$work/window/"
cp "$data/pl.dat" "$data/game.dat" "$work/replay/"
start_game "$work/window" "$work/window.out" "$quadh" --record "$work/recording"

# F12: the window's picture as a PNG in its folder, kept under NAME.
picture() {
    sleep 0.5
    xdotool key F12
    tries=0
    while ! ls "$work/window"/quadh-*.png >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ $tries -le 50 ] || fail "F12 wrote no picture"
        sleep 0.1
    done
    sleep 0.2
    mv "$work/window"/quadh-*.png "$work/$1.png"
}

# The answers that the headless replay must find, in order, as the trace's UTF-8 text.
expected_answers='가 A 1 2 2 1 3 1 3 7 8 3'
press space space space space                 # two loading screens, two title screens
press shift+space r k Return                  # Korean mode (left Shift, space): 가, no such item
press shift+space Caps_Lock a Caps_Lock Return # English again; Caps Lock gives A: no such item
press 1 Return 2 Return space                 # a new game in the second arcade
press 2 Return 1 Return 3 Return              # game 3 of maker line 1 ...
picture bought                                #   (the key wait after the choice)
press space 1 Return space                    # ... into slot 1
press 4 BackSpace 3 Return                     # 4 taken back: operate the arcade
press 7 Return                                # save
press 8 Return 3 Return                       # back to the front menu, the farewell
picture farewell
press space

wait_for_game_end
window_status=$game_status
[ "$window_status" -eq 0 ] || fail "the window run's exit status is $window_status, expected 0"
[ -f "$work/window/quadh.sav" ] || fail "the window run wrote no quadh.sav"

# The recording has a line for each key wait and each editor call: the 13th is the wait
# after the game's choice, the last the farewell's. The replay takes its pictures there.
total=$(grep -c -v '^#' "$work/recording")
awk -v total="$total" '/^#/ { print; next }
    { n++; if (n == 13) print "shot:bought"; if (n == total) print "shot:farewell"; print }' \
    "$work/recording" >"$work/replay.keys"
(cd "$work/replay" && "$quadh" --headless --keys "$work/replay.keys" --trace "$work/trace" --shots "$work/shots" \
    2>"$work/replay.err")
replay_status=$?
[ "$replay_status" -eq "$window_status" ] || fail "the replay's exit status is $replay_status, not $window_status"

answers=$(sed -n 's/^{"ev":"line","hex":"[0-9a-f]*","text":"\(.*\)"}$/\1/p' "$work/trace" | tr '\n' ' ' |
    sed 's/ $//')
[ "$answers" = "$expected_answers" ] ||
    fail "the replay's answers are '$answers', the window was given '$expected_answers'"
cmp -s "$work/window/quadh.sav" "$work/replay/quadh.sav" || fail "the replay's quadh.sav differs from the window's"
for name in bought farewell; do
    cmp -s "$work/$name.png" "$work/shots/$name.png" || fail "the replay's picture $name differs from the window's"
done
echo "passed: the recording replays headless with the window's answers, pictures, exit status and save file"
