#!/usr/bin/env bash
# Reorders a generated model of 200 nodes and 200 members (a ring whose node numbers are
# scattered, so that the walk runs through about 100 levels) and reports the CPU time.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j4 --target reorder_bench >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk 'BEGIN {
  n = 200; printf "BENCH RING\r\n%d,1,1,%d,0,0\r\n", n, n
  for (i = 1; i <= n; i++) printf "%d,%d,0,0,0,0\r\n", i, i
  printf "1,2.1E+07,8100000,.000012\r\n1,.01,.005,.005,1.5E-07,8.333333E-06,8.333333E-06\r\n"
  # node i of the ring is user node (i * 77) mod n + 1
  for (i = 0; i < n; i++) {
    a = (i * 77) % n + 1; b = ((i + 1) % n * 77) % n + 1
    printf "%d,%d,%d,1,1,0,0\r\n", i + 1, a, b
  }
  printf "1,0,0\r\nLOAD\r\n1,0,0,0,0\r\n1,200,0,-10,0,0,0,0\r\n"
}' > "$work/BENCH.KMD"
"$build/bench/reorder_bench" "$work/BENCH.KMD"
