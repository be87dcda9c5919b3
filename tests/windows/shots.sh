#!/bin/sh
# The screens' key scripts played by quadh.exe with shots; every shot a script names must
# be taken and equal its golden beside the script, pixel for pixel by colour.
# Usage: shots.sh QUADH_WINE SHOT_COMPARE_WINE SCREENS_DIR DATA_DIR
set -u
quadh=$1 compare=$2 screens=$3 data=$4
work=$(mktemp -d -t quadh-windows-shots.XXXXXX) || exit 2
trap 'rm -rf "$work"' EXIT INT TERM
failed=0
for script in "$screens"/*.keys; do
    name=$(basename "$script" .keys)
    mkdir "$work/$name"
    cp "$data/pl.dat" "$data/game.dat" "$work/$name/"
    (cd "$work/$name" && "$quadh" --headless --keys "$script" --shots shots 2>stderr.txt) || {
        echo "$name: exit status $?" >&2
        cat "$work/$name/stderr.txt" >&2
        failed=1
        continue
    }
    for shot in $(grep -o 'shot:[A-Za-z0-9_-]*' "$script" | cut -d: -f2); do
        if [ ! -f "$work/$name/shots/$shot.png" ]; then
            echo "$name: no shot $shot" >&2
            failed=1
        elif ! "$compare" "$work/$name/shots/$shot.png" "$screens/$shot.png"; then
            failed=1
        fi
    done
done
exit $failed
