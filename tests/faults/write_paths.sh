#!/bin/sh
# The files the program writes besides the save, onto a disk that refuses them:
#   write_paths.sh CASE QUADH DATA
# CASE is WHAT_LIMIT, WHAT one of
#   shot      a shot:NAME of the scripted run, over an older NAME.png: status 2 at once, the
#             message naming the file with its folder, the old picture byte for byte, no
#             temporary left
#   record    the window's --record FILE, appended to an older recording: the fault is
#             reported once, what the file held is kept, the game plays on (it is ended
#             here by a signal, as nobody plays it)
#   trace     --trace - into a pipe whose reader has gone: status 2 and a message
# and LIMIT one of full_disk (a small tmpfs, filled up; skipped where no mount is allowed),
# size_limit (ulimit -f: the program takes SIGXFSZ as a failed write) or pipe (trace only).
set -u
inside=0
if [ "${1:-}" = --in-namespace ]; then
    inside=1
    shift
fi
case=$1
quadh=$(cd "$(dirname "$2")" && printf '%s/%s\n' "$(pwd)" "$(basename "$2")")
data=$(cd "$3" && pwd)
what=${case%%_*}
limit=${case#*_}

fail() { echo "FAILED ($case): $*" >&2; exit 1; }
skip() { echo "skipped ($case): $*"; exit 77; }

if [ "$inside" -eq 0 ] && [ "$limit" = full_disk ]; then
    command -v unshare >/dev/null || skip "no mount: unshare is not installed"
    refusal=$(unshare --mount --propagation private true 2>&1) || skip "no mount: $refusal"
    exec unshare --mount --propagation private sh "$0" --in-namespace "$@"
fi

work=$(mktemp -d -t quadh-write-paths.XXXXXX) || exit 2
work=$(cd "$work" && pwd -P)
cleanup() {
    [ -n "${player:-}" ] && kill "$player" 2>/dev/null && wait "$player"
    [ "$inside" -eq 1 ] && umount "$work/disk" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
mkdir "$work/game" "$work/disk"
cp "$data/pl.dat" "$data/game.dat" "$work/game/"
if [ "$limit" = full_disk ]; then
    refusal=$(mount -t tmpfs -o size=64k tmpfs "$work/disk" 2>&1) || skip "no mount: $refusal"
fi
# The older file the write must leave as it is.
old_file() { printf '%s\n' "# the older file, kept byte for byte" >"$1"; cp "$1" "$work/old"; }
fill_disk() { [ "$limit" = full_disk ] && dd if=/dev/zero of="$work/disk/filler" bs=4096 2>/dev/null; }
size=unlimited
[ "$limit" = size_limit ] && size=1 # 1 KiB: a screen's PNG and a recording's header do not fit after the old file
leftovers() { ls -A "$1" | grep -v -x -e filler -e "$2"; }

case $what in
shot)
    mkdir "$work/disk/shots"
    old_file "$work/disk/shots/one.png"
    fill_disk
    echo 'Space shot:one Space Space Space "8" Enter "3" Enter Space' >"$work/shot.keys"
    (cd "$work/game" && ulimit -f $size && "$quadh" --headless --keys "$work/shot.keys" --shots "$work/disk/shots" \
        >/dev/null 2>"$work/errors")
    status=$?
    [ "$status" -eq 2 ] || fail "exit status $status, not 2: $(cat "$work/errors")"
    fault="No space left on device"
    [ "$limit" = size_limit ] && fault="File too large"
    [ "$(cat "$work/errors")" = "quadh: shot:one: cannot write $work/disk/shots/one.png: $fault" ] ||
        fail "not the message of the fault: $(cat "$work/errors")"
    cmp -s "$work/old" "$work/disk/shots/one.png" || fail "the older one.png was changed"
    left=$(leftovers "$work/disk/shots" one.png)
    [ -z "$left" ] || fail "left beside the picture: $left"
    echo "ok ($case): status 2, '$fault' named with the file's folder, the older picture kept, nothing partial left"
    ;;
record)
    command -v timeout >/dev/null || skip "timeout is not installed"
    # A recording of one whole page: on the full disk the next byte needs a page more, and
    # it is past the size limit.
    { echo "# the older recording, kept byte for byte"; head -c 4053 /dev/zero | tr '\0' '#'; echo; } \
        >"$work/disk/keys.rec"
    cp "$work/disk/keys.rec" "$work/old"
    fill_disk
    # No one plays: SDL's dummy video driver opens a window that no desktop shows.
    (cd "$work/game" && ulimit -f $size && exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        "$quadh" --record "$work/disk/keys.rec" >/dev/null 2>"$work/errors") &
    player=$!
    waited=0
    until grep -q "recording cannot be written" "$work/errors" 2>/dev/null; do
        kill -0 "$player" 2>/dev/null || fail "the game ended: $(cat "$work/errors")"
        [ "$waited" -lt 300 ] || fail "no report of the recording's fault in 30 s: $(cat "$work/errors")"
        sleep 0.1
        waited=$((waited + 1))
    done
    kill -0 "$player" 2>/dev/null || fail "the game did not play on: $(cat "$work/errors")"
    kill "$player"
    wait "$player" 2>/dev/null
    player=""
    fault="No space left on device"
    [ "$limit" = size_limit ] && fault="File too large"
    [ "$(grep -c "recording" "$work/errors")" -eq 1 ] || fail "not reported once: $(cat "$work/errors")"
    grep -q "quadh: $work/disk/keys.rec: the recording cannot be written, it stops here: $fault" "$work/errors" ||
        fail "not the message of the fault: $(cat "$work/errors")"
    head -c "$(wc -c <"$work/old")" "$work/disk/keys.rec" | cmp -s - "$work/old" ||
        fail "what the recording held was not kept"
    echo "ok ($case): '$fault' reported once with the file's folder, the game played on, the recording kept"
    ;;
trace)
    # The reader reads nothing and is gone before the game starts.
    echo 'Space Space Space Space "8" Enter "3" Enter Space' >"$work/trace.keys"
    (cd "$work/game" && {
        until [ -e "$work/gone" ]; do sleep 0.05; done
        "$quadh" --headless --keys "$work/trace.keys" --trace - 2>"$work/errors"
        echo $? >"$work/status"
    } | { exec <&-; touch "$work/gone"; })
    status=$(cat "$work/status")
    [ "$status" -eq 2 ] || fail "exit status $status, not 2: $(cat "$work/errors")"
    [ "$(cat "$work/errors")" = "quadh: standard output: the trace cannot be written: Broken pipe" ] ||
        fail "not the message of a reader gone: $(cat "$work/errors")"
    echo "ok ($case): status 2 and the message, no death by SIGPIPE"
    ;;
*)
    echo "write_paths.sh: no case $case" >&2
    exit 2
    ;;
esac
