#!/usr/bin/env bash
# Builds into build/ (or build-san/ with "san": AddressSanitizer + UBSan): every target, or
# only the targets named after the kind (scripts/build.sh plain korvex).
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
else
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j "$jobs" "${targets[@]}"
fi
