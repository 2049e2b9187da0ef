#!/usr/bin/env bash
# Printing from a real terminal: a file job through real keys, an existing file kept when the
# overwrite question is answered no, a device refused as no file, a printer job to the file
# TESSEL_PRINTER names (Down chooses the printer), a printer that is not there, and "Out of
# disk space" past a file size limit for a short document (failing on close) and a long one
# (failing during the output).
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

same_bytes() {
    local what=$1 expected=$2 actual=$3
    if cmp -s "$expected" "$actual"; then
        e2e_check "$what" same same
    else
        e2e_check "$what" "$(od -c "$expected" | head -20)" "$(od -c "$actual" 2>&1 | head -20)"
    fi
}

# The book: a tab, a link whose marker has a style code before its digits, 30 numbered lines.
book="$E2E_DIR/book"
e2e_book "$book" "fA Filed Book\rIntro\t1\x03\x0f\x063\x05 menu\r$(e2e_numbered_lines 30)"
numbered_output() {
    local n
    for n in $(seq "$1" "$2"); do printf 'Line %d\r\n' "$n"; done
}
header() { printf '%73s.\r\n\r\n\r\n\r\n\r\n\r\n' "$1"; }
line_ends() { local n; for n in $(seq "$1"); do printf '\r\n'; done; }

# A file job: style characters kept, the marker and its digits dropped, CR LF, eight blanks.
e2e_start 80 25 "'$book'"
e2e_wait_for "Esc: quit"
e2e_tmux send-keys p
e2e_file_job y "out.txt"
e2e_wait_for_command_bar
{
    printf 'Intro        1\x03\x06\x05 menu\r\n'
    numbered_output 1 30
} >"$E2E_DIR/expected-file"
same_bytes "file job bytes" "$E2E_DIR/expected-file" "$E2E_DIR/out.txt"

# The same name again, overwrite answered no: the file stays as it was.
printf 'kept\n' >"$E2E_DIR/out.txt"
e2e_tmux send-keys p
e2e_file_job n "out.txt"
e2e_answer "File already exists.  Overwrite ? (Y/N)" n
e2e_wait_for_command_bar
e2e_check "overwrite answered no" "kept" "$(cat "$E2E_DIR/out.txt")"

# A device by the name typed: no overwrite question, nothing written, a notice.
e2e_tmux send-keys p
e2e_file_job y "/dev/full"
e2e_wait_for "NOT A FILE"
e2e_check "a device is no file" "    NOT A FILE" "$(e2e_row 25 | cut -c1-14)"
e2e_wait_for_command_bar

# A short document past a file size limit of 1 KiB: the bytes held back fail when the file
# is closed, and that is reported as any other failed write.
short_book="$E2E_DIR/short-book"
e2e_book "$short_book" "fShort\r$(e2e_numbered_lines 150)"
e2e_start 80 25 "ulimit -f 1; '$short_book'"
e2e_wait_for "Esc: quit"
e2e_tmux send-keys p
e2e_file_job y "short.txt"
e2e_wait_for "Out of disk space"
e2e_check "short job past the size limit" "Out of disk space" "$(e2e_row 25 | cut -c1-17)"
e2e_wait_for_command_bar

# A printer job to a file standing in for the printer: it is appended to. Down's second
# character chooses the printer; page length 20 gives 8 lines a page.
printer="$E2E_DIR/printer.out"
printf 'EARLIER\n' >"$printer"
e2e_start 80 25 "TESSEL_PRINTER='$printer' '$book'"
e2e_wait_for "Esc: quit"
e2e_tmux send-keys p
e2e_answer "Send to <P>rinter or <F>ile ?" Down
e2e_answer "<S>creen only or <W>hole manuscript ?" w
e2e_answer "Printing page length:  66" -l "20"
e2e_tmux send-keys Enter
e2e_answer "Pause after each page ? (Y/N)" n
e2e_answer "Send standard Epson printer codes ? (Y/N)" y
e2e_wait_for_command_bar
{
    printf 'EARLIER\n\x1bC\x14'
    header 1
    printf 'Intro        1\x1b-\x01\x1bE\x1bF menu\r\n'
    numbered_output 1 7
    printf '\f'
    header 2
    numbered_output 8 15
    printf '\f'
    header 3
    numbered_output 16 23
    printf '\f'
    header 4
    numbered_output 24 30
    line_ends 53
} >"$E2E_DIR/expected-printer"
same_bytes "printer job bytes" "$E2E_DIR/expected-printer" "$printer"

# A printer that cannot be there (its folder does not exist) is not ready: the job ends before
# anything is opened, and nothing is made.
e2e_start 80 25 "TESSEL_PRINTER='$E2E_DIR/no-such-folder/printer' '$book'"
e2e_wait_for "Esc: quit"
e2e_tmux send-keys p
e2e_answer "Send to <P>rinter or <F>ile ?" p
e2e_answer "<S>creen only or <W>hole manuscript ?" s
e2e_wait_for "PRINTER NOT READY"
e2e_wait_for_command_bar
made=$([ -e "$E2E_DIR/no-such-folder" ] && echo present || echo absent)
e2e_check "no printer file made" "absent" "$made"

# The same limit with a document longer than what a file holds back before it writes: the
# failure comes during the output.
long_book="$E2E_DIR/long-book"
e2e_book "$long_book" "fLong\r$(e2e_numbered_lines 800)"
e2e_start 80 25 "ulimit -f 1; '$long_book'; echo \"status=\$?\"; sleep 60"
e2e_wait_for "Esc: quit"
e2e_tmux send-keys p
e2e_file_job y "long.txt"
e2e_wait_for "Out of disk space"
e2e_check "long job past the size limit" "Out of disk space" "$(e2e_row 25 | cut -c1-17)"
e2e_wait_for_command_bar
# The reader keeps running after the failure and quits normally.
e2e_tmux send-keys Escape
e2e_wait_for "status=0"
e2e_check "reader ends normally after the failure" "status=0" \
    "$(e2e_screen | grep -o 'status=[0-9]*')"

e2e_finish
