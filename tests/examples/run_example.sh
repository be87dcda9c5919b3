#!/bin/sh
# Plays one shared example; reports it skipped (status 77) when the examples folder is
# not there.
# Usage: run_example.sh EXAMPLES_DIR NAME QUADH TRACE_COMPARE RUN_SCENARIO
set -u
examples=$1 name=$2 quadh=$3 compare=$4 run_scenario=$5
if [ ! -f "$examples/$name.keys" ]; then
    echo "skipped: no shared example $name.keys in $examples (set QUADH_SHARED_DIR to the shared folder)"
    exit 77
fi
exec sh "$run_scenario" --compare "$compare" "$quadh" "$examples/$name" "$examples"
