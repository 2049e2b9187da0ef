#!/usr/bin/env bash
# The terminal platform under the real reader in tmux: every way out gives the terminal back
# (modes, alternate screen, cursor) and ends with the right status; a line step is one scroll
# plus one row; a resize paints the screen again; a terminal that will not do is refused with
# a clear line and touched nowhere.
source "$(dirname "$0")/lib.sh"
reader=$TESSEL_BIN/tessel-reader

# start NAME [ENV...]: the reader in an 80x25 pane under a plain sh, which records the terminal
# modes before and after, the reader's process id and exit status, and restores nothing itself.
start() {
    local name=$1
    shift
    e2e_start 80 25 "sh -c 'stty -g > $name.before; env LANG=C.UTF-8 $* sh -c \"echo \\\$\\\$ > $name.pid; exec $reader\"; echo \$? > $name.status; stty -g > $name.after; echo ENDED; sleep 60'"
    e2e_wait_for "More.."
    e2e_wait_until "the reader's process id" test -s "$E2E_DIR/$name.pid"
}

# ended NAME STATUS: the reader ended with STATUS and the terminal is as it was.
ended() {
    local name=$1 expected=$2
    e2e_wait_for ENDED
    e2e_check "$name: exit status" "$expected" "$(cat "$E2E_DIR/$name.status")"
    e2e_check "$name: terminal modes" "$(cat "$E2E_DIR/$name.before")" "$(cat "$E2E_DIR/$name.after")"
    e2e_check "$name: alternate screen left" 0 "$(e2e_tmux display -p '#{alternate_on}')"
    e2e_check "$name: cursor shown" 1 "$(e2e_tmux display -p '#{cursor_flag}')"
}

# Esc, and each termination signal while the reader waits for a key.
start esc
e2e_tmux send-keys Escape
ended esc 0
for signal in TERM INT HUP QUIT; do
    start "sig$signal"
    kill -"$signal" "$(cat "$E2E_DIR/sig$signal.pid")"
    ended "sig$signal" $((128 + $(kill -l "$signal")))
done

# A line step: one scroll of the text window, then the new row; the bytes are read once the
# position indicator has moved and the reader waits for the next key again.
start step
e2e_tmux pipe-pane -o "cat > $E2E_DIR/step.bytes"
e2e_tmux send-keys Down
e2e_wait_for "   24"
e2e_settle
e2e_tmux pipe-pane
step=$(cat -v "$E2E_DIR/step.bytes")
e2e_check "step: a scrolling region" yes "$(grep -qF '^[[2;24r' <<<"$step" && echo yes || echo "no, in $step")"
e2e_check "step: under 400 bytes for one line" yes \
    "$([ "$(wc -c <"$E2E_DIR/step.bytes")" -lt 400 ] && echo yes || echo "$(wc -c <"$E2E_DIR/step.bytes") bytes")"

# A resize: what fits while smaller, the whole screen again once large enough.
e2e_tmux resize-window -x 70 -y 20
e2e_wait_for "The reader needs 80x24"
e2e_tmux resize-window -x 80 -y 25
e2e_wait_for_row 25 " More.."
e2e_wait_for "Esc: quit"
e2e_settle
e2e_check "resize: title row painted again" yes "$(e2e_row 1 | grep -q "Tessel Guide" && echo yes)"
e2e_check "resize: command bar painted again" yes "$(e2e_row 25 | grep -q "Esc: quit" && echo yes)"
e2e_tmux send-keys Escape
ended step 0

# Terminals that will not do: a line on standard error, status 1, nothing sent to the screen.
e2e_start 70 20 "sh -c 'stty -g > small.before; $reader 2> small.err; echo \$? > small.status; stty -g > small.after; echo ENDED; sleep 60'"
e2e_wait_for ENDED
e2e_check "small: terminal modes" "$(cat "$E2E_DIR/small.before")" "$(cat "$E2E_DIR/small.after")"
e2e_check "small: exit status" 1 "$(cat "$E2E_DIR/small.status")"
e2e_check "small: message" \
    "tessel-reader: the terminal is 70x20; the reader needs at least 80 columns and 24 rows" \
    "$(cat "$E2E_DIR/small.err")"
e2e_check "small: nothing written to the terminal" ENDED "$(e2e_screen | grep -v '^$')"
status=0
"$reader" </dev/null >"$E2E_DIR/pipe.out" 2>"$E2E_DIR/pipe.err" || status=$?
e2e_check "not a terminal: exit status" 1 "$status"
e2e_check "not a terminal: message" "tessel-reader: standard input and output must be a terminal" \
    "$(cat "$E2E_DIR/pipe.err")"
e2e_finish
