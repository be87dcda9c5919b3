#!/bin/sh
# Runs one scripted game in a fresh folder and compares what it leaves with what is
# expected. A scenario is a set of files sharing one name:
#
#   NAME.keys     the key script (required)
#   NAME.jsonl    the expected trace, compared byte for byte
#   NAME.status   the expected exit status
#   NAME.sav      the expected quadh.sav after the run (optional)
#   NAME.err      the expected standard error (optional; the fault reports)
#   NAME.in.sav   a quadh.sav placed in the folder before the run (optional)
#   NAME.setup    shell commands run in the folder before the run (optional), for
#                 example to remove or spoil a data file; --setup FILE runs FILE instead
#   NAME.check    shell commands run in the folder after the run (optional); the
#                 scenario fails unless they succeed, e.g. to see what is left there
#
# The folder holds pl.dat and game.dat from DATA_DIR.
#
# Usage: run_scenario.sh [--update] [--compare TOOL] [--setup FILE] QUADH SCENARIO DATA_DIR
#   SCENARIO   the scenario's path without extension, e.g. tests/scenarios/save-and-resume
#   --update   write NAME.jsonl, NAME.status, and NAME.sav or NAME.err where the run made
#              them, from this run, instead of comparing. Run it for the one scenario that
#              you are writing, and read the new trace through against the game's rules
#              before committing it: it records whatever the game does, faults included.
#              For example, from the top folder after a build in build-test/:
#                sh tests/scenarios/run_scenario.sh --update build-test/quadh \
#                    tests/scenarios/save-and-resume tests/fixtures
#   --compare  when the trace differs byte for byte, TOOL EXPECTED ACTUAL decides
#              (exit 0: equal), e.g. a comparison of the events as JSON values.
#   --setup    the setup to run in place of NAME.setup (another system's variant)
set -u

update=0
compare=
setup=
while [ $# -gt 0 ]; do
    case $1 in
    --update) update=1; shift ;;
    --compare) compare=$2; shift 2 ;;
    --setup) setup=$2; shift 2 ;;
    --) shift; break ;;
    -*) echo "run_scenario.sh: unknown option $1" >&2; exit 2 ;;
    *) break ;;
    esac
done
if [ $# -ne 3 ]; then
    echo "usage: run_scenario.sh [--update] [--compare TOOL] [--setup FILE] QUADH SCENARIO DATA_DIR" >&2
    exit 2
fi

absolute() { (cd "$(dirname "$1")" && printf '%s/%s\n' "$(pwd)" "$(basename "$1")"); }
quadh=$(absolute "$1")
scenario=$(absolute "$2")
data=$(cd "$3" && pwd)
name=$(basename "$scenario")

if [ ! -f "$scenario.keys" ]; then
    echo "$name: no key script $scenario.keys" >&2
    exit 2
fi

work=$(mktemp -d -t quadh-scenario.XXXXXX) || exit 2
trap 'rm -rf "$work"' EXIT INT TERM
cp "$data/pl.dat" "$data/game.dat" "$work/"
if [ -f "$scenario.in.sav" ]; then cp "$scenario.in.sav" "$work/quadh.sav"; fi
[ -n "$setup" ] || setup=$scenario.setup
if [ -f "$setup" ]; then
    setup=$(absolute "$setup")
    (cd "$work" && . "$setup") || { echo "$name: the setup failed" >&2; exit 1; }
fi

(cd "$work" && exec "$quadh" --headless --keys "$scenario.keys" --trace trace.jsonl 2>stderr.txt)
status=$?

# A fault names the folder it happened in, here the scenario's own: written FOLDER, as the
# program names it on Linux and under wine (Z: is wine's drive for /, with backslashes).
folder=$(cd "$work" && pwd -P)
windows_folder="Z:$(printf '%s' "$folder" | sed 's|/|\\\\|g')"
shown_folders() { sed -e "s|$folder|FOLDER|g" -e "s|$windows_folder|FOLDER|g"; }

if [ $update -eq 1 ]; then
    cp "$work/trace.jsonl" "$scenario.jsonl"
    echo "$status" >"$scenario.status"
    if [ -f "$work/quadh.sav" ] && ! cmp -s "$work/quadh.sav" "$scenario.in.sav" 2>/dev/null; then
        cp "$work/quadh.sav" "$scenario.sav"
    fi
    if [ -s "$work/stderr.txt" ]; then shown_folders <"$work/stderr.txt" >"$scenario.err"; fi
    echo "$name: updated (exit status $status); read the new trace through before committing it"
    exit 0
fi

failed=0
fail() {
    echo "$name: $1" >&2
    failed=1
}
# Where two files first differ, as the lines around it.
show_difference() {
    diff "$1" "$2" | head -n 12 >&2
}

expected_status=$(cat "$scenario.status" 2>/dev/null) || expected_status=missing
if [ "$status" != "$expected_status" ]; then
    fail "exit status $status, expected $expected_status"
    if [ -s "$work/stderr.txt" ]; then head -n 20 "$work/stderr.txt" >&2; fi
fi

if [ ! -f "$scenario.jsonl" ]; then
    fail "no expected trace $scenario.jsonl"
elif [ ! -f "$work/trace.jsonl" ]; then
    fail "the run left no trace"
elif ! cmp -s "$scenario.jsonl" "$work/trace.jsonl"; then
    if [ -n "$compare" ] && "$compare" "$scenario.jsonl" "$work/trace.jsonl"; then
        :
    else
        fail "the trace differs from $name.jsonl (expected <, got >):"
        show_difference "$scenario.jsonl" "$work/trace.jsonl"
    fi
fi

if [ -f "$scenario.sav" ]; then
    if [ ! -f "$work/quadh.sav" ]; then
        fail "the run left no quadh.sav"
    elif ! cmp -s "$scenario.sav" "$work/quadh.sav"; then
        fail "quadh.sav differs from $name.sav (expected <, got >):"
        show_difference "$scenario.sav" "$work/quadh.sav"
    fi
fi

if [ $update -eq 0 ] && [ -f "$scenario.check" ]; then
    (cd "$work" && . "$scenario.check") || fail "the check after the run failed ($name.check)"
fi

shown_folders <"$work/stderr.txt" >"$work/stderr.shown"
if [ -f "$scenario.err" ] && ! cmp -s "$scenario.err" "$work/stderr.shown"; then
    fail "standard error differs from $name.err (expected <, got >):"
    show_difference "$scenario.err" "$work/stderr.shown"
fi

exit $failed
