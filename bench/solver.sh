#!/usr/bin/env bash
# Runs the solver headless on the largest model its 32767-entry profile store admits and
# prints wall and CPU time per phase. The model: a tower of 50 levels of 4 nodes (200 nodes,
# numbered level by level), fixed at the base level; 196 columns join each node to the one
# above it and 4 beams close the top level (200 members), so every column reaches 4 nodes
# down and the profile is about 32000 entries. 50 load cases, each with a node load on every
# free node, wind on every column, a vertical load and temperature on the top beams (404
# records a case, a 390 KB file), and 10 combinations of 5 terms.
#
# With --busy it then times the large file's process on a busy machine, one busy loop per
# processor: first with the loops started by this script (the same session, so the kernel
# weighs each loop as a program of its own), then with the loops in a session of their own
# (weighed as one program, as another terminal's jobs are); /bin/true is timed beside it.
set -euo pipefail
busy=0
[ "${1:-}" = --busy ] && busy=1
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j4 --target solver_bench >/dev/null
bench=$(cd "$build/bench" && pwd)/solver_bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp data/FORM.dat "$work/"
korvex=$(cd "$build/solver" && pwd)/korvex
cmake --build "$build" -j4 --target korvex >/dev/null
# tower LEVELS CASES COMBINATIONS > FILE
tower() {
awk -v levels="$1" -v ncase="$2" -v ncomb="$3" 'BEGIN {
  n = 4 * levels; nmem = n
  printf "%-30s\r\n", "BENCH TOWER"
  printf "%d,1,2,%d,0,0\r\n", n, nmem
  for (l = 0; l < levels; l++)
    for (j = 0; j < 4; j++) {
      x = (j == 1 || j == 2) ? 6 : 0; z = (j >= 2) ? 6 : 0
      printf "%d,%d,%s,%d,%s,0\r\n", 4 * l + j + 1, x, 3.5 * l, z, l == 0 ? "111111" : "0"
    }
  printf "1,2.05E+08,7.9E+07,.000012\r\n"
  printf "1,.04,.02,.02,.0002,.000133,.000133\r\n"
  printf "2,.02,.01,.01,.0001,.0000667,.0002\r\n"
  for (m = 1; m <= n - 4; m++) printf "%d,%d,%d,1,1,0,0\r\n", m, m, m + 4
  for (j = 0; j < 4; j++) printf "%d,%d,%d,1,2,0,0\r\n", n - 3 + j, n - 3 + j, n - 3 + (j + 1) % 4
  printf "%d,%d,0\r\n", ncase, ncomb
  # Every case holds a record per free node and per member, so the input is large too.
  for (c = 1; c <= ncase; c++) {
    printf "%-25s\r\n", "CASE " c
    printf "%d,0,%d,4,0\r\n", n - 4, n
    for (i = 5; i <= n; i++) printf "%d,0,%s,-1,%s,0,0,0\r\n", i, c / 10, (i % 7) / 4
    for (m = 1; m <= n - 4; m++) printf "%d,0,17,%s,0\r\n", m, c / 20
    for (m = n - 3; m <= n; m++) printf "%d,0,18,-2.5,0\r\n", m
    for (m = n - 3; m <= n; m++) printf "%d,0,%d\r\n", m, c
  }
  for (k = 1; k <= ncomb; k++) {
    printf "%-25s\r\n", "COMBINATION " k
    printf "5\r\n"
    for (t = 0; t < 5; t++) printf "%d,%s\r\n", (5 * (k - 1) + t) % ncase + 1, 1 + t / 4
  }
}'
}
tower 50 50 10 > "$work/BENCH.CDT"
tower 25 1 0 > "$work/SMALL.CDT"
# The phases: of 5 runs, each in a fresh directory, the one with the least total.
phases() {
  local best= best_total=
  for i in 1 2 3 4 5; do
    local d
    d=$(mktemp -d "$work/phases.XXXXXX")
    cp "$work/FORM.dat" "$work/$1.CDT" "$d/"
    local out total
    out=$(cd "$d" && "$bench" "$1.CDT")
    total=$(awk '$1 == "total" { print $2 }' <<< "$out")
    if [ -z "$best" ] || awk -v a="$total" -v b="$best_total" 'BEGIN { exit !(a < b) }'; then
      best=$out best_total=$total
    fi
    rm -rf "$d"
  done
  printf '%s\n' "$best"
}
phases BENCH
echo
phases SMALL
# The whole program as a user starts it (headless front end, file chosen with Return),
# timed from outside by process_time: each run in a fresh directory holding only the form
# file and the model, as on a first solve.
cmake --build "$build" -j4 --target process_time >/dev/null
timer=$(cd "$build/bench" && pwd)/process_time
for model in BENCH SMALL; do
  mkdir -p "$work/$model"
  cp "$work/FORM.dat" "$work/$model.CDT" "$work/$model/"
  printf 'korvex process on %s.CDT: ' "$model"
  KVX_FRONTEND=headless KVX_KEYS='{RET}' "$timer" 21 "$work/$model" "$korvex"
done
[ "$busy" = 1 ] || exit 0
# busy_times LABEL: the large file's process and /bin/true, 41 runs each.
busy_times() {
  printf '%s: korvex ' "$1"
  KVX_FRONTEND=headless KVX_KEYS='{RET}' "$timer" 41 "$work/BENCH" "$korvex"
  printf '%s: /bin/true ' "$1"
  "$timer" 41 "$work/BENCH" /bin/true
}
loops=()
stop_loops() {
  [ "${#loops[@]}" = 0 ] || kill -- "${loops[@]}" 2>/dev/null || true
  wait 2>/dev/null || true
  loops=()
}
trap 'stop_loops; rm -rf "$work"' EXIT
echo
busy_times quiet
for _ in $(seq "$(nproc)"); do
  (exec yes >/dev/null) &
  loops+=($!)
done
sleep 1
busy_times 'busy, loops in this session'
stop_loops
# setsid runs the loops' shell as the leader of a session and process group of its own,
# which it names in a file.
setsid bash -c 'echo $$ > "$1"; for _ in $(seq "$(nproc)"); do (exec yes >/dev/null) & done; wait' \
  - "$work/loops.pid" &
sleep 1
loops=("-$(cat "$work/loops.pid")")
busy_times 'busy, loops in a session of their own'
stop_loops
