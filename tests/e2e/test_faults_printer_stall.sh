#!/usr/bin/env bash
# A printer that stops taking bytes in the middle of a job (a named pipe whose reader holds it
# open and reads nothing): the banner says Esc cancels, and it does. A key other than Esc is
# dropped and the job waits on; Esc ends the job, the command bar comes back, the reader goes
# on and ends normally.
source "$(dirname "$0")/lib.sh"

# 300 lines of forty TABs: far more than a pipe holds once each TAB is eight blanks.
book="$E2E_DIR/book"
e2e_tab_book "$book" "pStalling printer"
lpt="$E2E_DIR/lpt"
mkfifo "$lpt"
# Holds the reading side open and never reads.
sh -c 'exec 3<>"$1"; exec sleep 600' sh "$lpt" &
holder=$!
stop_holder() {
    kill "$holder" 2>/dev/null || true
    e2e_cleanup
}
trap stop_holder EXIT

e2e_start 80 25 "env TESSEL_PRINTER='$lpt' '$book'; echo ENDED \$?; sleep 600"
e2e_wait_for "Esc: quit"

# The whole book, 66 lines a page, no pauses, with Epson codes.
e2e_tmux send-keys p
e2e_print_whole_to_printer
e2e_wait_for "PRINTING (press Esc to cancel)"
# The pipe fills at once; from then on the job waits for the printer.
e2e_wait_held_up "$(pgrep -P "$(e2e_tmux display -p '#{pane_pid}')")"

e2e_keys x
e2e_check "another key: the job waits on" "PRINTING (press Esc to cancel)" \
    "$(e2e_row 25 | grep -oF 'PRINTING (press Esc to cancel)' || true)"

e2e_tmux send-keys Escape
bar=""
for _ in $(seq 200); do
    case $(e2e_row 25) in
    " More.."* | " End   "*) bar=back; break ;;
    esac
    sleep 0.05
done
e2e_check "Esc while the printer takes nothing: the job ends, the bar is back" back "$bar"

indicator() { e2e_row 25 | awk '{ print $NF }'; }
indicator_is() { [ "$(indicator)" = "$1" ]; }
before=$(indicator)
e2e_tmux send-keys Down
e2e_wait_until "the indicator to move" indicator_is $((before + 1)) || true
e2e_check "a later key still works" $((before + 1)) "$(indicator)"

e2e_tmux send-keys Escape
e2e_wait_for "ENDED" >/dev/null || true
e2e_check "the reader ends normally" "ENDED 0" "$(e2e_screen | grep -o 'ENDED [0-9]*' || true)"
e2e_finish
