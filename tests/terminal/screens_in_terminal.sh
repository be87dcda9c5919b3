#!/bin/sh
# The game's screens in a terminal (tmux, detached, 80 x 30), each compared with the
# scripted run's text of the same keys (screens.keys): the two loading screens and the
# two title screens one by one, the front menu, Korean typed from Latin keys at its
# prompt, a new game, the status screen, the maker lines and a maker's games. On the way:
# - the colours at named cells of two screens, as SGR numbers, the game's order of colours
#   turned into the terminal's (the maker lines stand on cyan, 3, which is the terminal's 6);
# - the terminal's cursor shows at the field's cursor cell while a line is edited, and is
#   hidden at a key wait;
# - the input mode is the pane's title, switched by Ctrl+Space, by Shift+Space in the CSI u
#   form and in xterm's modifyOtherKeys form, and by tmux's S-Space once the game asked
#   tmux for extended keys.
# Usage: screens_in_terminal.sh QUADH DATA_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
quadh=$1 data=$2
. "$here/in_tmux.sh"
scripted_shots "$here/screens.keys"

# colours_are "FG/BG ..." COLUMN,ROW...: the SGR numbers of those cells (1-based), in turn.
colours_are() {
    expected=$1
    shift
    got=$(tm capture-pane -e -N -p -t game | python3 "$here/colours_at.py" "$@")
    [ "$got" = "$expected" ] || fail "colours at $*: $got, expected $expected"
}
title_en="최강 쿼드홀 — EN" title_ko="최강 쿼드홀 — 한"

# tmux sends Shift+Space as ESC [ 32 ; 2 u to a program that asked for extended keys.
tm start-server \; set-option -s extended-keys on
start_game
wait_for_shot loading1
wait_for_pane '#{cursor_flag}' 0
wait_for_pane '#{pane_title}' "$title_en"
for next in loading2 title1 title2 front; do
    tm send-keys -t game Space
    wait_for_shot $next
done
# The field of the front menu's prompt starts at (10, 15): cell 9, 14 from 0.
wait_for_pane '#{cursor_x} #{cursor_y} #{cursor_flag}' "9 14 1"
#    an item, 15 on 8: bright white on grey; the border, 14, blank cells of bright yellow
colours_are "97/100 93/103 93/103" 10,10 1,1 80,30

tm send-keys -t game C-Space
wait_for_pane '#{pane_title}' "$title_ko"
tm send-keys -t game r k s k
wait_for_shot typed
# 가 and the syllable in progress, 나, at whose first cell the cursor stands.
wait_for_pane '#{cursor_x} #{cursor_y} #{cursor_flag}' "11 14 1"
tm send-keys -t game BSpace BSpace BSpace
wait_for_shot cleared
wait_for_pane '#{cursor_x} #{cursor_y}' "9 14"
# Shift+Space in its three forms, each switching the mode back or forth; ESC [ 32 ; 2 u,
# ESC [ 27 ; 2 ; 32 ~, then tmux's own.
tm send-keys -t game -H 1b 5b 33 32 3b 32 75
wait_for_pane '#{pane_title}' "$title_en"
tm send-keys -t game -H 1b 5b 32 37 3b 32 3b 33 32 7e
wait_for_pane '#{pane_title}' "$title_ko"
tm send-keys -t game S-Space
wait_for_pane '#{pane_title}' "$title_en"

tm send-keys -t game 1 Enter 1 Enter
wait_for_shot extra
tm send-keys -t game Space
wait_for_shot status
#    a label (15 on 8), a menu item (14 on 8: bright brown, the terminal's bright yellow)
colours_are "97/100 93/100" 5,5 25,5
tm send-keys -t game 2 Enter
wait_for_shot makers
#    the question (14 on 3), a maker line (15 on 3), a blank (3), the border (14)
colours_are "93/46 97/46 36/46 93/103" 5,5 5,10 40,8 1,1
tm send-keys -t game 1 Enter
wait_for_shot games
# A new game with nothing bought: Ctrl+C ends it at once.
tm send-keys -t game C-c
game_ends_with 0
[ ! -s "$work/play/quadh.err" ] || fail "the game printed: $(cat "$work/play/quadh.err")"
echo "passed: the terminal showed the scripted run's screens in the terminal's colours, Korean composed from Latin keys, the cursor at the field, the mode in the title"
