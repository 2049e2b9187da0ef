# Shared helpers of the end-to-end tests: a private tmux server per test, keys typed as a
# terminal sends them, and the screen read back once it has settled.
# Source it, then call e2e_start WIDTH HEIGHT COMMAND...
#
# Skips: a test that cannot run because a tool it needs is missing (tmux, python3, qemu, an
# X server...) says so in one line and exits with status 77, which ctest shows as skipped
# (the tests are registered with SKIP_RETURN_CODE 77): call `e2e_require TOOL...` or
# `e2e_skip "WHAT is missing"`. A missing product binary (tessel, tessel-reader) is never a
# skip: sourcing this file fails the test when TESSEL_BIN does not hold both. A case inside a
# test that needs a missing tool is passed over with `e2e_skip_case "TOOL is not installed:
# the CASE"`; the rest runs, and `e2e_finish` then ends the test as skipped when nothing
# failed. A case that needs what no package gives (root, mount namespaces) is only noted.
# After every key, wait for what is then checked: `e2e_wait_for TEXT`, `e2e_wait_for_row N
# TEXT`, `e2e_wait_for_command_bar`, or at least `e2e_keys`, which waits until the screen
# has been quiet for a while. Never a fixed sleep.

set -euo pipefail

# Ends the test as skipped: one line saying what is missing.
e2e_skip() {
    echo "SKIP: $*"
    exit 77
}

# Skips the test unless every TOOL is a command here.
e2e_require() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || e2e_skip "$tool is not installed"
    done
}

# A case of the test that needs a missing tool: said in one line, the test goes on and ends
# as skipped.
E2E_SKIPPED_CASES=()
e2e_skip_case() {
    echo "skipped case: $*"
    E2E_SKIPPED_CASES+=("$*")
}

e2e_require tmux
: "${TESSEL_BIN:?TESSEL_BIN must name the folder with tessel and tessel-reader}"
for e2e_program in tessel tessel-reader; do
    if [ ! -x "$TESSEL_BIN/$e2e_program" ]; then
        echo "FAIL: no $e2e_program in $TESSEL_BIN (build it first)"
        exit 1
    fi
done
E2E_SERVERS=0
E2E_SOCKET="tessel-e2e-$$-0"
E2E_DIR="$(mktemp -d)"
# The project's scripts, for the list of targets (scripts/targets).
E2E_SCRIPTS="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)"
E2E_FAILURES=0

