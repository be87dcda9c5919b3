#!/bin/sh
# A save that the disk refuses: the report names the system's fault, one key, and the game
# goes on (to the farewell, exit status 0); the previous quadh.sav is left byte for byte as
# it was, with no temporary file beside it. Once the disk takes files again, the same game
# saves.
#
#   save_faults.sh CASE QUADH DATA_DIR
#
#   full_disk       the folder is a tmpfs of 64 KiB, filled up before the game saves
#   read_only       the folder is a tmpfs mounted read-only
#   not_writable    the folder's mode bits forbid writing; the game runs as nobody through
#                   setpriv where the test runs as root (root ignores mode bits)
#   write_fails     the game may write no file past 512 bytes (ulimit -f 1): the save's
#                   writes fail part way
#   trace_full_disk not the save but the trace meets the full tmpfs, part way through
#                   the run: exit status 2 at once, the message naming the trace file,
#                   no cut-off trace left, the previous save kept
#
# The mounts are made in a mount namespace of their own (unshare), so nothing is left
# mounted. Where mounting or changing user is refused the test says so and is skipped
# (exit status 77).
set -u
inside=0
if [ "${1:-}" = --in-namespace ]; then
    inside=1
    shift
fi
absolute() { (cd "$(dirname "$1")" && printf '%s/%s\n' "$(pwd)" "$(basename "$1")"); }
case=$1
quadh=$(absolute "$2")
data=$(cd "$3" && pwd)

fail() { echo "FAILED ($case): $*" >&2; exit 1; }
skip() { echo "SKIPPED ($case): $*"; exit 77; }

# The mounting cases run the whole script again inside a mount namespace of its own.
if [ "$inside" -eq 0 ] && { [ "$case" = full_disk ] || [ "$case" = read_only ] || [ "$case" = trace_full_disk ]; }; then
    command -v unshare >/dev/null || skip "unshare is not installed"
    refusal=$(unshare --mount --propagation private true 2>&1) || skip "no mount namespace here: $refusal"
    exec unshare --mount --propagation private sh "$0" --in-namespace "$@"
fi

