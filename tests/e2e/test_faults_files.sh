#!/usr/bin/env bash
# Faults of the output files and the printer under the real reader in tmux: a device, a folder
# or a named pipe as the file name, a folder without write permission, the file size limit, a
# printer whose reader goes away during the job, a printer that fails every write.
# Each job ends with its message, or silently where printer failures are not reported; the
# reader keeps running; no file but the one named is touched.
source "$(dirname "$0")/lib.sh"

# Everything must be reachable by the unprivileged user of the permission case.
chmod 755 "$E2E_DIR"
book="$E2E_DIR/book"
e2e_book "$book" "fFile Book\r$(e2e_numbered_lines 1000)"
tab_book="$E2E_DIR/tab-book"
e2e_tab_book "$tab_book" "fTabs"

# The pane's program: records the reader's process id and exit status beside the case's
# folder, and runs the reader in that folder.
cat >"$E2E_DIR/run.sh" <<'EOF'
name=$1
shift
sh -c 'echo $$ >"$0.pid"; cd "$0" && exec "$@"' "$name" "$@"
echo $? >"$name.status"
echo "ENDED $name"
exec sleep 600
EOF

holders=()
stop_holders() {
    local pid
    for pid in "${holders[@]}"; do kill "$pid" 2>/dev/null || true; done
    e2e_cleanup
}
trap stop_holders EXIT

# Every entry inside FOLDER but EXCEPT (a path, may be empty) with its size, time and mode.
listing() { find "$1" -mindepth 1 ! -path "${2:-/nonexistent}" -printf '%p %s %T@ %m\n' | sort; }

# Starts the case NAME: its folder (made by the caller, with what it should hold), listed
# before the reader starts; then the reader (the rest: a command prefix and the book) in it.
start_case() {
    local name=$1
    shift
    mkdir -p "$E2E_DIR/$name"
    e2e_start 80 25 sh ./run.sh "$name" "$@"
    e2e_wait_for "Esc: quit"
}

# Waits until the bottom row is the command bar again; prints every notice the row showed
# meanwhile (a notice covers the start of the bar), one per line.
bar_after_job() {
    local row
    for _ in $(seq 200); do
        row=$(e2e_row 25)
        case $row in
        " More.."* | " End   "*) return 0 ;;
        *"PRINTING"* | *"SENDING TO FILE"* | *"Send to file:"* | *"(Y/N)"*) ;;
        *"Out of disk space "* | *"File not found "* | *"PRINTER NOT READY"* | *"NOT A FILE"*)
            echo "$row" | grep -oE 'Out of disk space|File not found|PRINTER NOT READY|NOT A FILE'
            ;;
        *) echo "$row" | cut -c1-30 ;;
        esac
        sleep 0.05
    done
    echo "no command bar"
}

# The messages of the job, once each.
job_messages() { bar_after_job | uniq | paste -sd '|'; }

# A key after the job still works: Down moves the position indicator on by one.
key_still_works() {
    local before after
    before=$(e2e_row 25 | awk '{ print $NF }')
    e2e_keys Down
    after=$(e2e_row 25 | awk '{ print $NF }')
    e2e_check "$1: a later key still works" $((before + 1)) "$after"
}

# Runs a file job of the whole document with style characters, to the file named NAME; when
# the overwrite question comes it is answered ANSWER. Prints "asked" or "not asked".
file_job() {
    local name=$1 answer=${2:-y}
    e2e_tmux send-keys p
    e2e_wait_for "Send to <P>rinter or <F>ile ?"
    e2e_tmux send-keys f
    e2e_wait_for "<S>creen only or <W>hole manuscript ?"
    e2e_tmux send-keys w
    e2e_wait_for "Send special style characters to file ? (Y/N)"
    e2e_tmux send-keys y
    e2e_wait_for "Send to file: OUTFILE"
    e2e_tmux send-keys -l "$name"
    e2e_tmux send-keys Enter
    # The editor's row goes once Enter is taken: then either the question or the job.
    for _ in $(seq 100); do
        case $(e2e_row 25) in
        *"Send to file:"*) sleep 0.05 ;;
        *"File already exists.  Overwrite ? (Y/N)"*)
            e2e_tmux send-keys "$answer"
            echo asked
            return
            ;;
        *) break ;;
        esac
    done
    echo "not asked"
}

# A whole-document printer job, 66 lines a page, no pauses, with Epson codes.
printer_job() {
    e2e_tmux send-keys p
    e2e_wait_for "Send to <P>rinter or <F>ile ?"
    e2e_tmux send-keys p
    e2e_print_whole_to_printer
}

# Quits with Esc: the reader ends normally.
quit_case() {
    e2e_tmux send-keys Escape
    e2e_wait_for "ENDED $1" >/dev/null
    e2e_check "$1: ends normally afterwards" 0 "$(cat "$E2E_DIR/$1.status")"
}

# --- A device (a full disk) as the file name: no file, no question, nothing written.
mkdir -p "$E2E_DIR/full" && echo kept >"$E2E_DIR/full/OUTFILE"
before=$(listing "$E2E_DIR/full")
start_case full "$book"
e2e_check "device: no overwrite question" "not asked" "$(file_job /dev/full)"
e2e_check "device: message" "NOT A FILE" "$(job_messages)"
key_still_works "device"
e2e_check "device: nothing else touched" "$before" "$(listing "$E2E_DIR/full")"
quit_case full

