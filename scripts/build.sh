#!/usr/bin/env bash
# Builds into build/ (or build-san/ with "san": AddressSanitizer + UBSan; or build-tsan/ with
# "tsan": ThreadSanitizer, the programs and the tests of the solver and the reordering).
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-plain}
jobs=$(nproc)
if [ "$kind" = san ]; then
    cmake -S . -B build-san -DCMAKE_BUILD_TYPE=Debug -DKVX_SANITIZE=ON >/dev/null
    cmake --build build-san -j "$jobs"
elif [ "$kind" = tsan ]; then
    cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVX_TSAN=ON >/dev/null
    cmake --build build-tsan -j "$jobs" --target kvx_tsan_tests
else
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j "$jobs"
fi
