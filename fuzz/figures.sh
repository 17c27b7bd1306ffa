#!/usr/bin/env bash
# Prints a Markdown table of the figures of fuzz logs: executions, speed, and the coverage
# (cov: edges, ft: features) libFuzzer reports at the end.
#   fuzz/figures.sh LOG...
set -euo pipefail
echo "| target | executions | exec/s | cov | ft | corpus |"
echo "|--------|-----------:|-------:|----:|---:|-------:|"
for log in "$@"; do
    t=$(basename "$log" .log)
    runs=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}')
    speed=$(grep -E '^stat::average_exec_per_sec' "$log" | awk '{print $2}')
    last=$(grep -E '^#[0-9]+.*DONE' "$log" | tail -1)
    cov=$(sed -E 's/.*cov: ([0-9]+).*/\1/' <<<"$last")
    ft=$(sed -E 's/.*ft: ([0-9]+).*/\1/' <<<"$last")
    corp=$(sed -E 's/.*corp: ([0-9]+)\/.*/\1/' <<<"$last")
    echo "| $t | $runs | $speed | $cov | $ft | $corp |"
done
