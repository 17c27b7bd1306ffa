#!/usr/bin/env bash
# Makes the README's screenshots docs/screenshots/*.png: the road from the model editor to
# the plotter once on the bundled sample model, every program headless (bench/screenshots_main.cpp).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j4 --target screenshots >/dev/null
"$build/bench/screenshots" data docs/screenshots >/dev/null
ls -l docs/screenshots
