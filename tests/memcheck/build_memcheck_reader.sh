#!/usr/bin/env bash
# Builds, beside the configured build BUILD_DIR, the reader that memcheck can follow, when the
# build's own cannot be: memcheck follows the heap through the C library's allocator, which a
# static program carries inside itself, and it cannot run a program built with the sanitizers.
# Such a reader gets a plain one linked against the shared libraries in BUILD_DIR/memcheck
# (kept for the next run). Prints the folder of the reader to use on its last line.
#
#   tests/memcheck/build_memcheck_reader.sh BUILD_DIR
#
# Skipped (exit 77) when valgrind is not installed: nothing would run the reader.
set -euo pipefail

build=${1:?usage: build_memcheck_reader.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v valgrind >/dev/null 2>&1; then
    echo "SKIP: valgrind is not installed: no reader built for memcheck"
    exit 77
fi
bin=$build/bin
cache=$build/CMakeCache.txt
if [ ! -x "$bin/tessel-reader" ]; then
    echo "FAIL: no tessel-reader in $bin (build it first)"
    exit 1
fi
if ! readelf -d "$bin/tessel-reader" 2>/dev/null | grep -q '(NEEDED)' ||
    grep -q '^TESSEL_SANITIZE:BOOL=ON' "$cache" 2>/dev/null; then
    generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$cache")
    echo "the reader of $build is static or sanitized: building a plain one in $build/memcheck" >&2
    mkdir -p "$build/memcheck"
    log=$build/memcheck/build.log
    # Debugging information in the form valgrind reads, whichever compiler builds.
    cmake -S "$here/../.." -B "$build/memcheck" ${generator:+-G "$generator"} \
        -DCMAKE_CXX_FLAGS=-gdwarf-4 -DTESSEL_STATIC_READER=OFF -DTESSEL_SANITIZE=OFF \
        -DTESSEL_TESTS=OFF >"$log" 2>&1 &&
        cmake --build "$build/memcheck" -j 2 >>"$log" 2>&1 || { cat "$log" >&2; exit 1; }
    bin=$build/memcheck/bin
fi
echo "$bin"