# Every session runs on a server of its own, so that a server that is still shutting down is
# never reused.
e2e_cleanup() {
    local n IFS=$' \t\n'
    for n in $(seq 0 "$E2E_SERVERS"); do
        tmux -L "tessel-e2e-$$-$n" kill-server >/dev/null 2>&1 || true
    done
    rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/tessel-e2e-$$-"*
    rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT

e2e_tmux() { tmux -L "$E2E_SOCKET" -f /dev/null "$@"; }

# Starts a session of WIDTH x HEIGHT running the shell command COMMAND in $E2E_DIR.
e2e_start() {
    local width=$1 height=$2
    shift 2
    E2E_SERVERS=$((E2E_SERVERS + 1))
    E2E_SOCKET="tessel-e2e-$$-$E2E_SERVERS"
    e2e_tmux new-session -d -x "$width" -y "$height" -c "$E2E_DIR" \
        -e LANG=C.UTF-8 -e LC_ALL=C.UTF-8 "$*"
    e2e_tmux set-option -g remain-on-exit on >/dev/null
}

# The pane as text (no colours), or with colours (-e) when the first argument is -e.
e2e_screen() { e2e_tmux capture-pane -p "$@"; }

# Waits until the pane shows TEXT (a fixed string), at most 10 seconds.
e2e_wait_for() {
    local text=$1
    for _ in $(seq 200); do
        if e2e_screen | grep -qF -- "$text"; then
            return 0
        fi
        sleep 0.05
    done
    echo "timed out waiting for: $text" >&2
    e2e_screen >&2
    return 1
}

# Waits until the pane, colours included, has not changed for 0.3 seconds (longer than a slow
# reader takes to show a frame); fails when it has not settled within 10 seconds.
e2e_settle() {
    local last now quiet=0
    last=$(e2e_screen -e)
    for _ in $(seq 200); do
        sleep 0.05
        now=$(e2e_screen -e)
        if [ "$now" = "$last" ]; then
            quiet=$((quiet + 1))
            [ "$quiet" -ge 6 ] && return 0
        else
            quiet=0
            last=$now
        fi
    done
    echo "the screen did not settle within 10 seconds" >&2
    e2e_screen >&2
    return 1
}

e2e_keys() { e2e_tmux send-keys "$@"; e2e_settle; }

# Types KEYS (tmux key names) once the pane shows TEXT.
e2e_answer() {
    local text=$1
    shift
    e2e_wait_for "$text"
    e2e_tmux send-keys "$@"
}

# Waits until the command bar is back on row 25, at most 10 seconds.
e2e_wait_for_command_bar() {
    for _ in $(seq 200); do
        if e2e_row 25 | grep -qE '^ (More\.\.|End   )'; then
            e2e_settle
            return 0
        fi
        sleep 0.05
    done
    echo "timed out waiting for the command bar" >&2
    e2e_screen >&2
    return 1
}

# Waits until process PID has written more than a pipe holds and writes no more: it is held
# up by a printer that takes nothing (at most 5 seconds).
e2e_wait_held_up() {
    local last=-1 now same=0
    for _ in $(seq 100); do
        now=$(awk '/^wchar/ { print $2 }' "/proc/$1/io")
        if [ "$now" = "$last" ] && [ "$now" -gt 65536 ]; then
            same=$((same + 1))
            [ "$same" -ge 3 ] && return 0
        else
            same=0
        fi
        last=$now
        sleep 0.05
    done
    echo "the reader was not held up by the printer" >&2
    return 1
}

# Answers the print dialog from "Send to <P>rinter or <F>ile ?" on: the whole document to the
# file NAME, with the style characters when STYLE is y (n: without them).
e2e_file_job() {
    local style=$1 name=$2
    e2e_answer "Send to <P>rinter or <F>ile ?" f
    e2e_answer "<S>creen only or <W>hole manuscript ?" w
    e2e_answer "Send special style characters to file ? (Y/N)" "$style"
    e2e_answer "Send to file: OUTFILE" -l "$name"
    e2e_tmux send-keys Enter
}

# Answers the print dialog from "<S>creen only or <W>hole manuscript ?" on: the whole
# document to the printer, at the page length offered, without pauses, with Epson codes.
e2e_print_whole_to_printer() {
    e2e_answer "<S>creen only or <W>hole manuscript ?" w
    e2e_answer "Printing page length:" Enter
    e2e_answer "Pause after each page ?" n
    e2e_answer "Send standard Epson printer codes ?" y
}

# True once the pane's program has ended (the pane stays, dead, for the test to read).
e2e_pane_dead() { [ "$(e2e_tmux display -p '#{pane_dead}')" = 1 ]; }

# Line N (1-based) of the pane.
e2e_row() { e2e_screen | sed -n "${1}p"; }

# Waits until line N of the pane begins with TEXT (a fixed string), at most 10 seconds.
e2e_wait_for_row() {
    local number=$1 text=$2
    for _ in $(seq 200); do
        if [[ "$(e2e_row "$number")" == "$text"* ]]; then
            return 0
        fi
        sleep 0.05
    done
    echo "timed out waiting for row $number to begin with: $text" >&2
    e2e_screen >&2
    return 1
}

# Types KEYS (tmux key names), waits until row N, trailing blanks dropped, is EXPECTED and the
# screen has settled, and checks it as WHAT (failing once the wait has given up).
e2e_key_shows() {
    local what=$1 number=$2 expected=$3
    shift 3
    e2e_tmux send-keys "$@"
    local _
    for _ in $(seq 200); do
        [ "$(e2e_row "$number" | sed 's/ *$//')" = "$expected" ] && break
        sleep 0.05
    done
    e2e_settle
    e2e_check "$what" "$expected" "$(e2e_row "$number" | sed 's/ *$//')"
}

# Waits until FILE holds at least COUNT bytes, at most 10 seconds.
e2e_wait_for_bytes() {
    local file=$1 count=$2
    for _ in $(seq 200); do
        if [ "$(stat -c %s "$file" 2>/dev/null || echo 0)" -ge "$count" ]; then
            return 0
        fi
        sleep 0.05
    done
    echo "timed out waiting for $count bytes in $file" >&2
    return 1
}

# Waits until the command COMMAND... succeeds, at most 10 seconds; fails saying WHAT otherwise.
e2e_wait_until() {
    local what=$1
    shift
    for _ in $(seq 200); do
        if "$@"; then
            return 0
        fi
        sleep 0.05
    done
    echo "timed out waiting for $what" >&2
    return 1
}

e2e_check() {
    local what=$1 expected=$2 actual=$3
    if [ "$expected" = "$actual" ]; then
        echo "ok - $what"
    else
        echo "not ok - $what"
        echo "  expected: [$expected]"
        echo "  actual:   [$actual]"
        E2E_FAILURES=$((E2E_FAILURES + 1))
    fi
}

e2e_finish() {
    if [ "$E2E_FAILURES" -ne 0 ]; then
        echo "$E2E_FAILURES check(s) failed"
        exit 1
    fi
    if [ ${#E2E_SKIPPED_CASES[@]} -gt 0 ]; then
        e2e_skip "the other checks passed; $(printf '%s; ' "${E2E_SKIPPED_CASES[@]}" | sed 's/; $//')"
    fi
    echo "all checks passed"
}

# Writes a book of the document text DOCUMENT (printf escapes, "\r" line ends) to PATH.
e2e_book() {
    local path=$1 document=$2
    printf "$document" >"$E2E_DIR/document.raw"
    "$TESSEL_BIN/tessel" bind --raw "$E2E_DIR/document.raw" -o "$path" >/dev/null
}

# "Line 1\r" .. "Line N\r" for printf.
e2e_numbered_lines() {
    local n
    for n in $(seq "$1"); do printf 'Line %d\\r' "$n"; done
}

# Writes to PATH a book with header line HEADER whose printed or filed output is far larger
# than a pipe holds: 300 lines of forty TABs, each TAB eight blanks.
e2e_tab_book() {
    local path=$1 header=$2 tabs
    tabs=$(printf '\\t%.0s' $(seq 40))
    e2e_book "$path" "$header\r$(for n in $(seq 300); do printf '%s%d\\r' "$tabs" "$n"; done)"
}
