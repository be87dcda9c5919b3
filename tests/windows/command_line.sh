#!/bin/sh
# quadh.exe's command line and standard streams under wine: a key script and a trace named
# in Korean (the line is read as UTF-16; the C runtime's narrow argv would make them "??"),
# a key script on standard input with the trace on standard output, byte for byte as on
# Linux (text mode would write CR LF), and a file fault in a Korean folder, which names that
# folder in UTF-8 (the narrow current folder would come in the ANSI code page).
# Usage: command_line.sh QUADH_WINE SCENARIO DATA_DIR
set -u
quadh=$1 scenario=$2 data=$3
# wine hands the arguments to the program in the locale's encoding.
export LC_ALL=C.UTF-8
work=$(mktemp -d -t quadh-windows.XXXXXX) || exit 2
trap 'rm -rf "$work"' EXIT INT TERM
cp "$data/pl.dat" "$data/game.dat" "$scenario.keys" "$work/"
cd "$work" || exit 2
mkdir "저장 폴더"
cp "$(basename "$scenario").keys" "저장 폴더/키 입력.keys"
failed=0

"$quadh" --headless --keys "저장 폴더/키 입력.keys" --trace "저장 폴더/기록.jsonl" 2>stderr.txt
status=$?
[ "$status" = "$(cat "$scenario.status")" ] || { echo "Korean paths: exit status $status" >&2; cat stderr.txt >&2; failed=1; }
cmp "저장 폴더/기록.jsonl" "$scenario.jsonl" || { echo "Korean paths: the trace differs" >&2; failed=1; }
rm -f quadh.sav

"$quadh" --headless --keys - --trace - <"$(basename "$scenario").keys" >standard-output.jsonl 2>stderr.txt
status=$?
[ "$status" = "$(cat "$scenario.status")" ] || { echo "standard streams: exit status $status" >&2; cat stderr.txt >&2; failed=1; }
cmp standard-output.jsonl "$scenario.jsonl" || { echo "standard streams: the trace differs" >&2; failed=1; }

printf 'Space Space Space Space\n' >"저장 폴더/fault.keys"
(cd "저장 폴더" && "$quadh" --headless --keys fault.keys 2>../stderr.txt)
status=$?
[ "$status" = 1 ] || { echo "a file fault: exit status $status, expected 1" >&2; cat stderr.txt >&2; failed=1; }
grep -q '(in .*\\저장 폴더)$' stderr.txt || { echo "a file fault does not name its Korean folder:" >&2; cat stderr.txt >&2; failed=1; }
exit $failed