# --- A folder as the file name: no file, no question, nothing made.
mkdir -p "$E2E_DIR/folder/reports" && echo kept >"$E2E_DIR/folder/reports/inside"
before=$(listing "$E2E_DIR/folder")
start_case folder "$book"
e2e_check "folder: no overwrite question" "not asked" "$(file_job reports)"
e2e_check "folder: message" "NOT A FILE" "$(job_messages)"
key_still_works folder
e2e_check "folder: nothing touched" "$before" "$(listing "$E2E_DIR/folder")"
quit_case folder

# --- A folder without write permission. Root may write anywhere, so the reader runs as an
# unprivileged user; where none can be taken on, the case is skipped.
as_nobody=()
if setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
    as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
elif runuser -u nobody -- true 2>/dev/null; then
    as_nobody=(runuser -u nobody --)
fi
if [ ${#as_nobody[@]} -gt 0 ]; then
    mkdir -p "$E2E_DIR/locked/shelf"
    echo kept >"$E2E_DIR/locked/shelf/existing"
    chmod 444 "$E2E_DIR/locked/shelf/existing"
    chmod 555 "$E2E_DIR/locked/shelf"
    before=$(listing "$E2E_DIR/locked")
    start_case locked "${as_nobody[@]}" "$book"
    e2e_check "no permission: new file, no question" "not asked" "$(file_job shelf/new.txt)"
    e2e_check "no permission: new file, message" "File not found" "$(job_messages)"
    key_still_works "no permission"
    e2e_check "no permission: existing file, question" asked "$(file_job shelf/existing)"
    e2e_check "no permission: existing file, message" "File not found" "$(job_messages)"
    e2e_check "no permission: nothing touched" "$before" "$(listing "$E2E_DIR/locked")"
    quit_case locked
else
    echo "no unprivileged user can be taken on: the permission case is skipped"
fi

# --- The file size limit (sh counts it in 512-byte blocks): the file stops at the limit.
mkdir -p "$E2E_DIR/limit" && echo kept >"$E2E_DIR/limit/other"
before=$(listing "$E2E_DIR/limit" "$E2E_DIR/limit/out.txt")
printf 'ulimit -f 8\nexec "$@"\n' >"$E2E_DIR/limited.sh"
start_case limit sh "$E2E_DIR/limited.sh" "$book"
e2e_check "size limit: no question" "not asked" "$(file_job out.txt)"
e2e_check "size limit: message" "Out of disk space" "$(job_messages)"
e2e_check "size limit: what fitted stays" 4096 "$(wc -c <"$E2E_DIR/limit/out.txt")"
key_still_works "size limit"
e2e_check "size limit: nothing else touched" "$before" \
    "$(listing "$E2E_DIR/limit" "$E2E_DIR/limit/out.txt")"
quit_case limit

# Makes the named pipe PATH with a reader that takes BYTES bytes into FILE and then goes away.
pipe_reader() {
    local path=$1 bytes=$2 file=$3
    mkfifo "$path"
    (
        exec 3<>"$path"
        head -c "$bytes" <&3 >"$file"
    ) &
    holders+=($!)
}

# --- A named pipe as the file name, with a reader waiting on it: no file, nothing sent.
mkdir -p "$E2E_DIR/pipe" && echo kept >"$E2E_DIR/pipe/other"
pipe_reader "$E2E_DIR/pipe/spool" 3000 "$E2E_DIR/pipe-taken"
before=$(listing "$E2E_DIR/pipe" "$E2E_DIR/pipe/spool")
start_case pipe "$tab_book"
e2e_check "named pipe: no overwrite question" "not asked" "$(file_job spool)"
e2e_check "named pipe: message" "NOT A FILE" "$(job_messages)"
e2e_check "named pipe: nothing sent" 0 "$(wc -c <"$E2E_DIR/pipe-taken")"
key_still_works "named pipe"
e2e_check "named pipe: nothing else touched" "$before" \
    "$(listing "$E2E_DIR/pipe" "$E2E_DIR/pipe/spool")"
quit_case pipe
# The waiting reader gets its bytes from here and goes away.
head -c 3000 /dev/zero >"$E2E_DIR/pipe/spool"

# --- A printer (a named pipe) that goes away during the job: not reported, the job runs on.
mkdir -p "$E2E_DIR/printer" && echo kept >"$E2E_DIR/printer/other"
pipe_reader "$E2E_DIR/lpt" 3000 "$E2E_DIR/lpt-taken"
before=$(listing "$E2E_DIR/printer")
start_case printer env TESSEL_PRINTER="$E2E_DIR/lpt" "$tab_book"
printer_job
e2e_check "printer goes away: no message" "" "$(job_messages)"
e2e_check "printer goes away: bytes taken" 3000 "$(wc -c <"$E2E_DIR/lpt-taken")"
e2e_check "printer goes away: page length sent first" "1b 43 42" \
    "$(head -c 3 "$E2E_DIR/lpt-taken" | od -An -tx1 | sed 's/^ *//')"
key_still_works "printer goes away"
e2e_check "printer goes away: nothing touched" "$before" "$(listing "$E2E_DIR/printer")"
quit_case printer

# --- A printer that fails every write: not reported either.
mkdir -p "$E2E_DIR/failing"
before=$(listing "$E2E_DIR/failing")
start_case failing env TESSEL_PRINTER=/dev/full "$book"
printer_job
e2e_check "failing printer: no message" "" "$(job_messages)"
key_still_works "failing printer"
e2e_check "failing printer: nothing touched" "$before" "$(listing "$E2E_DIR/failing")"
quit_case failing

e2e_finish
