#!/bin/sh
# Every way out of the game in a terminal (tmux, detached, 80 x 30) gives the terminal back
# as it was: its settings (`stty -g` the same before and after), the main screen (no
# alternate screen), the title the shell had. The ways: the farewell; a fault report (an
# empty pl.dat); Ctrl+C with progress unsaved, asked and answered Y; SIGTERM and SIGHUP;
# Ctrl+Z, which gives the terminal back while the game is stopped and takes it again when
# it goes on (and a stop by SIGSTOP, after which it sets the terminal again). A lost
# terminal (its session killed) ends the game. A locale that is not UTF-8 is refused
# before the terminal is touched.
# Usage: ways_out.sh QUADH DATA_DIR SAVE
set -u
here=$(cd "$(dirname "$0")" && pwd)
quadh=$1 data=$2 save=$3
. "$here/in_tmux.sh"
scripted_shots "$here/play.keys"
scripted_shots "$here/continue.keys" "$save"
title="a shell's own title"
cat >"$work/shell.sh" <<SHELL
cd '$work/play' || exit 1
printf '\033]2;%s\033\\\\' "$title"
stty -g >before
python3 '$here/as_job.py' pid '$quadh' --terminal 2>quadh.err
echo \$? >status
stty -g >after
SHELL

# start_in_shell: the game started from a shell in the pane, which notes the terminal's
# settings before and after it and its status; the pane stays once the shell has ended.
start_in_shell() {
    rm -f "$work/play/status" "$work/play/pid" "$work/play/before" "$work/play/after"
    tm kill-session -t game 2>/dev/null
    tm new-session -d -x 80 -y 30 -s game "sh '$work/shell.sh'" \; set-option -w remain-on-exit on
    wait_until "the first loading screen" pane_has "기다려"
    game=$(cat "$work/play/pid")
}
given_back() {
    cmp -s "$work/play/before" "$work/play/after" ||
        fail "$1: stty -g was $(cat "$work/play/before"), after $(cat "$work/play/after")"
    pane_shows '#{alternate_on}' 0 || fail "$1: the alternate screen is still on"
    pane_shows '#{pane_title}' "$title" || fail "$1: the title is '$(tm display -p -t game '#{pane_title}')'"
}
to_front() { tm send-keys -t game Space Space Space Space; wait_for_shot front; }
to_unsaved_day() { tm send-keys -t game Space Space Space Space 2 Enter 3 Enter; wait_for_shot day; }
saved_game() { cp "$save" "$work/play/quadh.sav"; }

# WAY    START           STEPS            STATUS: the screen it starts from, the steps out, the status
ways="
farewell  to_front        farewell         0
fault     to_fault        answer_fault     1
ctrl_c    to_unsaved_day  close_and_say_y  0
sigterm   to_unsaved_day  kill_term        143
sighup    to_front        kill_hup         129
"
to_fault() { tm send-keys -t game Space; wait_until "the fault report" pane_has "Hit any key"; }
farewell() { tm send-keys -t game 3 Enter; wait_for_shot farewell; tm send-keys -t game Space; }
answer_fault() { tm send-keys -t game Space; }
close_and_say_y() { tm send-keys -t game C-c; wait_until "the close question" pane_has "끝낼까요"; tm send-keys -t game y; }
kill_term() { kill -TERM "$game"; }
kill_hup() { kill -HUP "$game"; }

echo "$ways" | while read -r way start steps status; do
    [ -n "$way" ] || continue
    saved_game
    [ "$way" != fault ] || : >"$work/play/pl.dat"
    start_in_shell
    $start
    $steps
    game_ends_with "$status"
    given_back "$way"
    [ "$way" != fault ] || grep -q "pl.dat: Input past end of file" "$work/play/quadh.err" ||
        fail "the fault was not told on standard error"
    # What was played since the save is lost on each of these ways; the save is whole.
    cmp -s "$work/play/quadh.sav" "$save" || fail "$way changed the save"
    cp "$data/pl.dat" "$work/play/"
done || exit 1

# Ctrl+Z (here SIGTSTP, as the terminal sends it to the game's group): stopped, the game
# has given the terminal back; going on, it takes it again and shows its screen.
saved_game
start_in_shell
to_front
kill -TSTP "$game"
stopped() { [ "$(sed 's/.*) \(.\).*/\1/' "/proc/$game/stat")" = T ]; }
wait_until "the game to stop" stopped
tty_now() { stty -g -F "$(tm display -p -t game '#{pane_tty}')"; }
[ "$(tty_now)" = "$(cat "$work/play/before")" ] || fail "stopped, the terminal is $(tty_now)"
pane_shows '#{alternate_on}' 0 || fail "stopped, the alternate screen is still on"
kill -CONT "$game"
wait_for_pane '#{alternate_on}' 1
wait_for_shot front
[ "$(tty_now)" != "$(cat "$work/play/before")" ] || fail "going on, the game did not take the terminal again"
# A stop the game cannot see (SIGSTOP), and meanwhile a shell sets the terminal its way:
# going on, the game sets its own again, and its keys work.
kill -STOP "$game"
wait_until "the game to stop" stopped
stty -F "$(tm display -p -t game '#{pane_tty}')" "$(cat "$work/play/before")"
kill -CONT "$game"
raw_again() { [ "$(tty_now)" != "$(cat "$work/play/before")" ]; }
wait_until "the game to take the terminal again" raw_again
tm send-keys -t game 1 Enter 1 Enter
wait_for_shot extra
tm send-keys -t game C-c
game_ends_with 0
given_back "Ctrl+C after Ctrl+Z and SIGSTOP"

# A lost terminal: the game ends with it.
start_in_shell
to_front
tm kill-session -t game
gone() { ! kill -0 "$game" 2>/dev/null; }
wait_until "the game to end with its terminal" gone

# Not UTF-8: refused, in both languages, the terminal untouched.
(cd "$work/play" && LC_ALL=C "$quadh" --terminal </dev/null >/dev/null 2>quadh.err)
status=$?
[ $status -eq 1 ] || fail "in the C locale the status was $status, expected 1"
grep -q "UTF-8 터미널" "$work/play/quadh.err" && grep -q "needs a UTF-8 locale" "$work/play/quadh.err" ||
    fail "in the C locale the message was: $(cat "$work/play/quadh.err")"
echo "passed: the farewell, a fault report, Ctrl+C, SIGTERM, SIGHUP and Ctrl+Z gave the terminal back as it was; a lost terminal ended the game; the C locale was refused"
