#!/usr/bin/env bash
# Every benchmark of Tessel, each written into its own section of docs/benchmarks.md (with the
# command, the date and the machine), so that the page's figures are made by a run, not typed:
# the reader against less and most in pseudo-terminals of 80x25 and 80x50, the instructions of
# start-up, the index build and a whole-document Find, the authoring tool's time and memory
# (on the largest book's source and on sources of the most bytes too),
# the Markdown import and Markdown texts as large as the largest book, a book of one volume
# against one of twenty, the templates of every
# machine, the PC book's boot, the web page, the code pages of the machine's own Markdown
# files, and the book for Windows under wine.
#
#   bench/run_benchmarks.sh [RUNS] [SECTION...]
#
# RUNS paired runs per figure (default 9); with SECTIONs only those are run and written. A
# section whose tools are missing here (cross compilers, Chromium) keeps its last figures, and
# the run says so.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench"
page="$root/docs/benchmarks.md"
runs="${1:-9}"
shift || true
wanted=("$@")

"$root/scripts/install-dependencies"
if ! command -v most >/dev/null 2>&1 && [ "$(id -u)" -eq 0 ]; then
    apt-get install -y -qq most >/dev/null 2>&1 || true
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSEL_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

# Whether SECTION is to be run.
asked() {
    [ ${#wanted[@]} -eq 0 ] && return 0
    local name
    for name in "${wanted[@]}"; do [ "$name" = "$1" ] && return 0; done
    return 1
}

# Runs the command after SECTION and writes its output into the page's SECTION.
fill() {
    local section=$1
    shift
    asked "$section" || return 0
    echo "== $section"
    python3 "$root/bench/fill_page.py" "$page" "$section" "$@"
    echo
}

# Whether the commands named are all here; otherwise says which section keeps its figures.
have() {
    local section=$1 command
    shift
    asked "$section" || return 1
    for command in "$@"; do
        if ! command -v "$command" >/dev/null 2>&1; then
            echo "== $section: $command is not installed here; the section keeps its last figures"
            return 1
        fi
    done
}

for rows in 25 50; do
    fill "terminal-80x$rows" python3 "$root/bench/terminal_bench.py" --bin "$build/bin" \
        --rows "$rows" --runs "$runs"
done
fill startup python3 "$root/bench/startup_instructions.py" --bin "$build/bin"
fill find bash "$root/bench/bench_find.sh" "$build"
fill tool env TESSEL_BIN="$build/bin" bash "$root/bench/bench_tessel.sh" 11
fill tool-largest python3 "$root/bench/bench_largest_source.py" --bin "$build/bin" --runs 5
fill markdown python3 "$root/bench/bench_markdown.py" --bin "$build/bin"
fill markdown-large python3 "$root/bench/bench_markdown_large.py" --bin "$build/bin"
fill volumes python3 "$root/bench/bench_volumes.py" --bin "$build/bin" --runs "$runs"
if have templates aarch64-linux-gnu-g++ arm-linux-gnueabihf-g++ riscv64-linux-gnu-g++ \
    x86_64-w64-mingw32-g++; then
    TESSEL_BUILD_DIR="$build" "$root/scripts/build-targets" >/dev/null
    fill templates bash "$root/bench/template_sizes.sh" "$build"
fi
if have pc qemu-system-i386 tmux; then
    TESSEL_BUILD_DIR="$build" "$root/scripts/build-targets" pc >/dev/null
    fill pc env TESSEL_BUILD_DIR="$build" bash "$root/bench/pc_boot_bench.sh" "$runs"
fi
if have web chromium node npm; then
    fill web env TESSEL_BUILD_DIR="$build" bash "$root/bench/web_bench.sh" 5
fi
fill code-pages bash "$root/bench/code_page_corpus.sh" "$build/bin"
if have windows-wine x86_64-w64-mingw32-g++ wine tmux; then
    TESSEL_BUILD_DIR="$build" "$root/scripts/build-targets" windows-x86_64 >/dev/null
    fill windows-wine python3 "$root/bench/windows_bench.py" --bin "$build/bin" --runs 5
fi
