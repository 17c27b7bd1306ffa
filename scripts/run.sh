#!/usr/bin/env bash
# Sets up, builds and starts the solver on the bundled sample model.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh plain
if [ ! -x build/solver/korvex ]; then
    echo "korvex is not built yet in this version of the package" >&2
    exit 1
fi
work=${KVX_RUN_DIR:-$PWD/out/sample}
mkdir -p "$work"
cp data/FORM.dat "$work/"
cp data/samples/* "$work/"
cd "$work"
exec "$OLDPWD/build/solver/korvex"
