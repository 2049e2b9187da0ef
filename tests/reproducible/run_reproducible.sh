#!/usr/bin/env bash
# Builds the reader template alone twice, in two fresh folders under different absolute paths
# and at two different times, and compares the files byte for byte: the template as linked
# (with its debugging information) and as installed (stripped). With a TARGET, the template of
# that machine, with its cross compiler (skipped with a note when it is missing).
#
#   tests/reproducible/run_reproducible.sh [TARGET]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
target=${1:-}
options=(-DTESSEL_READER_ONLY=ON -DTESSEL_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ -n "$target" ]; then
    toolchain="$root/cmake/toolchain-$target.cmake"
    triple=$(sed -n 's/^set(TESSEL_CROSS_TRIPLE \(.*\))$/\1/p' "$toolchain")
    if [ "$target" = pc ]; then
        if ! echo '#include <cstring>' | g++ -m32 -ffreestanding -x c++ -fsyntax-only - 2>/dev/null; then
            echo "reproducible $target reader: skipped, g++ -m32 has no 32-bit headers (g++-12-multilib)"
            exit 0
        fi
    elif ! command -v "$triple-g++" >/dev/null 2>&1; then
        echo "reproducible $target reader: skipped, $triple-g++ is not installed"
        exit 0
    fi
    options+=(-DCMAKE_TOOLCHAIN_FILE="$toolchain")
fi
SOURCE_DATE_EPOCH="$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 0)"
export SOURCE_DATE_EPOCH
first=$(mktemp -d /tmp/tessel-reproducible-XXXXXX)
second=$(mktemp -d "$root/build-reproducible-XXXXXXXXXXXX")
trap 'rm -rf "$first" "$second"' EXIT
jobs=${TESSEL_JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}

for folder in "$first" "$second"; do
    started=$(date +%s.%N)
    if ! { cmake -S "$root" -B "$folder/build" -G Ninja "${options[@]}" &&
        cmake --build "$folder/build" -j "$jobs" --target tessel-reader-installed; } \
        >"$folder/build.log" 2>&1; then
        cat "$folder/build.log"
        exit 1
    fi
    printf 'built in %s: %.1f s\n' "$folder" "$(echo "$(date +%s.%N) - $started" | bc)"
    sleep 1 # the second build a different second later
done

failures=0
# The templates as linked and as installed (tessel-reader.exe for Windows), and their
# fingerprints.
for a in "$first"/build/template/tessel-reader-template* "$first"/build/lib/tessel/*/tessel-reader*; do
    file=${a#"$first"/build/}
    b=$second/build/$file
    if cmp "$a" "$b"; then
        echo "ok - $file: identical ($(stat -c %s "$a") bytes)"
    else
        echo "not ok - $file differs between the two builds"
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ]
