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
command -v tmux >/dev/null 2>&1 || { echo "skipped: no tmux (Debian package tmux)"; exit 77; }
work=$(mktemp -d -t quadh-terminal.XXXXXX) || exit 1
socket=quadh-test-$$
tm() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() { tm kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
    echo "FAILED: $1" >&2
    echo "-- the terminal shows:" >&2
    tm capture-pane -p -t game >&2 2>/dev/null
    [ -s "$work/play/quadh.err" ] && { echo "-- standard error:" >&2; cat "$work/play/quadh.err" >&2; }
    exit 1
}

# The screen as text with the blanks at line ends and the empty lines at its end left out,
# as tmux shows a pane.
normal() { sed 's/ *$//' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'; }

# wait_until DESCRIPTION COMMAND...: polls COMMAND for up to a minute (a loaded machine).
wait_until() {
    what=$1
    shift
    tries=0
    until "$@"; do
        tries=$((tries + 1))
        [ $tries -le 600 ] || fail "waited a minute for $what"
        sleep 0.1
    done
}
pane_has() { tm capture-pane -p -t game 2>/dev/null | grep -q "$1"; }
pane_is() { tm capture-pane -p -t game 2>/dev/null | normal >"$work/pane.txt"; cmp -s "$work/pane.txt" "$work/shots/$1.txt"; }
wait_for_shot() { wait_until "the screen $1 ($(sed -n '/[^ ]/{p;q}' "$work/shots/$1.txt" | sed 's/^ *//'))" pane_is "$1"; }

# The screens the keys lead to, from the scripted run.
mkdir -p "$work/scripted" "$work/shots" "$work/play" "$work/replay"
for dir in scripted play replay; do cp "$data/pl.dat" "$data/game.dat" "$work/$dir/"; done
(cd "$work/scripted" && "$quadh" --headless --keys "$here/play.keys" --shots "$work/raw") ||
    fail "the scripted run of play.keys failed"
cp "$expected_save" "$work/scripted/quadh.sav"
# It ends where the keys run out, with status 3.
(cd "$work/scripted" && "$quadh" --headless --keys "$here/continue.keys" --shots "$work/raw")
[ -f "$work/raw/day.txt" ] || fail "the scripted run of continue.keys took no shot"
for shot in "$work"/raw/*.txt; do normal <"$shot" >"$work/shots/$(basename "$shot")"; done

# start_game OPTIONS: the game in a new session of 80 x 30, or WIDTHxHEIGHT in $size.
start_game() {
    rm -f "$work/play/status"
    tm kill-session -t game 2>/dev/null
    tm new-session -d -x "${size%x*}" -y "${size#*x}" -s game \
        "cd '$work/play' && '$quadh' --terminal $* 2>quadh.err; echo \$? >status"
    [ "$size" != 80x30 ] || wait_until "the first loading screen" pane_has "기다려"
}
game_ends_with() {
    wait_until "the game's end" test -s "$work/play/status"
    status=$(cat "$work/play/status")
    [ "$status" -eq "$1" ] || fail "exit status $status, expected $1"
}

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
# raw bytes: the Linux console's F1, Home and End, F1 in its SS3 form, Shift+F12, Ctrl+Space.
# A lone ESC is Esc once nothing follows it.
start_game --record keys.rec
tm send-keys -t game Space Space Space Space
wait_for_shot front
tm send-keys -t game Up Down Left Right Home End PPage NPage IC DC F1 F5 F12 S-F3 C-Up M-a a A '!' BSpace Tab C-b
tm send-keys -t game -H 1b 5b 5b 41 1b 5b 31 7e 1b 5b 34 7e 1b 4f 50 1b 5b 32 34 3b 32 7e 00
expected="Up Down Left Right Home End PgUp PgDn Ins Del F1 F5 F12 RShift+F3 Ctrl+Up Alt+a a A ! Backspace Tab Ctrl+b"
expected="$expected F1 Home End F1 RShift+F12 LShift+Space"
wait_until "the keys in the recording" grep -qx "$expected" "$work/play/keys.rec"
tm send-keys -t game Escape
wait_until "the lone Esc in the recording" grep -qx "$expected Esc" "$work/play/keys.rec"
tm send-keys -t game C-c
game_ends_with 0
echo "passed: the terminal showed the scripted run's screens, too small and grown; saved and recorded as the window; asked before closing with progress unsaved, not without; its keys are the key table's"
