#!/bin/sh
# A key script too large for the memory the run may use is refused with status 2 and a
# message, never an abort: memory_limit.sh QUADH DATA
# (The release build only: under AddressSanitizer no address-space limit can be set.)
set -u
quadh=$(cd "$(dirname "$1")" && printf '%s/%s\n' "$(pwd)" "$(basename "$1")")
data=$2
work=$(mktemp -d -t quadh-memory-limit.XXXXXX) || exit 2
trap 'rm -rf "$work"' EXIT INT TERM
cp "$data/pl.dat" "$data/game.dat" "$work/"
cd "$work" || exit 2

# 60 MiB of steps (under the 64 MiB cap on a script's size), held as 4 bytes a step with
# its text, in an address space that cannot hold them.
awk 'BEGIN { for (i = 0; i < 20000000; ++i) printf "Up\n" }' >keys
status=$( (ulimit -v 150000 && exec "$quadh" --headless --keys keys --trace trace.jsonl) >out.txt 2>err.txt; echo $?)
if [ "$status" != 2 ]; then
    echo "FAILED: a script too large for the memory limit: status $status, expected 2" >&2
    cat err.txt >&2
    exit 1
fi
grep -q 'keys: too large for the memory this run may use' err.txt ||
    { echo "FAILED: the message does not say why:" >&2; cat err.txt >&2; exit 1; }
[ ! -e trace.jsonl ] || { echo "FAILED: a trace was left for a run that never started" >&2; exit 1; }
echo "passed: a key script too large for the memory limit is status 2 with its message"
