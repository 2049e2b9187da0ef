#!/usr/bin/env bash
# Instruction counts (valgrind --tool=callgrind) of the index build and of a Find that scans a
# whole 49,999-character document without a match; then, when tmux is there, the bytes the
# reader writes to the terminal for a Find that moves the view.
#
# Usage: bench/bench_find.sh [BUILD_FOLDER]   (default: build; it must hold the built
# libraries src/libtessel_core.a and src/libtessel_fake.a, and bin/ with tessel-reader and
# tessel for the terminal figure). Use a g++ build: valgrind 3.19 cannot read the DWARF 5
# debug information that clang 14 writes by default (or build with -gdwarf-4).

set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$(cd "${1:-$root/build}" && pwd)
work=$(mktemp -d)
trap 'tmux -L "tessel-bench-$$" kill-server >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

command -v valgrind >/dev/null || { echo "valgrind is not installed"; exit 1; }
"${CXX:-g++}" -std=c++20 -O2 -g -I"$root/src" "$here/bench_find.cpp" \
    "$build/src/libtessel_fake.a" "$build/src/libtessel_core.a" -o "$work/bench_find"
"$work/bench_find"
"$work/bench_find" 6998

# Instructions executed inside one function and everything it calls; a second argument is the
# number of lines of the document.
instructions_of() {
    valgrind --tool=callgrind --callgrind-out-file="$work/out.$1" --toggle-collect="$1" \
        "$work/bench_find" ${2:-} >/dev/null 2>"$work/log.$1"
    local count
    count=$(sed -n 's/^summary: *//p; s/^totals: *//p' "$work/out.$1" 2>/dev/null | head -n 1)
    if [[ -z "$count" ]]; then
        echo "callgrind gave no count for $1:" >&2
        tail -n 5 "$work/log.$1" >&2
        exit 1
    fi
    echo "$count"
}
index_build=$(instructions_of 'bench_build_index*')
find_scan=$(instructions_of 'bench_find*')
printf 'index build (49,999 characters):          %12s instructions\n' "$index_build"
printf 'find without a match (whole document):    %12s instructions\n' "$find_scan"
index_build=$(instructions_of 'bench_build_index*' 6998)
find_scan=$(instructions_of 'bench_find*' 6998)
printf 'index build (49,999 characters, 6,998 lines):       %12s instructions\n' "$index_build"
printf 'find without a match (49,999 characters, 6,998 lines): %9s instructions\n' "$find_scan"

# Bytes written to the terminal for one Find that moves the view (prompt, typed text, the new
# page and the highlight), counted from the pane's output in a private tmux server.
bin="$build/bin"
if command -v tmux >/dev/null && [[ -x "$bin/tessel" && -x "$bin/tessel-reader" ]]; then
    {
        for ((k = 1; k <= 200; k++)); do
            if ((k == 150)); then
                printf 'Line %d holds the treasure here\r' "$k"
            else
                printf 'Line %d of the benchmark text, with some words on it\r' "$k"
            fi
        done
    } >"$work/document"
    "$bin/tessel" bind --raw "$work/document" -o "$work/book" >/dev/null
    server="tessel-bench-$$"
    tmux -L "$server" -f /dev/null new-session -d -x 80 -y 25 "$work/book"
    settle() { # until the pane stops changing
        local last="" now
        for ((i = 0; i < 50; i++)); do
            sleep 0.1
            now=$(tmux -L "$server" capture-pane -p)
            [[ "$now" == "$last" ]] && return 0
            last=$now
        done
    }
    settle
    tmux -L "$server" pipe-pane -o "cat >'$work/bytes'"
    sleep 0.2
    tmux -L "$server" send-keys f
    tmux -L "$server" send-keys -l treasure
    tmux -L "$server" send-keys Enter
    settle
    tmux -L "$server" pipe-pane
    sleep 0.2
    if tmux -L "$server" capture-pane -p | sed -n 12p | grep -q 'Line 150 holds'; then
        printf 'terminal bytes for a find that moves the view: %7d bytes\n' "$(wc -c <"$work/bytes")"
    else
        echo "terminal bytes: the find did not move the view as expected"
    fi
fi
