#!/bin/sh
# The installed launcher, quadh-play, in the cases a player meets: its own usage, which
# makes nothing; where the player folder goes (a relative XDG_DATA_HOME is ignored, a HOME
# beginning with '-' is a folder like any other); the faults of a folder it cannot make
# or use, on standard error always and through `quadh --show-fault` where a desktop is
# there; the copies' mode, which the umask gives; a copy over the size cap kept unread;
# and interrupts, which never leave a temporary file behind.
#
# The faults are played by a copy of the launcher beside a stand-in quadh that only notes
# how it was called: what it would show is quadh's own test (tests/window).
#
# Usage: launcher_cases.sh BUILD_DIR SOURCE_DIR
set -u
if [ $# -ne 2 ]; then
    echo "usage: launcher_cases.sh BUILD_DIR SOURCE_DIR" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
scenario="$source/tests/scenarios/start-and-farewell"

work=$(mktemp -d -t quadh-launcher.XXXXXX) || exit 2
cleanup() {
    chmod -R u+w "$work" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
# The user nobody plays one case: it must reach the launcher.
chmod 755 "$work"
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if ! cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    exit 1
fi
launcher="$work/prefix/bin/quadh-play"
share="$work/prefix/share/quadh"
mkdir -p "$work/stand-in/bin" "$work/stand-in/share" "$work/stand-in/calls" "$work/start"
chmod 777 "$work/stand-in/calls"
cp "$launcher" "$work/stand-in/bin/quadh-play"
cp -R "$share" "$work/stand-in/share/quadh"
cat >"$work/stand-in/bin/quadh" <<'EOF'
#!/bin/sh
printf '%s\n' "$@" >"$(dirname "$0")/../calls/called"
exit 1
EOF
chmod 755 "$work/stand-in/bin/quadh"
stand_in="$work/stand-in/bin/quadh-play"
: >"$work/empty.keys"

# launch [VAR=VALUE...] PROGRAM [ARGUMENT...]: from $work/start, with none of the
# variables that choose the folder or a desktop but those given; sets status, and leaves
# standard output and error in $work/out and $work/err.
launch() {
    (cd "$work/start" && env -u HOME -u XDG_DATA_HOME -u DISPLAY -u WAYLAND_DISPLAY "$@" \
        >"$work/out" 2>"$work/err")
    status=$?
}

# The usage: printed, status 0, and not a folder made.
mkdir "$work/help-home"
launch HOME="$work/help-home" "$launcher" --help
[ "$status" -eq 0 ] || fail "--help: status $status"
head -n 1 "$work/out" | grep -q "^usage: quadh-play" || fail "--help printed: $(head -n 1 "$work/out")"
[ -z "$(ls -A "$work/help-home")" ] || fail "--help made $(ls -A "$work/help-home") in the home folder"

# Where the folder goes: each case as VARIABLES|FOLDER, the folder relative to $work;
# the game plays its script to the farewell there.
mkdir "$work/home" "$work/start/-home"
while IFS='|' read -r variables folder; do
    rm -rf "$work/home/.local"
    # shellcheck disable=SC2086 # the variables are words
    launch $variables "$launcher" --headless --keys "$scenario.keys" --trace "$work/trace.jsonl"
    [ "$status" -eq 0 ] || fail "$variables: status $status: $(cat "$work/err")"
    cmp -s "$work/trace.jsonl" "$scenario.jsonl" || fail "$variables: the game's trace differs"
    cmp -s "$work/$folder/pl.dat" "$share/pl.dat" || fail "$variables: no pl.dat in $work/$folder"
    [ -z "$(ls -A "$work/start" | grep -v '^-home$')" ] || fail "$variables: made $(ls -A "$work/start")"
done <<EOF
HOME=$work/home|home/.local/share/quadh
HOME=$work/home XDG_DATA_HOME=$work/data|data/quadh
HOME=$work/home XDG_DATA_HOME=relative|home/.local/share/quadh
HOME=$work/home XDG_DATA_HOME=-data|home/.local/share/quadh
HOME=-home|start/-home/.local/share/quadh
EOF

# The faults: each as VARIABLES|WHAT STANDARD ERROR SAYS. Without a desktop the launcher
# only says it; with one it has quadh show it too, in Korean first and then in English.
: >"$work/a-file"
mkdir -p "$work/locked/quadh"
chmod 555 "$work/locked/quadh"
as=""
if [ "$(id -u)" -eq 0 ]; then
    # Root may write whatever the mode bits say: the folder that may not be written is
    # played by the user nobody.
    if command -v setpriv >/dev/null 2>&1 && setpriv --reuid=nobody --regid=nogroup --clear-groups -- true; then
        as="setpriv --reuid=nobody --regid=nogroup --clear-groups --"
        echo "the folder that may not be written: played by the user nobody through setpriv"
    else
        echo "the folder that may not be written: left out, as root ignores the mode bits and setpriv cannot run as nobody"
    fi
fi
while IFS='|' read -r user variables message; do
    run_as=""
    if [ "$user" = nobody ]; then
        [ -n "$as" ] || [ "$(id -u)" -ne 0 ] || continue
        run_as=$as
    fi
    for display in "" "DISPLAY=:98"; do
        rm -f "$work/stand-in/calls/called"
        # shellcheck disable=SC2086 # the variables are words
        launch $variables $display $run_as "$stand_in"
        [ "$status" -eq 1 ] || fail "$variables $display: status $status, not 1"
        grep -q "^quadh-play: .*$message" "$work/err" || fail "$variables: standard error says: $(cat "$work/err")"
        if [ -z "$display" ]; then
            [ ! -e "$work/stand-in/calls/called" ] || fail "$variables: with no desktop quadh was started"
            continue
        fi
        if [ ! -e "$work/stand-in/calls/called" ]; then
            fail "$variables $display: quadh --show-fault was not started"
            continue
        fi
        [ "$(sed -n 1p "$work/stand-in/calls/called")" = "--show-fault" ] ||
            fail "$variables: quadh was started with $(cat "$work/stand-in/calls/called")"
        sed -n 2p "$work/stand-in/calls/called" | LC_ALL=C grep -q "[$(printf '\200')-$(printf '\377')]" ||
            fail "$variables: the report's first line is not Korean: $(sed -n 2p "$work/stand-in/calls/called")"
        [ "quadh-play: $(sed -n 3p "$work/stand-in/calls/called")" = "$(cat "$work/err")" ] ||
            fail "$variables: the report's English line is not what standard error says"
    done
done <<EOF
any|HOME=|HOME is not set
any|XDG_DATA_HOME=$work/a-file|the player folder $work/a-file/quadh cannot be used: Not a directory
nobody|XDG_DATA_HOME=$work/locked|the player folder $work/locked/quadh cannot be used: Permission denied
EOF

# The copies: the mode the umask gives, a fresh one and one that replaces an earlier
# version's copy of mode 0600 alike; a copy over the size cap (here a sparse 2 MiB that
# earlier.sha256 is made to list) is kept, refused by its size before it is read.
mkdir -p "$work/copies/quadh"
cp "$source/tests/install/earlier-pl.dat" "$work/copies/quadh/pl.dat"
chmod 600 "$work/copies/quadh/pl.dat"
(umask 027 && launch XDG_DATA_HOME="$work/copies" "$launcher" --headless --keys "$work/empty.keys")
for file in pl.dat game.dat; do
    cmp -s "$work/copies/quadh/$file" "$share/$file" || fail "the launcher did not copy $file"
    mode=$(stat -c %a "$work/copies/quadh/$file")
    [ "$mode" = 640 ] || fail "under umask 027 the copy $file has mode $mode, not 640"
done
rm "$work/copies/quadh/pl.dat"
truncate -s 2M "$work/copies/quadh/pl.dat"
printf '%s  pl.dat\n' "$(sha256sum <"$work/copies/quadh/pl.dat" | cut -d' ' -f1)" >>"$share/earlier.sha256"
launch XDG_DATA_HOME="$work/copies" "$launcher" --headless --keys "$work/empty.keys"
[ "$(stat -c %s "$work/copies/quadh/pl.dat")" -eq 2097152 ] || fail "the launcher replaced a pl.dat over the cap"

# Interrupts at any moment of the copies: the folder holds either the old file or the
# new one, and never a temporary file.
folder="$work/interrupted/quadh"
mkdir -p "$folder"
round=0
while [ $round -lt 100 ]; do
    cp "$source/tests/install/earlier-pl.dat" "$folder/pl.dat"
    rm -f "$folder/game.dat"
    (cd "$work/start" && exec env XDG_DATA_HOME="$work/interrupted" "$launcher" --headless \
        --keys "$work/empty.keys" >/dev/null 2>&1) &
    pid=$!
    # From at once to a few milliseconds in, as the rounds go.
    [ $((round % 4)) -eq 0 ] || sleep "0.00$((round % 10))"
    kill -TERM "$pid" 2>/dev/null
    # (The shell's own word of the signal is not wanted.)
    { wait "$pid"; } 2>/dev/null
    left=$(ls -A "$folder" | grep -E '^\.(pl|game)\.dat\.' || true)
    if [ -n "$left" ]; then
        fail "an interrupt in round $round left $left"
        break
    fi
    if ! cmp -s "$folder/pl.dat" "$source/tests/install/earlier-pl.dat" && ! cmp -s "$folder/pl.dat" "$share/pl.dat"; then
        fail "an interrupt in round $round left a pl.dat that is neither the old one nor the new one"
        break
    fi
    round=$((round + 1))
done

[ "$failures" -eq 0 ] || exit 1
echo "the launcher's cases passed"
