#!/usr/bin/env bash
# Every benchmark of Tessel in one run: the reader against less and most through
# pseudo-terminals of 80x25 and 80x50, the instructions of start-up, the index build and a
# whole-document Find, the time and memory of the authoring tool, and the PC book's boot.
#
#   bench/run_benchmarks.sh [RUNS]     (RUNS paired runs per figure, default 9)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench"
runs="${1:-9}"

"$root/scripts/install-dependencies"
if ! command -v most >/dev/null 2>&1 && [ "$(id -u)" -eq 0 ]; then
    apt-get install -y -qq most >/dev/null 2>&1 || true
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSEL_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

echo "# Machine: $(nproc) cores, $(lscpu | sed -n 's/^Model name: *//p' | head -n1)"
echo
for rows in 25 50; do
    python3 "$root/bench/terminal_bench.py" --bin "$build/bin" --rows "$rows" --runs "$runs"
    echo
done
python3 "$root/bench/startup_instructions.py" --bin "$build/bin"
bash "$root/bench/bench_find.sh" "$build"
echo
TESSEL_BIN="$build/bin" bash "$root/bench/bench_tessel.sh"
echo
python3 "$root/bench/bench_markdown.py" --bin "$build/bin"
echo
TESSEL_BUILD_DIR="$build" "$root/scripts/build-targets" pc >/dev/null
TESSEL_BUILD_DIR="$build" bash "$root/bench/pc_boot_bench.sh" "$runs"
