#!/bin/sh
# The game in a terminal (tmux, detached), each screen compared with the scripted run's
# text of the same keys:
# - started too small, it says so, and plays once grown to 80 x 30: the keys of play.keys,
#   a new game saved and ended through the farewell, write the window's save, and the
#   recording made on the way (--record) replays headless to it;
# - continued and played a day unsaved (continue.keys), Ctrl+C asks first: N puts the
#   screen back, Y ends the game with status 0 and the save as it was;
# - with nothing unsaved (a new game just set up), Ctrl+C ends the game at once;
# - the keys a terminal sends, in xterm's forms and the Linux console's, reach the game as
#   the PC keys of the key table: the recording names them.
# Usage: play_in_terminal.sh QUADH DATA_DIR EXPECTED_SAVE
set -u
here=$(cd "$(dirname "$0")" && pwd)
quadh=$1 data=$2 expected_save=$3
. "$here/in_tmux.sh"
mkdir -p "$work/replay"
cp "$data/pl.dat" "$data/game.dat" "$work/replay/"

# The screens the keys lead to, from the scripted run.
scripted_shots "$here/play.keys"
scripted_shots "$here/continue.keys" "$expected_save"
[ -f "$work/shots/day.txt" ] || fail "the scripted run of continue.keys took no shot"

size=70x20
start_game --record keys.rec
wait_until "the line that the terminal is too small" pane_has "80x30"
tm resize-window -t game -x 80 -y 30
wait_until "the first loading screen" pane_has "기다려"
tm send-keys -t game Space Space Space Space
wait_for_shot front
tm send-keys -t game 1 Enter 1 Enter
wait_for_shot extra
tm send-keys -t game Space
wait_for_shot park
tm send-keys -t game 7 Enter
wait_for_shot saved
tm send-keys -t game 8 Enter
wait_for_shot front_again
tm send-keys -t game 3 Enter
wait_for_shot farewell
tm send-keys -t game Space
game_ends_with 0
cmp -s "$work/play/quadh.sav" "$expected_save" || fail "quadh.sav differs from $(basename "$expected_save")"
(cd "$work/replay" && "$quadh" --headless --keys "$work/play/keys.rec") || fail "the recording did not replay"
cmp -s "$work/replay/quadh.sav" "$expected_save" || fail "the recording replayed to another save"

size=80x30
start_game
tm send-keys -t game Space Space Space Space 2 Enter 3 Enter
wait_for_shot day
tm send-keys -t game C-c
wait_until "the close question" pane_has "끝낼까요"
tm send-keys -t game n
wait_for_shot day
tm send-keys -t game C-c
wait_until "the close question, asked again" pane_has "끝낼까요"
tm send-keys -t game y
game_ends_with 0
cmp -s "$work/play/quadh.sav" "$expected_save" || fail "closing without saving changed the save"

start_game
tm send-keys -t game Space Space Space Space 1 Enter 1 Enter Space
wait_for_shot park
tm send-keys -t game C-c
game_ends_with 0
[ ! -s "$work/play/quadh.err" ] || fail "the game printed: $(cat "$work/play/quadh.err")"
# At the first menu's prompt, which takes any key: tmux's own forms of the named keys, then
# raw bytes: the Linux console's F1, Home and End, F1 in its SS3 form, Shift+F12, Ctrl+Space;
# then keys by their character code, as the CSI u form and xterm's modifyOtherKeys send
# them: Shift+Space in both forms (the mode key), Ctrl+a, Shift+Tab, Alt+x, Shift+a.
# A lone ESC is Esc once nothing follows it.
start_game --record keys.rec
tm send-keys -t game Space Space Space Space
wait_for_shot front
tm send-keys -t game Up Down Left Right Home End PPage NPage IC DC F1 F5 F12 S-F3 C-Up M-a a A '!' BSpace Tab C-b
tm send-keys -t game -H 1b 5b 5b 41 1b 5b 31 7e 1b 5b 34 7e 1b 4f 50 1b 5b 32 34 3b 32 7e 00
#                       ESC [ 3 2 ; 2 u       ESC [ 2 7 ; 2 ; 3 2 ~          ESC [ 9 7 ; 5 u
tm send-keys -t game -H 1b 5b 33 32 3b 32 75 1b 5b 32 37 3b 32 3b 33 32 7e 1b 5b 39 37 3b 35 75
#                       ESC [ 9 ; 2 u      ESC [ 2 7 ; 3 ; 1 2 0 ~             ESC [ 9 7 ; 2 u
tm send-keys -t game -H 1b 5b 39 3b 32 75 1b 5b 32 37 3b 33 3b 31 32 30 7e 1b 5b 39 37 3b 32 75
expected="Up Down Left Right Home End PgUp PgDn Ins Del F1 F5 F12 RShift+F3 Ctrl+Up Alt+a a A ! Backspace Tab Ctrl+b"
expected="$expected F1 Home End F1 RShift+F12 LShift+Space"
expected="$expected LShift+Space LShift+Space Ctrl+a RShift+Tab Alt+x A"
wait_until "the keys in the recording" grep -qx "$expected" "$work/play/keys.rec"
tm send-keys -t game Escape
wait_until "the lone Esc in the recording" grep -qx "$expected Esc" "$work/play/keys.rec"
tm send-keys -t game C-c
game_ends_with 0
echo "passed: the terminal showed the scripted run's screens, too small and grown; saved and recorded as the window; asked before closing with progress unsaved, not without; its keys are the key table's"
