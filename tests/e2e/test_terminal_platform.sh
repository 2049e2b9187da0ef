#!/bin/bash
# The terminal platform under the real reader in tmux: every way out gives the terminal back
# (modes, alternate screen, cursor) and ends with the right status; a line step is one scroll
# plus one row; a resize paints the screen again; a terminal that will not do is refused with
# a clear line and touched nowhere.
set -u
reader=${TESSEL_BIN:-$(dirname "$0")/../../build/bin}/tessel-reader
[ -x "$reader" ] || { echo "no reader at $reader"; exit 1; }
work=$(mktemp -d)
# Every session runs on a server of its own: a server whose last session has just ended may
# still be shutting down, and a new session on it would fail ("server exited unexpectedly").
socket=tessel-term-$$-none
sockets=()
tm() { tmux -L "$socket" -f /dev/null "$@"; }
use_server() {
    socket=tessel-term-$$-$1
    sockets+=("$socket")
}
cleanup() {
    local s
    for s in "${sockets[@]}"; do tmux -L "$s" kill-server 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# wait_for SESSION TEXT: until the pane shows TEXT (5 s at most).
wait_for() {
    for _ in $(seq 50); do
        tm capture-pane -p -t "$1" 2>/dev/null | grep -qF -- "$2" && return 0
        sleep 0.1
    done
    return 1
}

# start SESSION [ENV...]: the reader in an 80x25 pane under a plain sh, which records the
# terminal modes before and after and the exit status, and does not restore anything itself.
start() {
    local name=$1
    shift
    use_server "$name"
    tm new-session -d -x 80 -y 25 -s "$name" \
        "sh -c 'stty -g > $work/$name.before; env LANG=C.UTF-8 $* $reader; echo \$? > $work/$name.status; stty -g > $work/$name.after; echo ENDED; sleep 60'"
    wait_for "$name" "More.." || fail "$name: the reader did not show its first page"
}

reader_pid() { pgrep -n -f "^$reader\$"; }

# ended SESSION STATUS: the reader ended with STATUS and the terminal is as it was.
ended() {
    local name=$1 expected=$2
    wait_for "$name" ENDED || { fail "$name: the reader did not end"; return; }
    [ "$(cat "$work/$name.status")" = "$expected" ] ||
        fail "$name: status $(cat "$work/$name.status"), expected $expected"
    cmp -s "$work/$name.before" "$work/$name.after" || fail "$name: terminal modes not restored"
    [ "$(tm display -p -t "$name" '#{alternate_on}')" = 0 ] || fail "$name: alternate screen left on"
    [ "$(tm display -p -t "$name" '#{cursor_flag}')" = 1 ] || fail "$name: cursor left hidden"
    tm kill-session -t "$name"
}

# Esc, and each termination signal while the reader waits for a key.
start esc
tm send-keys -t esc Escape
ended esc 0
for signal in TERM INT HUP QUIT; do
    start "sig$signal"
    kill -"$signal" "$(reader_pid)"
    ended "sig$signal" $((128 + $(kill -l "$signal")))
done

# A line step: one scroll of the text window, then the new row.
start step
tm pipe-pane -o -t step "cat > $work/step.bytes"
tm send-keys -t step Down
wait_for step "   24" || fail "step: the position indicator did not move"
sleep 0.2
tm pipe-pane -t step
grep -qF $'\e[2;24r' "$work/step.bytes" || fail "step: no scroll region in $(cat -v "$work/step.bytes")"
[ "$(wc -c < "$work/step.bytes")" -lt 400 ] || fail "step: $(wc -c < "$work/step.bytes") bytes for one line"

# A resize: what fits while smaller, the whole screen again once large enough.
tm resize-window -t step -x 70 -y 20
sleep 0.3
tm resize-window -t step -x 80 -y 25
sleep 0.3
screen=$(tm capture-pane -p -t step)
echo "$screen" | sed -n 1p | grep -q "Tessel Guide" || fail "resize: title row not painted again"
echo "$screen" | sed -n 25p | grep -q "Esc: quit" || fail "resize: command bar not painted again"
tm send-keys -t step Escape
ended step 0

# Terminals that will not do: a line on standard error, status 1, nothing sent to the screen.
use_server small
tm new-session -d -x 70 -y 20 -s small "sh -c 'stty -g > $work/small.before; $reader 2> $work/small.err; echo \$? > $work/small.status; stty -g > $work/small.after; echo ENDED; sleep 60'"
wait_for small ENDED || fail "small: the reader did not end"
cmp -s "$work/small.before" "$work/small.after" || fail "small: terminal modes changed"
[ "$(cat "$work/small.status")" = 1 ] || fail "small: status $(cat "$work/small.status")"
grep -qx "tessel-reader: the terminal is 70x20; the reader needs at least 80 columns and 24 rows" \
    "$work/small.err" || fail "small: message $(cat "$work/small.err")"
[ "$(tm capture-pane -p -t small | grep -v '^$')" = ENDED ] ||
    fail "small: something was written to the terminal"
"$reader" < /dev/null > "$work/pipe.out" 2> "$work/pipe.err"
[ $? = 1 ] || fail "not a terminal: status"
grep -qx "tessel-reader: standard input and output must be a terminal" "$work/pipe.err" ||
    fail "not a terminal: message $(cat "$work/pipe.err")"

[ "$failures" = 0 ] && echo "terminal platform: all passed"
exit $((failures > 0))
