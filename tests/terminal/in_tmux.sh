# Sourced by the terminal tests: the game in a detached tmux of its own, and the waits and
# comparisons they share. Needs $quadh (the program) and $data (pl.dat and game.dat); sets
# $work, a folder removed at the end, with $work/play the game's folder and $work/shots the
# scripted run's texts, as tmux shows them (see scripted_shots).
command -v tmux >/dev/null 2>&1 || { echo "skipped: no tmux (Debian package tmux)"; exit 77; }
# The game and tmux both read UTF-8, whatever the machine's locale.
export LC_ALL=C.UTF-8
work=$(mktemp -d -t quadh-terminal.XXXXXX) || exit 1
socket=quadh-test-$$
tm() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() { tm kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
trap 'exit 1' INT TERM
mkdir -p "$work/play" "$work/shots"
cp "$data/pl.dat" "$data/game.dat" "$work/play/"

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

# scripted_shots KEYS [SAVE]: plays KEYS headless in a folder of its own (with SAVE as its
# quadh.sav) and keeps the text of each shot, as tmux shows it, in $work/shots.
scripted_shots() {
    folder=$(mktemp -d "$work/scripted.XXXXXX")
    cp "$data/pl.dat" "$data/game.dat" "$folder/"
    [ $# -lt 2 ] || cp "$2" "$folder/quadh.sav"
    # A script that ends at a prompt ends with status 3.
    (cd "$folder" && "$quadh" --headless --keys "$1" --shots "$folder/raw")
    [ $? -le 3 ] || fail "the scripted run of $(basename "$1") failed"
    for shot in "$folder"/raw/*.txt; do normal <"$shot" >"$work/shots/$(basename "$shot")"; done
}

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
# pane_shows FORMAT VALUE: tmux's FORMAT of the pane (#{cursor_x}, #{pane_title} ...) is VALUE.
pane_shows() { [ "$(tm display -p -t game "$1" 2>/dev/null)" = "$2" ]; }
wait_for_pane() { wait_until "$1 to be '$2' (it is '$(tm display -p -t game "$1")')" pane_shows "$1" "$2"; }

# start_game OPTIONS: the game in a new session of 80 x 30, or WIDTHxHEIGHT in $size.
size=80x30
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
