# Shared helpers of the end-to-end tests: a private tmux server per test, keys typed as a
# terminal sends them, and the screen read back once it has settled.
# Source it, then call e2e_start WIDTH HEIGHT COMMAND...

set -euo pipefail

if ! command -v tmux >/dev/null 2>&1; then
    echo "tmux is not installed: end-to-end test skipped"
    exit 0
fi

: "${TESSEL_BIN:?TESSEL_BIN must name the folder with tessel and tessel-reader}"
E2E_SERVERS=0
E2E_SOCKET="tessel-e2e-$$-0"
E2E_DIR="$(mktemp -d)"
E2E_FAILURES=0

# Every session runs on a server of its own, so that a server that is still shutting down is
# never reused.
e2e_cleanup() {
    local n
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

# Waits until the pane has not changed for 0.2 seconds.
e2e_settle() {
    local last="" now
    for _ in $(seq 50); do
        now=$(e2e_screen -e)
        if [ "$now" = "$last" ]; then
            return 0
        fi
        last=$now
        sleep 0.1
    done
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

# Answers the print dialog from "<S>creen only or <W>hole manuscript ?" on: the whole
# document to the printer, at the page length offered, without pauses, with Epson codes.
e2e_print_whole_to_printer() {
    e2e_answer "<S>creen only or <W>hole manuscript ?" w
    e2e_answer "Printing page length:" Enter
    e2e_answer "Pause after each page ?" n
    e2e_answer "Send standard Epson printer codes ?" y
}

# Line N (1-based) of the pane.
e2e_row() { e2e_screen | sed -n "${1}p"; }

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
