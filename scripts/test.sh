#!/usr/bin/env bash
# Sets up, builds and runs every test: once plain, once under ASan + UBSan; the tests of the
# programs with helper threads once more under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=${KVX_JOBS:-$(nproc)}
bash scripts/build.sh plain
(cd build && ctest --output-on-failure -j "$jobs")
bash scripts/build.sh san
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-san && ctest --output-on-failure -j "$jobs")
bash scripts/build.sh tsan
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
(cd build-tsan && ctest --output-on-failure -j "$jobs")
