#!/bin/sh
# Files that the converter and the launcher replace, when the disk refuses them: the
# program says so with the system's words and the target's name, ends with status 1, and
# leaves the old file byte for byte as it was and nothing partial beside it. Once the disk
# takes files again, the same command replaces the file.
#
#   replace_faults.sh CASE DATCONV LAUNCHER SOURCE_DIR
#
#   datconv_full_disk    quadh-datconv's target lies on a tmpfs of 64 KiB, filled up
#   datconv_size_limit   quadh-datconv may write no file past 512 bytes (ulimit -f 1)
#   launcher_full_disk   the player folder, with pl.dat of an earlier version to replace,
#                        lies on the full tmpfs
#   launcher_size_limit  the launcher under the same limit
#
# Neither program is spared the limit's signal (SIGXFSZ): each ignores it itself, so the
# write fails instead of the signal ending it with its temporary file left. The mounts
# are made in a mount namespace of their own (unshare), so nothing is left mounted; where
# mounting is refused the test says so and is skipped (exit status 77).
set -u
inside=0
if [ "${1:-}" = --in-namespace ]; then
    inside=1
    shift
fi
absolute() { (cd "$(dirname "$1")" && printf '%s/%s\n' "$(pwd)" "$(basename "$1")"); }
case=$1
datconv=$(absolute "$2")
launcher=$(absolute "$3")
source=$(cd "$4" && pwd)

fail() { echo "FAILED ($case): $*" >&2; exit 1; }
skip() { echo "SKIPPED ($case): $*"; exit 77; }

if [ "$inside" -eq 0 ] && { [ "$case" = datconv_full_disk ] || [ "$case" = launcher_full_disk ]; }; then
    command -v unshare >/dev/null || skip "unshare is not installed"
    refusal=$(unshare --mount --propagation private true 2>&1) || skip "no mount namespace here: $refusal"
    exec unshare --mount --propagation private sh "$0" --in-namespace "$@"
fi

work=$(mktemp -d -t quadh-replace-fault.XXXXXX) || exit 2
cleanup() {
    [ "$inside" -eq 1 ] && umount "$work/disk" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
mkdir "$work/disk"
old="$source/tests/install/earlier-pl.dat"

case $case in
*_full_disk)
    refusal=$(mount -t tmpfs -o size=64k tmpfs "$work/disk" 2>&1) || skip "mounting a tmpfs is refused here: $refusal"
    expected="No space left on device"
    limit=unlimited
    ;;
*_size_limit)
    expected="File too large"
    limit=1
    ;;
*)
    echo "replace_faults.sh: no case $case" >&2
    exit 2
    ;;
esac

# The old file, where each program would replace it.
case $case in
datconv_*)
    target="$work/disk/pl.dat"
    cp "$old" "$target"
    ;;
launcher_*)
    mkdir "$work/disk/quadh"
    target="$work/disk/quadh/pl.dat"
    cp "$old" "$target"
    ;;
esac
if [ "$limit" = unlimited ]; then
    # Filled up to the last block: dd stops at the full disk.
    dd if=/dev/zero of="$work/disk/filler" bs=1k 2>/dev/null
fi

# run: the program once, as the case has it; sets status and leaves its messages in
# $work/errors.
run() {
    (
        ulimit -f "$limit"
        case $case in
        datconv_*) exec "$datconv" to-johab "$source/data/pl.txt" "$target" ;;
        launcher_*) exec env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$work/disk" "$launcher" --headless \
            --keys /dev/null ;;
        esac
    ) >/dev/null 2>"$work/errors"
    status=$?
}

run
[ "$status" -eq 1 ] || fail "exit status $status, expected 1: $(cat "$work/errors")"
grep -q "$target: $expected" "$work/errors" || fail "the message names no $target and no \"$expected\": $(cat "$work/errors")"
cmp -s "$target" "$old" || fail "the old $target was not kept byte for byte"
left=$(ls -A "$(dirname "$target")" | grep -v -x -e pl.dat -e filler -e quadh || true)
[ -z "$left" ] || fail "left beside the target: $left"

# The disk takes files again: the same command replaces the file.
rm -f "$work/disk/filler"
limit=unlimited
run
case $case in
datconv_*)
    [ "$status" -eq 0 ] || fail "once the disk took files, status $status: $(cat "$work/errors")"
    ;;
launcher_*)
    # The game starts, and finds the key script no file of its own.
    [ "$status" -eq 2 ] || fail "once the disk took files, status $status: $(cat "$work/errors")"
    ;;
esac
cmp -s "$target" "$source/data/pl.dat" || fail "once the disk took files, $target was not replaced"
echo "passed ($case): \"$expected\" told, the old file kept, nothing partial left; then replaced"
