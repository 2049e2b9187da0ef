#!/usr/bin/env bash
# A book of three volumes in a real terminal: Alt-PgDn and Alt-PgUp, the title row's volume
# number, a link into volume 3, Alt-2 leading into volume 2, Find and Repeat across volumes,
# the help screen, and the whole book printed to a file.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

cat >"$E2E_DIR/book.tsl" <<'SOURCE'
@title  Three Volumes
@print file
{b Contents}
  {link 1 two}  Volume two
  {link 2 three}  Volume three
Needle in volume one.
@volume The Second
{anchor two}Volume two, first line.
Needle in volume two; see {link 3 three} the third.
@volume
{anchor three}Volume three, first line.
Needle in volume three.
SOURCE
"$TESSEL_BIN/tessel" bind -q "$E2E_DIR/book.tsl" -o "$E2E_DIR/book"

title_row() { e2e_row 1 | sed 's/ *$//'; }
wait_row() {
    local n=$1 text=$2 i
    for ((i = 0; i < 50; i++)); do
        [[ "$(e2e_row "$n")" == "$text"* ]] && return 0
        sleep 0.1
    done
    return 1
}
at() {
    local what=$1 title=$2 first=$3
    wait_row 2 "$first" || true
    e2e_check "$what: row 2" "$first" "$(e2e_row 2 | sed 's/ *$//')"
    e2e_check "$what: title row" "$title" "$(title_row | sed -E 's/  +/ | /')"
}

e2e_start 80 25 "'$E2E_DIR/book'"
e2e_wait_for "Esc: quit"
at "start-up" "Three Volumes | Vol 1/3" "Contents"

# Alt-PgDn, as the terminal sends it (ESC [6;3~), and Alt-PgUp; nothing past either end.
e2e_keys M-NPage
at "Alt-PgDn" "The Second | Vol 2/3" "Volume two, first line."
e2e_keys M-NPage
at "Alt-PgDn again" "Three Volumes | Vol 3/3" "Volume three, first line."
e2e_keys M-NPage
at "Alt-PgDn at the last volume" "Three Volumes | Vol 3/3" "Volume three, first line."
e2e_keys M-PPage M-PPage M-PPage
at "Alt-PgUp to the first" "Three Volumes | Vol 1/3" "Contents"

# Alt-2 leads into volume 3 from anywhere; the link of volume 2 leads into volume 3 too.
e2e_keys M-NPage
e2e_keys M-2
at "Alt-2" "Three Volumes | Vol 3/3" "Volume three, first line."
e2e_keys M-1
at "Alt-1" "The Second | Vol 2/3" "Volume two, first line."
e2e_keys 3
at "link into volume 3" "Three Volumes | Vol 3/3" "Volume three, first line."

# Find from volume 1's first line, Repeat on into the next volumes, NOT FOUND after the last.
e2e_keys f
e2e_answer "Find: " -l "needle"
e2e_keys Enter
at "find" "Three Volumes | Vol 1/3" "Contents"
e2e_keys r
at "repeat into volume 2" "The Second | Vol 2/3" "Volume two, first line."
e2e_keys r
at "repeat into volume 3" "Three Volumes | Vol 3/3" "Volume three, first line."
e2e_keys r
e2e_wait_for "NOT FOUND"
at "repeat after the last" "Three Volumes | Vol 3/3" "Volume three, first line."

# The help screen names the volume keys.
e2e_keys F1
e2e_wait_for "Alt-PgDn/Alt-PgUp: next/previous volume"
e2e_keys Space
at "help closed" "Three Volumes | Vol 3/3" "Volume three, first line."

# The whole book to a file: every volume in order, without markers and digits.
e2e_tmux send-keys p
e2e_answer "Send to <P>rinter or <F>ile ?" f
e2e_answer "<S>creen only or <W>hole manuscript ?" w
e2e_answer "Send special style characters to file ? (Y/N)" n
e2e_answer "Send to file: OUTFILE" -l "out.txt"
e2e_tmux send-keys Enter
wait_row 25 " End   " || true
e2e_settle
printf '%s\r\n' "Contents" "  1  Volume two" "  2  Volume three" "Needle in volume one." \
    "Volume two, first line." "Needle in volume two; see 3 the third." \
    "Volume three, first line." "Needle in volume three." >"$E2E_DIR/expected"
if cmp -s "$E2E_DIR/expected" "$E2E_DIR/out.txt"; then
    e2e_check "whole-book print" same same
else
    e2e_check "whole-book print" "$(od -c "$E2E_DIR/expected")" "$(od -c "$E2E_DIR/out.txt")"
fi
at "after printing" "Three Volumes | Vol 3/3" "Volume three, first line."

# The same book in an empty root (only the book and /dev): the volumes are in its own image.
if [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
    root="$E2E_DIR/root"
    mkdir -p "$root/dev"
    cp "$E2E_DIR/book" "$root/book"
    e2e_start 80 25 "unshare -m sh -c 'mount --rbind /dev $root/dev && exec chroot $root /book'"
    e2e_wait_for "Esc: quit"
    at "empty root: start-up" "Three Volumes | Vol 1/3" "Contents"
    e2e_keys M-NPage
    at "empty root: Alt-PgDn" "The Second | Vol 2/3" "Volume two, first line."
    e2e_keys 3
    at "empty root: link into volume 3" "Three Volumes | Vol 3/3" "Volume three, first line."
    e2e_keys f
    e2e_answer "Find: " -l "two, first"
    e2e_keys Enter
    at "empty root: Find" "The Second | Vol 2/3" "Volume two, first line."
    e2e_tmux send-keys Escape
else
    echo "not root or no mount namespaces: the empty-root case is skipped"
fi

# A hostile volume table (a count of 65 volumes) is refused before the screen is touched.
cp "$E2E_DIR/book" "$E2E_DIR/bad"
area=$(grep -obUaP '\x08VOLHEAD' "$E2E_DIR/bad" | head -1 | cut -d: -f1)
printf '\x40' | dd of="$E2E_DIR/bad" bs=1 seek=$((area + 8)) conv=notrunc status=none
status=0
"$E2E_DIR/bad" >"$E2E_DIR/bad.out" 2>"$E2E_DIR/bad.err" </dev/null || status=$?
e2e_check "hostile table: exit status" 1 "$status"
e2e_check "hostile table: message" \
    "bad: this book cannot be shown: the volume table names more than 64 volumes (it names 65)" \
    "$(cat "$E2E_DIR/bad.err")"
e2e_check "hostile table: nothing on the screen" 0 "$(wc -c <"$E2E_DIR/bad.out")"
e2e_finish
