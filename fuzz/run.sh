#!/usr/bin/env bash
# Builds and runs every fuzz target on its corpus; fails on a crash, a hang, a sanitizer
# report or a failing regression input.
#
#   fuzz/run.sh SECONDS          each target for SECONDS (CI: 25)
#   fuzz/run.sh --runs N         each target for N executions (the whole-analysis targets
#                                for N / 10), e.g. --runs 1000000 for a long run
#   ... TARGET...                only these targets (names without "_fuzz")
#
# FUZZ_JOBS targets run at once (default 4). The working corpus grows in build-fuzz/corpus/,
# logs go to build-fuzz/logs/, crash inputs to build-fuzz/artifacts/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${KVX_FUZZ_BUILD:-$root/build-fuzz}
jobs=${FUZZ_JOBS:-4}

mode=time
limit=${1:-25}
if [ "${1:-}" = "--runs" ]; then
    mode=runs
    limit=${2:?--runs N}
    shift
fi
[ $# -gt 0 ] && shift
only=("$@")

bash "$root/fuzz/build.sh"

# Whole-analysis targets: one execution is a whole solver run.
whole="solver_cdt solver_rnm solver_loads solver_model"

# Seeds beside the target's own: the project's fixtures that the reader reads.
seeds_for() {
    local models="$root/tests/model/fixtures $root/tests/reorder/fixtures/frame.kmd
        $root/tests/reorder/fixtures/frame.cdt.expected $root/data/samples"
    case $1 in
    value_stream | model_file | reorder | solver_cdt) echo "$models $root/data/FORM.dat" ;;
    editor_io) echo "$models $root/tests/editor/fixtures/loads.kmd" ;;
    form_file) echo "$root/data/FORM.dat" ;;
    solver_rnm) echo "$root/tests/reorder/fixtures/frame.rnm.expected" ;;
    esac
}

run_one() {
    local t=$1 bin="$out/obj/${1}_fuzz" corpus="$out/corpus/$1" log="$out/logs/$1.log"
    local opts=(-max_len=8192 -timeout=20 -rss_limit_mb=2048 -print_final_stats=1
        "-artifact_prefix=$out/artifacts/$t-")
    if [ "$mode" = time ]; then
        opts+=("-max_total_time=$limit")
    else
        local n=$limit
        case " $whole " in *" $t "*) n=$((limit / 10)) ;; esac
        opts+=("-runs=$n")
    fi
    mkdir -p "$corpus" "$out/seeds/$t"
    # libFuzzer takes directories: the fixtures are copied into one.
    local f
    for f in $(seeds_for "$t"); do
        if [ -d "$f" ]; then cp "$f"/* "$out/seeds/$t/"; else cp "$f" "$out/seeds/$t/"; fi
    done
    local dirs=("$corpus" "$out/seeds/$t")
    [ -d "$root/fuzz/seeds/$t" ] && dirs+=("$root/fuzz/seeds/$t")
    [ -d "$root/fuzz/regressions/$t" ] && dirs+=("$root/fuzz/regressions/$t")
    if "$bin" "${opts[@]}" "${dirs[@]}" >"$log" 2>&1; then
        local stats
        stats=$(grep -E '^#[0-9]+.*(cov|DONE)' "$log" | tail -1)
        echo "ok   $t: $(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}') runs; $stats"
    else
        echo "FAIL $t (log $log):"
        grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$log" | head -5
        return 1
    fi
}

mkdir -p "$out/logs" "$out/artifacts" "$out/corpus"
targets=()
if [ ${#only[@]} -gt 0 ]; then
    targets=("${only[@]}")
else
    for f in "$root"/fuzz/*_fuzz.cpp; do
        n=$(basename "$f" .cpp)
        targets+=("${n%_fuzz}")
    done
fi

# The regression inputs first, each once: a fixed crash must stay fixed.
for t in "${targets[@]}"; do
    if [ -d "$root/fuzz/regressions/$t" ] && ls "$root/fuzz/regressions/$t"/* >/dev/null 2>&1; then
        if ! "$out/obj/${t}_fuzz" "$root/fuzz/regressions/$t"/* >"$out/logs/$t.regressions.log" 2>&1; then
            echo "FAIL $t: a regression input crashes (log $out/logs/$t.regressions.log)"
            exit 1
        fi
    fi
done

for t in "${targets[@]}"; do
    rm -f "$out/logs/$t.result"
done
for t in "${targets[@]}"; do
    (run_one "$t" >"$out/logs/$t.result" 2>&1 || true; cat "$out/logs/$t.result") &
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        sleep 1
    done
done
wait
status=0
for t in "${targets[@]}"; do
    grep -q '^ok ' "$out/logs/$t.result" 2>/dev/null || status=1
done
if [ $status -ne 0 ]; then
    echo "fuzzing found a failure" >&2
    exit 1
fi
echo "fuzzing: every target ran clean"
