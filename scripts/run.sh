#!/usr/bin/env bash
# Sets up, builds and starts the solver on the bundled sample model in out/sample
# (or $KVX_RUN_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh plain
work=${KVX_RUN_DIR:-$PWD/out/sample}
mkdir -p "$work"
cp data/FORM.dat "$work/"
cp data/samples/* "$work/"
cd "$work"
exec "$OLDPWD/build/solver/korvex"
