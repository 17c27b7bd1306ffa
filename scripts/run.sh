#!/usr/bin/env bash
# Sets up, builds the solver (only it) and starts it on the bundled sample model in
# out/sample (or $KVX_RUN_DIR); at the end says where the files are and what comes next.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh plain korvex
work=${KVX_RUN_DIR:-$PWD/out/sample}
mkdir -p "$work"
cp data/FORM.dat "$work/"
cp data/samples/* "$work/"
top=$PWD
cd "$work"
status=0
"$top/build/solver/korvex" || status=$?
cat <<END

The files are in $work: the listing PORTAL.RST and the result files .DSP, .FRC, .RAC.
The plotter kvxplot draws them (its menu: R reads PORTAL.CDT, H draws member forces):
    cmake --build "$top/build" --target kvxplot && (cd "$work" && "$top/build/plotter/kvxplot")
The editor kvxinp and the reordering program krvxrnm build the same way (targets kvxinp,
krvxrnm); README.md walks a frame of its own through all four. bash scripts/test.sh builds
and runs the tests.
END
exit "$status"
