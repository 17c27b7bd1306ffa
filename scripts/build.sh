#!/usr/bin/env bash
# Builds into build/ (or build-san/ with "san": AddressSanitizer + UBSan; or build-tsan/ with
# "tsan": ThreadSanitizer, the programs and the tests of the solver and the reordering): every
# target of the kind, or only the targets named after it (scripts/build.sh plain korvex).
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-plain}
shift || true
targets=()
for t in "$@"; do targets+=(--target "$t"); done
jobs=${KVX_JOBS:-$(nproc)}
if [ "$kind" = san ]; then
    cmake -S . -B build-san -DCMAKE_BUILD_TYPE=Debug -DKVX_SANITIZE=ON >/dev/null
    cmake --build build-san -j "$jobs" "${targets[@]}"
elif [ "$kind" = tsan ]; then
    cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVX_TSAN=ON >/dev/null
    [ ${#targets[@]} -gt 0 ] || targets=(--target kvx_tsan_tests)
    cmake --build build-tsan -j "$jobs" "${targets[@]}"
else
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j "$jobs" "${targets[@]}"
fi
