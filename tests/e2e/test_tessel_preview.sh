#!/usr/bin/env bash
# `tessel preview` of a Markdown text in a real terminal: the book comes up with its contents
# page, Alt-2 reaches the second chapter, Esc ends it, and the temporary book is gone. A SIGTERM
# or SIGHUP sent to `tessel` while the book runs ends the book too and removes the temporary
# book all the same.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

{
    echo '# Field guide'
    echo
    echo '## Birds'
    echo
    echo 'Birds of the coast, filled to the width of the screen by the import, which'
    echo 'joins these short source lines.'
    for n in $(seq 1 30); do echo; echo "Bird paragraph $n."; done
    echo
    echo '## Trees'
    echo
    echo 'Trees of the hills.'
} >"$E2E_DIR/guide.md"
mkdir -p "$E2E_DIR/tmp"

e2e_start 80 25 "TMPDIR='$E2E_DIR/tmp' '$TESSEL_BIN/tessel' preview guide.md; echo \$? >status"
e2e_wait_for "Contents"
e2e_settle
e2e_check "title row" "Field guide" "$(e2e_row 1 | sed 's/ *$//')"
e2e_check "the contents page lists the chapters" "  2  Trees" "$(e2e_row 5 | sed 's/ *$//')"
e2e_check "the paragraph is filled to 78 columns" \
    "Birds of the coast, filled to the width of the screen by the import, which|joins these short source lines." \
    "$(e2e_screen | grep -A1 '^Birds of' | sed 's/ *$//' | paste -sd '|')"
e2e_check "the temporary book exists while it runs" "1" "$(ls "$E2E_DIR/tmp"/*/guide 2>/dev/null | wc -l)"

e2e_key_shows "Alt-2 reaches the second chapter" 2 "╔═══════╗" M-2
e2e_check "its heading" "║ Trees ║" "$(e2e_row 3 | sed 's/ *$//')"

e2e_tmux send-keys Escape
for _ in $(seq 100); do
    [ -s "$E2E_DIR/status" ] && break
    sleep 0.05
done
e2e_check "preview ends with the book's exit status 0" "0" "$(cat "$E2E_DIR/status" 2>/dev/null)"
e2e_check "the temporary book and its folder are removed" "" "$(ls -A "$E2E_DIR/tmp")"

for signal in TERM HUP; do
    rm -f "$E2E_DIR/status" "$E2E_DIR/pid"
    # The inner shell writes its process id and becomes `tessel`.
    e2e_start 80 25 "TMPDIR='$E2E_DIR/tmp' sh -c 'echo \$\$ >pid; exec \"$TESSEL_BIN/tessel\" preview guide.md'; echo \$? >status"
    e2e_wait_for "Contents"
    e2e_check "SIG$signal: the temporary book exists while it runs" "1" \
        "$(ls "$E2E_DIR/tmp"/*/guide 2>/dev/null | wc -l)"
    kill -s "$signal" "$(cat "$E2E_DIR/pid")"
    for _ in $(seq 100); do
        [ -s "$E2E_DIR/status" ] && break
        sleep 0.05
    done
    number=$(kill -l "$signal")
    e2e_check "SIG$signal ends tessel as the signal does" "$((128 + number))" \
        "$(cat "$E2E_DIR/status" 2>/dev/null)"
    e2e_check "SIG$signal: the temporary book and its folder are removed" "" "$(ls -A "$E2E_DIR/tmp")"
done
e2e_finish
