#!/usr/bin/env bash
# A book made from a source with anchors, read in a real terminal: the title row, a labelled
# link followed with its digit key, a menu pick with Alt-1 (as the terminal sends it, and as
# Esc then the digit), and Esc with exit status 0. The book is bound with the reader beside
# tessel, as an author would do it.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

{
    echo '@title Lighthouse log'
    echo 'Contents'
    echo '   {b {link 1 storms}}  Storms'
    echo '   {link 2 lamp}  The lamp'
    for n in $(seq 4 40); do echo "Filler line $n"; done
    echo '{anchor storms}Storms of the first winter: see {link 3 lamp} too'
    for n in $(seq 42 70); do echo "Storm line $n"; done
    echo '{anchor lamp}Keeping the lamp {u lit} ½ ░▒▓'
    for n in $(seq 72 90); do echo "Lamp line $n"; done
} >"$E2E_DIR/log.tsl"
if ! "$TESSEL_BIN/tessel" bind "$E2E_DIR/log.tsl" -o "$E2E_DIR/log" 2>"$E2E_DIR/bind.err"; then
    echo "not ok - tessel bind failed:"
    cat "$E2E_DIR/bind.err"
    exit 1
fi
e2e_check "bind gives no warnings" "" "$(cat "$E2E_DIR/bind.err")"

e2e_start 80 25 './log; echo $? >status'
e2e_wait_for "Contents"
e2e_settle
e2e_check "title row" "Lighthouse log" "$(e2e_row 1 | sed 's/ *$//')"
e2e_check "first text row" "Contents" "$(e2e_row 2 | sed 's/ *$//')"
e2e_check "a link shows as its label only" "   1  Storms" "$(e2e_row 3 | sed 's/ *$//')"

e2e_key_shows "digit 2 follows its link to the anchored line" 2 "Keeping the lamp lit ½ ░▒▓" 2
e2e_check "the bar shows the new bottom line" "93" "$(e2e_row 25 | awk '{print $NF}')"
e2e_key_shows "Alt-1 goes to the first menu pick" 2 "Storms of the first winter: see 3 too" M-1
e2e_key_shows "a link back in the text" 2 "Keeping the lamp lit ½ ░▒▓" 3
e2e_key_shows "Esc then 1 works as Alt-1" 2 "Storms of the first winter: see 3 too" Escape 1

e2e_tmux send-keys Escape
# The reader's exit status, as the shell saw it (tmux may drop a dying pane's last output).
for _ in $(seq 100); do
    [ -s "$E2E_DIR/status" ] && break
    sleep 0.05
done
e2e_check "Esc ends the reader with exit status 0" "0" "$(cat "$E2E_DIR/status" 2>/dev/null)"
e2e_finish