work=$(mktemp -d -t quadh-save-fault.XXXXXX) || exit 2
cleanup() {
    [ "$inside" -eq 1 ] && umount "$work/disk" 2>/dev/null
    chmod -R u+w "$work" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
chmod 755 "$work"
mkdir "$work/disk" "$work/out" "$work/control"
chmod 777 "$work/out"

# The earlier game: a new game in the third arcade, saved. The game that meets the fault
# plays the first arcade, so that its save would differ; its Enter after the save is the
# key for the report, or an empty answer at the main menu where the save succeeds; either
# way the game goes on to the farewell.
printf '%s\n' 'Space Space Space Space' '"1" Enter "3" Enter Space' '"7" Enter' '"8" Enter "3" Enter Space' \
    >"$work/earlier.keys"
printf '%s\n' 'Space Space Space Space' '"1" Enter "1" Enter Space' '"7" Enter' 'Enter' \
    '"8" Enter "3" Enter Space' >"$work/save.keys"
chmod 644 "$work"/*.keys

cp "$data/pl.dat" "$data/game.dat" "$work/control/"
(cd "$work/control" && "$quadh" --headless --keys "$work/earlier.keys" >/dev/null 2>"$work/out/errors") ||
    fail "the earlier game did not end normally: $(cat "$work/out/errors")"
cp "$work/control/quadh.sav" "$work/old.sav"
# With room to write, the same game saves a different file: the test can tell them apart.
(cd "$work/control" && "$quadh" --headless --keys "$work/save.keys" >/dev/null 2>&1) ||
    fail "the game did not save where it could write"
cmp -s "$work/old.sav" "$work/control/quadh.sav" && fail "both games save the same bytes"

fill_folder() {
    cp "$data/pl.dat" "$data/game.dat" "$work/disk/"
    cp "$work/old.sav" "$work/disk/quadh.sav"
}

# Runs the saving game in the folder (as the user that $as names, under the file size
# limit $limit). The trace goes through a pipe, which no file size limit stops.
play() {
    (cd "$work/disk" && { ulimit -f "$limit"; $as "$quadh" --headless --keys "$work/save.keys" \
        --trace - 2>"$work/out/errors"; echo $? >"$work/out/status"; } | cat >"$work/out/trace")
    status=$(cat "$work/out/status")
}

# Plays the saving game and checks the outcome of a refused save.
play_and_check() {
    fault=$1
    play
    [ "$status" -eq 0 ] || fail "exit status $status, not 0; standard error: $(cat "$work/out/errors")"
    grep -q "quadh.sav: $fault" "$work/out/errors" ||
        fail "no report of '$fault': $(cat "$work/out/errors")"
    grep -q 'Sanitizer\|runtime error:' "$work/out/errors" && fail "a sanitizer's report: $(cat "$work/out/errors")"
    [ "$(tail -n 1 "$work/out/trace")" = '{"ev":"exit","status":0}' ] || fail "the trace does not end with exit 0"
    # After the answer 7: the report's key wait, then the main menu's prompt again.
    grep -A 2 '^{"ev":"line","hex":"37"' "$work/out/trace" | sed -n 2p | grep -q '^{"ev":"wait_key"' ||
        fail "no key wait for the report after the save"
    grep -A 2 '^{"ev":"line","hex":"37"' "$work/out/trace" | sed -n 3p | grep -q '^{"ev":"read_line","col":25,"row":22' ||
        fail "the main menu does not come back after the report"
    cmp "$work/old.sav" "$work/disk/quadh.sav" || fail "the previous quadh.sav was changed"
    leftovers=$(ls -A "$work/disk" | grep -v -x -e pl.dat -e game.dat -e quadh.sav -e filler)
    [ -z "$leftovers" ] || fail "left in the folder: $leftovers"
    echo "ok ($case): '$fault' reported, the game went on, the previous save kept"
}

# Once the disk takes files again, the game saves: the file is the one a writable folder got.
play_and_check_saved() {
    limit=unlimited
    play
    [ "$status" -eq 0 ] || fail "the save after the fault: exit status $status: $(cat "$work/out/errors")"
    cmp "$work/control/quadh.sav" "$work/disk/quadh.sav" || fail "the later save is not the game's save"
    echo "ok ($case): the save made once the disk could take it is whole"
}

as=""
limit=unlimited
case $case in
trace_full_disk)
    refusal=$(mount -t tmpfs -o size=64k tmpfs "$work/disk" 2>&1) || skip "mounting a tmpfs is refused here: $refusal"
    fill_folder
    dd if=/dev/zero of="$work/disk/filler" bs=4096 2>/dev/null
    # One page left: the trace's first lines go there, the rest does not.
    truncate -s -4096 "$work/disk/filler"
    # A game that saves nothing: a dozen answers at the main menu make some 9 KB of trace.
    printf '%s\n' 'Space Space Space Space' '"1" Enter "1" Enter Space' '"9" Enter "9" Enter "9" Enter "9" Enter' \
        '"9" Enter "9" Enter "9" Enter "9" Enter "9" Enter "9" Enter "9" Enter "9" Enter' '"8" Enter "3" Enter Space' \
        >"$work/trace.keys"
    (cd "$work/disk" && "$quadh" --headless --keys "$work/trace.keys" --trace "$work/disk/trace" \
        >/dev/null 2>"$work/out/errors")
    status=$?
    [ "$status" -eq 2 ] || fail "exit status $status, not 2: $(cat "$work/out/errors")"
    [ "$(cat "$work/out/errors")" = "quadh: $work/disk/trace: the trace cannot be written: No space left on device" ] ||
        fail "not the message of a full disk: $(cat "$work/out/errors")"
    [ -e "$work/disk/trace" ] && fail "a cut-off trace was left"
    cmp "$work/old.sav" "$work/disk/quadh.sav" || fail "the previous quadh.sav was changed"
    echo "ok ($case): the run stopped with status 2 and named the trace file"
    ;;
full_disk | read_only)
    refusal=$(mount -t tmpfs -o size=64k tmpfs "$work/disk" 2>&1) || skip "mounting a tmpfs is refused here: $refusal"
    fill_folder
    if [ "$case" = full_disk ]; then
        dd if=/dev/zero of="$work/disk/filler" bs=4096 2>/dev/null
        play_and_check "No space left on device"
        rm "$work/disk/filler"
    else
        mount -o remount,ro "$work/disk" || skip "remounting the tmpfs read-only is refused here"
        play_and_check "Read-only file system"
        mount -o remount,rw "$work/disk" || fail "the tmpfs cannot be made writable again"
    fi
    play_and_check_saved
    ;;
not_writable)
    fill_folder
    chmod 444 "$work/disk"/*
    chmod 555 "$work/disk"
    if [ "$(id -u)" -eq 0 ]; then
        command -v setpriv >/dev/null || skip "setpriv is not installed: root would ignore the mode bits"
        as="setpriv --reuid=nobody --regid=nogroup --clear-groups --"
        $as true 2>"$work/out/mount-errors" || skip "setpriv cannot run as nobody: $(cat "$work/out/mount-errors")"
        # The checkout may lie where nobody cannot enter (a home of mode 0700): nobody
        # runs a copy of the program in the test's own folder, which it may enter.
        cp "$quadh" "$work/quadh" && chmod 755 "$work/quadh" || fail "cannot copy the program for nobody"
        quadh=$work/quadh
        echo "not_writable: the game runs as nobody from a copy of the program in $work"
    fi
    play_and_check "Permission denied"
    chmod 755 "$work/disk"
    chmod 644 "$work/disk"/*
    as=""
    play_and_check_saved
    ;;
write_fails)
    fill_folder
    limit=1
    play_and_check "File too large"
    play_and_check_saved
    ;;
*)
    echo "save_faults.sh: no case $case" >&2
    exit 2
    ;;
esac
