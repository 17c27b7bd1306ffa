#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) into build-fuzz/.
# clang has no -fexec-charset=CP932, so a copy of the sources is made in which every
# non-ASCII character of a string or character literal is its CP932 bytes as octal escapes;
# charset_check then compares the bytes of the converted literals with what g++ makes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${KVX_FUZZ_BUILD:-$root/build-fuzz}
jobs=${JOBS:-4}
mapfile -t folders < <(grep "^[a-z]" "$root/folders.txt")
python3 "$root/fuzz/cp932_literals.py" "$root" "$out/src" "${folders[@]}" fuzz
cmake -S "$root/fuzz" -B "$out/obj" -DKVX_FUZZ_SRC="$out/src" -DKVX_ROOT="$root" \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=None >/dev/null
cmake --build "$out/obj" -j "$jobs"
# Same check program, g++ with the package's own flags on the unconverted source.
g++ -std=c++20 -finput-charset=UTF-8 -fexec-charset=CP932 -I"$root" -DKVX_CHARSET_GXX \
    -o "$out/charset_check_gxx" "$root/fuzz/support/charset_check.cpp" "$root/platform/error_stop.cpp"
"$out/obj/charset_check" >"$out/charset_clang.txt"
"$out/charset_check_gxx" >"$out/charset_gxx.txt"
if ! cmp -s "$out/charset_clang.txt" "$out/charset_gxx.txt"; then
    echo "fuzz build: converted literals differ from g++ CP932 bytes" >&2
    diff "$out/charset_gxx.txt" "$out/charset_clang.txt" >&2 || true
    exit 1
fi
grep -q '^minus 817c$' "$out/charset_clang.txt" || { echo "fuzz build: \"－\" is not 81h 7Ch" >&2; exit 1; }
