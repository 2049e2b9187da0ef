#!/usr/bin/env bash
# The reader under valgrind's memcheck in a real terminal (tmux), through a whole session:
# start, moves, find and repeat, a link and a menu pick, help, a file job, a printer job, Esc;
# then a second session ended by SIGTERM while it waits. Fails on any memory error or leak.
#
#   tests/memcheck/run_memcheck.sh BUILD_DIR
#
# BUILD_DIR is a configured build with its bin/tessel and bin/tessel-reader; where that reader
# is one memcheck cannot follow, build_memcheck_reader.sh builds one beside it (ctest runs that
# first, with a time of its own). Skipped (exit 77) when valgrind or tmux is missing.
set -euo pipefail

build=${1:?usage: run_memcheck.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v valgrind >/dev/null 2>&1; then
    echo "SKIP: valgrind is not installed"
    exit 77
fi
bin=$(bash "$here/build_memcheck_reader.sh" "$build" | tail -n 1)
# Its own authoring tool binds the books, so that they carry that reader.
export TESSEL_BIN=$bin
source "$here/../e2e/lib.sh"

# Memcheck is slow: waits are longer than the end-to-end tests'.
wait_long() {
    local text=$1
    for _ in $(seq 600); do
        if e2e_screen | grep -qF -- "$text"; then
            return 0
        fi
        sleep 0.05
    done
    echo "timed out waiting for: $text" >&2
    e2e_screen >&2
    return 1
}
wait_gone() {
    for _ in $(seq 600); do
        if ! e2e_screen | grep -qF -- "$1"; then
            return 0
        fi
        sleep 0.05
    done
    echo "timed out waiting for the end of: $1" >&2
    return 1
}
# Until the bottom row is the command bar again (a job's prompts leave its end visible).
wait_for_bar() {
    for _ in $(seq 600); do
        if e2e_row 25 | grep -qE '^ (More\.\.|End   )'; then
            return 0
        fi
        sleep 0.05
    done
    echo "timed out waiting for the command bar" >&2
    return 1
}
keys() {
    e2e_tmux send-keys "$@"
}

# Memory still reachable at the end (the C library's locale and terminfo caches) is no error;
# every definite or possible leak is.
valgrind_options=(--error-exitcode=99 --leak-check=full "--errors-for-leak-kinds=definite,possible"
    --track-origins=yes)

# A menu of two links (lines 1..3), a word to find twice through a style code, a tab.
book="$E2E_DIR/book"
document="fMemcheck Book\rMain menu\r1\x0f20 Chapter one\r2\x0f40 Chapter two\r"
for n in $(seq 4 60); do
    case $n in
    30 | 50) document+="Line $n holds the \x03trea\x04sure\t.\r" ;;
    *) document+="Line $n\r" ;;
    esac
done
e2e_book "$book" "$document"

report() {
    local log=$1 status=$2 what=$3
    if [ "$status" != ok ]; then
        echo "not ok - $what: $status"
        cat "$log"
        E2E_FAILURES=$((E2E_FAILURES + 1))
    else
        echo "ok - $what"
    fi
}

# The whole session, quit with Esc: valgrind's status is the verdict. The printer is a file
# that is appended to.
: >"$E2E_DIR/printer.out"
e2e_start 80 25 "TESSEL_PRINTER='$E2E_DIR/printer.out' valgrind ${valgrind_options[*]}" \
    "--log-file='$E2E_DIR/session.log' '$book'; echo \"status=\$?\"; sleep 600"
wait_long "Esc: quit"
keys Down Down PageDown Up End Home
keys f
wait_long "Find:"
keys -l treasure
keys Enter
wait_long "Line 30 holds"
keys r
wait_long "Line 50 holds"
keys Home
keys 2
wait_long "Line 40"
keys M-0
wait_long "Main menu"
keys F1
wait_long "Press any key to exit help"
# Keys typed ahead while the help closes are thrown away.
keys x
wait_gone "Press any key to exit help"
keys p
wait_long "Send to <P>rinter or <F>ile ?"
keys f
wait_long "<S>creen only or <W>hole manuscript ?"
keys w
wait_long "Send special style characters to file ? (Y/N)"
keys y
wait_long "Send to file: OUTFILE"
keys -l out.txt
keys Enter
wait_for_bar
keys p
wait_long "Send to <P>rinter or <F>ile ?"
keys p
wait_long "<S>creen only or <W>hole manuscript ?"
keys s
wait_long "Send standard Epson printer codes ? (Y/N)"
keys n
wait_for_bar
keys Escape
wait_long "status="
status=$(e2e_screen | grep -o 'status=[0-9]*' | cut -d= -f2)
e2e_check "file job written" yes "$([ -s "$E2E_DIR/out.txt" ] && echo yes || echo no)"
e2e_check "printer job written" yes "$([ -s "$E2E_DIR/printer.out" ] && echo yes || echo no)"
report "$E2E_DIR/session.log" "$([ "$status" = 0 ] && echo ok || echo "valgrind status $status")" \
    "session ended with Esc"

# A session ended by SIGTERM while it waits: it dies of the signal, so the verdict is in the log.
e2e_start 80 25 "exec valgrind ${valgrind_options[*]} --log-file='$E2E_DIR/signal.log' '$book'"
wait_long "Esc: quit"
keys Down
pid=$(e2e_tmux display -p '#{pane_pid}')
kill -TERM "$pid"
for _ in $(seq 600); do
    grep -q "ERROR SUMMARY" "$E2E_DIR/signal.log" 2>/dev/null && break
    sleep 0.05
done
summary=$(grep -o "ERROR SUMMARY: [0-9]* errors" "$E2E_DIR/signal.log" || echo "no summary")
report "$E2E_DIR/signal.log" "$([ "$summary" = "ERROR SUMMARY: 0 errors" ] && echo ok || echo "$summary")" \
    "session ended by SIGTERM"

e2e_finish
