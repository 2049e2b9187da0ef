#!/usr/bin/env bash
# A book for Windows under wine in a real terminal, beside the same book for this machine: the
# start-up screen cell for cell with its colours, Down, PgDn, End, Home, Alt-1, a link digit,
# a find and its highlight, F1 and back, a resize, the print job's file and a printer job byte
# for byte, a printer not ready, a device refused as a file, Ctrl-C, and Esc with exit status
# 0; a book in code page 866 shown, found in and printed as on Linux; a book of three volumes
# through Alt-PgDn, a link and a Find across them; before them the tool's bind, info, extract
# and verify of the Windows books. Skipped
# (status 77) where wine is not installed or cannot run a console program here, or where
# there is neither the Windows template nor its compiler.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
template="$TESSEL_BIN/../lib/tessel/windows-x86_64/tessel-reader.exe"
if [ ! -f "$template" ]; then
    if command -v x86_64-w64-mingw32-g++ >/dev/null 2>&1; then
        echo "not ok - no Windows template at $template (scripts/build-targets windows-x86_64 builds it)"
        exit 1
    fi
    e2e_skip "no Windows template, and x86_64-w64-mingw32-g++ is not installed (package g++-mingw-w64-x86-64)"
fi

# A wine of its own for the test: no dialogs, no messages of wine's on the pane.
export WINEPREFIX="$E2E_DIR/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
# Wine's server of the test's prefix ends with it, before the prefix is removed.
trap 'wineserver -k >/dev/null 2>&1 || true; e2e_cleanup' EXIT

{
    echo '@title Harbour charts'
    echo '@print file'
    echo '{b Contents}'
    echo '   {link 1 tides}  Tides'
    for n in $(seq 4 30); do echo "Chart line $n"; done
    echo '{anchor tides}Tides {u of the} bay ½ ░▒▓ ☺'
    for n in $(seq 32 90); do echo "Tide line $n, with the {b beacon} word"; done
} >"$E2E_DIR/charts.tsl"
"$TESSEL_BIN/tessel" bind "$E2E_DIR/charts.tsl" -o "$E2E_DIR/charts" -q
"$TESSEL_BIN/tessel" bind "$E2E_DIR/charts.tsl" --target windows-x86_64 -o "$E2E_DIR/charts" -q
e2e_check "bind --target windows-x86_64 names the book .exe" yes \
    "$([ -f "$E2E_DIR/charts.exe" ] && echo yes)"
e2e_check "the Windows book: info names the machine" "windows-x86_64 (Windows on x86-64)" \
    "$("$TESSEL_BIN/tessel" info "$E2E_DIR/charts.exe" | sed -n 's/^Machine: *//p')"
e2e_check "the Windows book: extract gives the Linux book's source" \
    "$("$TESSEL_BIN/tessel" extract "$E2E_DIR/charts")" \
    "$("$TESSEL_BIN/tessel" extract "$E2E_DIR/charts.exe")"
"$TESSEL_BIN/tessel" bind "$E2E_DIR/charts.tsl" --all-targets -o "$E2E_DIR/shelf" -q
e2e_check "--all-targets: the Windows book is NAME-windows-x86_64.exe, as --target makes it" same \
    "$(cmp "$E2E_DIR/shelf/charts-windows-x86_64.exe" "$E2E_DIR/charts.exe" && echo same)"

# The tool's Windows books: verify against the template installed here, and a settings record
# moved into a run of the program's zeros is program code.
e2e_check "the Windows book: verify" \
    "$E2E_DIR/charts.exe: a Tessel $("$TESSEL_BIN/tessel" --version | cut -d' ' -f2) reader for windows-x86_64, as installed here; only the document and its settings differ" \
    "$("$TESSEL_BIN/tessel" verify "$E2E_DIR/charts.exe")"
python3 -c '
import sys
data = bytearray(open(sys.argv[1], "rb").read())
record = data.index(b"\x07SETTING")
block = data.index(b"\x05ZZZZZ") - 2
zeros = data.index(bytes(64))
while zeros < record + 62 and zeros + 64 > record or zeros < block + 50011 and zeros + 64 > block:
    zeros = data.index(bytes(64), zeros + 1)
data[zeros + 1:zeros + 63] = data[record:record + 62]
data[record:record + 62] = bytes(62)
open(sys.argv[2], "wb").write(data)' "$E2E_DIR/charts.exe" "$E2E_DIR/moved.exe"
e2e_check "the Windows book: a moved settings record is program code" 1 \
    "$(status=0; "$TESSEL_BIN/tessel" verify "$E2E_DIR/moved.exe" >/dev/null || status=$?; echo $status)"

# A book of three volumes for Windows: the volumes in the raw data that binding gives the
# template's zero-initialised volume section, no more of it than they need, read back by info
# and extract as from the Linux book; a volume header moved one byte on is program code.
{
    echo '@title Three ports'
    echo '{b Ports}'
    echo '   {link 1 north}  North'
    echo '@volume North'
    echo '{anchor north}North port, {link 2 south} to the south'
    echo 'Beacon word north'
    echo '@volume South'
    echo '{anchor south}South port'
    echo 'Beacon word south'
} >"$E2E_DIR/ports.tsl"
"$TESSEL_BIN/tessel" bind "$E2E_DIR/ports.tsl" -o "$E2E_DIR/ports" -q
"$TESSEL_BIN/tessel" bind "$E2E_DIR/ports.tsl" --target windows-x86_64 -o "$E2E_DIR/ports" -q
e2e_check "volumes: info of the Windows book lists them as the Linux book's" \
    "$("$TESSEL_BIN/tessel" info "$E2E_DIR/ports" | grep -E '^ *(Volumes|Vol [0-9])')" \
    "$("$TESSEL_BIN/tessel" info "$E2E_DIR/ports.exe" | grep -E '^ *(Volumes|Vol [0-9])')"
e2e_check "volumes: extract of the Windows book gives the Linux book's source" \
    "$("$TESSEL_BIN/tessel" extract "$E2E_DIR/ports")" \
    "$("$TESSEL_BIN/tessel" extract "$E2E_DIR/ports.exe")"
e2e_check "volumes: extract --raw --volume 3" "$(printf '#South\rSouth port\rBeacon word south\r')" \
    "$("$TESSEL_BIN/tessel" extract --raw --volume 3 "$E2E_DIR/ports.exe")"
e2e_check "volumes: the book is larger than its template by about its volumes" yes "$(
    grown=$(($(stat -c %s "$E2E_DIR/ports.exe") - $(stat -c %s "$template")))
    [ "$grown" -gt 0 ] && [ "$grown" -le 4096 ] && echo yes || echo "no: $grown bytes more")"
e2e_check "volumes: verify" 0 \
    "$(status=0; "$TESSEL_BIN/tessel" verify "$E2E_DIR/ports.exe" >/dev/null || status=$?; echo $status)"
python3 -c '
import sys
data = bytearray(open(sys.argv[1], "rb").read())
area = data.index(b"\x08VOLHEAD")
data[area:area + 4096] = data[area - 1:area + 4095]
open(sys.argv[2], "wb").write(data)' "$E2E_DIR/ports.exe" "$E2E_DIR/moved-volumes.exe"
e2e_check "volumes: a volume header moved one byte on is program code" 1 \
    "$(status=0; "$TESSEL_BIN/tessel" verify "$E2E_DIR/moved-volumes.exe" >/dev/null || status=$?; echo $status)"

e2e_require wine

# The first start makes wine's prefix; a book whose input is no console says so and stops.
started=$(date +%s.%N)
status=0
message=$(cd "$E2E_DIR" && timeout 120 wine ./charts.exe </dev/null 2>&1) || status=$?
prefix_time=$(echo "$(date +%s.%N) - $started" | bc)
if [ "$status" -ne 1 ] || ! grep -qF "standard input and output must be a console" <<<"$message"; then
    e2e_skip "wine cannot run a console program here (status $status): ${message:0:200}"
fi
e2e_check "not a console: the message" "charts: standard input and output must be a console" \
    "$(grep -F "must be a console" <<<"$message" | tr -d '\r')"
python3 -c '
import sys
data = bytearray(open(sys.argv[1], "rb").read())
block = data.index(b"\x05ZZZZZ") - 2
data[block:block + 2] = (60000).to_bytes(2, "little")
open(sys.argv[2], "wb").write(data)' "$E2E_DIR/charts.exe" "$E2E_DIR/broken.exe"
status=0
message=$(cd "$E2E_DIR" && timeout 60 wine ./broken.exe </dev/null 2>&1) || status=$?
e2e_check "a broken block: the message and status 1" "1: broken: this book cannot be shown" \
    "$status: $(grep -F "cannot be shown" <<<"$message" | tr -d '\r' | cut -d: -f1,2)"

# A volume table the reader refuses: said before the console is touched, as on Linux.
python3 -c '
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[data.index(b"\x08VOLHEAD") + 8] = 200
open(sys.argv[2], "wb").write(data)' "$E2E_DIR/ports.exe" "$E2E_DIR/crowded.exe"
status=0
message=$(cd "$E2E_DIR" && timeout 60 wine ./crowded.exe </dev/null 2>&1) || status=$?
e2e_check "a volume table the reader refuses: the message and status 1" \
    "1: crowded: this book cannot be shown" \
    "$status: $(grep -F "cannot be shown" <<<"$message" | tr -d '\r' | cut -d: -f1,2)"

# Sends a key as the xterm family does, where tmux's own form is one wine's console does not
# read (Home and End: ESC [ H and ESC [ F).
raw_key() {
    case $1 in
    Home) e2e_tmux send-keys -H 1b 5b 48 ;;
    End) e2e_tmux send-keys -H 1b 5b 46 ;;
    esac
    e2e_settle
}

# Runs one session of the book with the shell command COMMAND and keeps each screen it showed
# in NAME.STEP, its print job in NAME.out, its exit status in NAME.status and the time to its
# first screen in NAME.time.
session() {
    local name=$1 command=$2 step=0
    keep() {
        step=$((step + 1))
        e2e_screen -e -N | python3 "$(dirname "$0")/pane_cells.py" >"$E2E_DIR/$name.$step"
    }
    local begun
    begun=$(date +%s.%N)
    e2e_start 80 25 "$command; echo \$? >$name.status; printf 'shell is back'; sleep 60"
    e2e_wait_for "Esc: quit"
    echo "$(date +%s.%N) - $begun" | bc >"$E2E_DIR/$name.time"
    e2e_settle
    keep
    e2e_keys Down
    keep
    e2e_keys PageDown
    keep
    raw_key End
    keep
    raw_key Home
    keep
    e2e_keys M-1
    keep
    raw_key Home
    e2e_keys 1
    keep
    e2e_tmux send-keys f
    e2e_answer "Find: " -l beacon
    e2e_keys Enter
    keep
    e2e_keys F1
    keep
    e2e_keys Escape
    keep
    # A resize and back. Wine's console does not pass a resize of its terminal on to the
    # program, so under wine this shows that the screen stays whole and the keys go on.
    e2e_tmux resize-window -x 100 -y 30
    e2e_settle
    e2e_tmux resize-window -x 80 -y 25
    e2e_settle
    e2e_keys PageDown
    keep
    e2e_tmux send-keys p
    e2e_answer "Send to <P>rinter or <F>ile ?" f
    e2e_answer "<S>creen only or <W>hole manuscript ?" w
    e2e_answer "Send special style characters to file ? (Y/N)" y
    e2e_answer "Send to file: OUTFILE" -l "$name.out"
    e2e_tmux send-keys Enter
    e2e_wait_for_command_bar
    keep
    e2e_tmux send-keys Escape
    e2e_wait_for "shell is back"
    keep
}

stage_started=$(date +%s.%N)
session linux ./charts
session windows "wine ./charts.exe"

# The console's size as the window has it: a taller window shows more lines, one too small is
# refused before anything is drawn, as on Linux.
for name in linux windows; do
    command=./charts
    [ $name = windows ] && command="wine ./charts.exe"
    e2e_start 100 40 "$command"
    e2e_wait_for "Esc: quit"
    e2e_settle
    e2e_screen -e -N | python3 "$(dirname "$0")/pane_cells.py" 100 >"$E2E_DIR/$name.tall"
    e2e_screen >"$E2E_DIR/$name.tall.text"
    e2e_tmux send-keys Escape
    e2e_start 80 25 "$command 11"
    e2e_wait_for "Esc: quit"
    e2e_settle
    e2e_screen -e -N | python3 "$(dirname "$0")/pane_cells.py" >"$E2E_DIR/$name.scheme"
    e2e_tmux send-keys Escape
    e2e_start 70 20 "$command; echo status \$?; sleep 60"
    e2e_wait_for "status"
    e2e_screen | grep -v '^$' | tr -d '\r' >"$E2E_DIR/$name.small"
done
e2e_check "a window of 100x40: the screen cell for cell" same \
    "$(cmp "$E2E_DIR/linux.tall" "$E2E_DIR/windows.tall" && echo same)"
e2e_check "colour scheme 11 from the command line: the screen cell for cell" same \
    "$(cmp "$E2E_DIR/linux.scheme" "$E2E_DIR/windows.scheme" && echo same)"
e2e_check "colour scheme 11 is not the book's own colours" differ \
    "$(cmp -s "$E2E_DIR/windows.scheme" "$E2E_DIR/windows.1" && echo same || echo differ)"
e2e_check "a window of 100x40: the command bar on row 40" yes \
    "$(sed -n 40p "$E2E_DIR/windows.tall.text" | grep -q 'Esc: quit' && echo yes)"
e2e_check "a window of 70x20: the message and the status as on Linux" \
    "$(cat "$E2E_DIR/linux.small")" "$(cat "$E2E_DIR/windows.small")"
e2e_check "a window of 70x20: the message" yes \
    "$(grep -q 'the terminal is 70x20; the reader needs at least 80 columns' <<<"$(tr -d '\n' <"$E2E_DIR/windows.small")" && echo yes)"

# A book in code page 866 in each reader: its letters cell for cell, a Cyrillic word typed in
# small letters found in capitals, and its print job's file in the page's own bytes.
{
    echo '@codepage 866'
    echo '@title Маяки'
    echo '@print file'
    echo '{b Карта} бухты: ░▒▓ Ёё Ўў №'
    for n in $(seq 3 40); do echo "Строка $n"; done
    echo 'Огонь {u МАЯКА} виден с моря'
    for n in $(seq 42 60); do echo "Строка $n"; done
} >"$E2E_DIR/lights.tsl"
"$TESSEL_BIN/tessel" bind "$E2E_DIR/lights.tsl" -o "$E2E_DIR/lights" -q
"$TESSEL_BIN/tessel" bind "$E2E_DIR/lights.tsl" --target windows-x86_64 -o "$E2E_DIR/lights" -q
for name in linux windows; do
    command=./lights
    [ $name = windows ] && command="wine ./lights.exe"
    e2e_start 80 25 "$command"
    e2e_wait_for "Esc: quit"
    e2e_settle
    e2e_screen -e -N | python3 "$(dirname "$0")/pane_cells.py" >"$E2E_DIR/$name.866.start"
    e2e_screen >"$E2E_DIR/$name.866.start.text"
    e2e_tmux send-keys f
    e2e_answer "Find: " -l маяка
    e2e_keys Enter
    e2e_screen -e -N | python3 "$(dirname "$0")/pane_cells.py" >"$E2E_DIR/$name.866.find"
    e2e_screen >"$E2E_DIR/$name.866.find.text"
    e2e_tmux send-keys p
    e2e_answer "Send to <P>rinter or <F>ile ?" f
    e2e_answer "<S>creen only or <W>hole manuscript ?" w
    e2e_answer "Send special style characters to file ? (Y/N)" n
    e2e_answer "Send to file: OUTFILE" -l "$name.866.out"
    e2e_tmux send-keys Enter
    e2e_wait_for_command_bar
    e2e_tmux send-keys Escape
done
e2e_check "866: the letters shown" yes \
    "$(grep -qF 'Карта бухты: ░▒▓ Ёё Ўў №' "$E2E_DIR/windows.866.start.text" && echo yes)"
e2e_check "866: the start-up screen cell for cell" same \
    "$(cmp "$E2E_DIR/linux.866.start" "$E2E_DIR/windows.866.start" && echo same)"
e2e_check "866: a word typed in small letters found in capitals, cell for cell" same \
    "$(cmp "$E2E_DIR/linux.866.find" "$E2E_DIR/windows.866.find" && echo same)"
e2e_check "866: the found word on the screen" yes \
    "$(grep -qF 'Огонь МАЯКА' "$E2E_DIR/windows.866.find.text" && echo yes)"
e2e_check "866: the print job's file, byte for byte, in the page's bytes" "same yes" \
    "$(cmp "$E2E_DIR/linux.866.out" "$E2E_DIR/windows.866.out" && echo same) $(
        grep -qF "$(printf '\x8c\x80\x9f\x8a\x80')" "$E2E_DIR/windows.866.out" && echo yes)"

# The book of volumes in each reader: Alt-PgDn, the link into volume 3 and a Find from there
# round to volume 2, each screen cell for cell.
for name in linux windows; do
    command=./ports
    [ $name = windows ] && command="wine ./ports.exe"
    e2e_start 80 25 "$command"
    e2e_wait_for "Esc: quit"
    e2e_settle
    e2e_keys M-NPage
    e2e_screen -e -N | python3 "$(dirname "$0")/pane_cells.py" >"$E2E_DIR/$name.volume-next"
    e2e_keys 2
    e2e_screen -e -N | python3 "$(dirname "$0")/pane_cells.py" >"$E2E_DIR/$name.volume-link"
    e2e_screen >"$E2E_DIR/$name.volume-link.text"
    e2e_tmux send-keys f
    e2e_answer "Find: " -l "north port"
    e2e_keys Enter
    e2e_screen -e -N | python3 "$(dirname "$0")/pane_cells.py" >"$E2E_DIR/$name.volume-find"
    e2e_screen >"$E2E_DIR/$name.volume-find.text"
    e2e_tmux send-keys Escape
done
e2e_check "volumes: the link into volume 3 shows it" yes \
    "$(sed -n 2p "$E2E_DIR/windows.volume-link.text" | grep -q '^South port' && echo yes)"
e2e_check "volumes: the Find reached volume 2" yes \
    "$(head -1 "$E2E_DIR/windows.volume-find.text" | grep -q 'Vol 2/3' && echo yes)"
for screen in next link find; do
    e2e_check "volumes: the screen after $screen, cell for cell" same \
        "$(cmp "$E2E_DIR/linux.volume-$screen" "$E2E_DIR/windows.volume-$screen" && echo same)"
done

# A printer job to the file TESSEL_PRINTER names (appended to), from each book.
for name in linux windows; do
    command=./charts
    [ $name = windows ] && command="wine ./charts.exe"
    printf 'EARLIER\n' >"$E2E_DIR/$name.printer"
    e2e_start 80 25 "TESSEL_PRINTER=$name.printer $command"
    e2e_wait_for "Esc: quit"
    e2e_tmux send-keys p
    e2e_answer "Send to <P>rinter or <F>ile ?" p
    e2e_print_whole_to_printer
    e2e_wait_for_command_bar
    e2e_tmux send-keys Escape
done
e2e_check "the printer's file holds the job after what it held" yes \
    "$([ "$(head -c 8 "$E2E_DIR/windows.printer")" = EARLIER ] &&
        [ "$(stat -c %s "$E2E_DIR/windows.printer")" -gt 1000 ] && echo yes)"
e2e_check "the printer's file, byte for byte" same \
    "$(cmp "$E2E_DIR/linux.printer" "$E2E_DIR/windows.printer" && echo same)"

# A printer file that is not there yet is made by the first job.
e2e_start 80 25 "TESSEL_PRINTER=made.printer wine ./charts.exe"
e2e_wait_for "Esc: quit"
e2e_tmux send-keys p
e2e_answer "Send to <P>rinter or <F>ile ?" p
e2e_print_whole_to_printer
e2e_wait_for_command_bar
e2e_tmux send-keys Escape
e2e_check "a printer file made by the first job" same \
    "$(cmp <(tail -c +9 "$E2E_DIR/windows.printer") "$E2E_DIR/made.printer" && echo same)"

# A printer that cannot be there (in a folder that does not exist) is not ready; a device is
# no file to print to.
e2e_start 80 25 "TESSEL_PRINTER=no-such-folder/printer wine ./charts.exe"
e2e_wait_for "Esc: quit"
e2e_tmux send-keys p
e2e_answer "Send to <P>rinter or <F>ile ?" p
e2e_answer "<S>creen only or <W>hole manuscript ?" s
e2e_wait_for "PRINTER NOT READY"
e2e_check "printer not ready: nothing made" absent \
    "$([ -e "$E2E_DIR/no-such-folder" ] && echo present || echo absent)"
e2e_wait_for_command_bar
e2e_tmux send-keys p
e2e_answer "Send to <P>rinter or <F>ile ?" f
e2e_answer "<S>creen only or <W>hole manuscript ?" s
e2e_answer "Send special style characters to file ? (Y/N)" y
e2e_answer "Send to file: OUTFILE" -l "NUL"
e2e_tmux send-keys Enter
e2e_wait_for "NOT A FILE"
e2e_check "the device NUL refused as a file" yes yes
e2e_wait_for_command_bar
mkdir "$E2E_DIR/folder"
e2e_tmux send-keys p
e2e_answer "Send to <P>rinter or <F>ile ?" f
e2e_answer "<S>creen only or <W>hole manuscript ?" s
e2e_answer "Send special style characters to file ? (Y/N)" y
e2e_answer "Send to file: OUTFILE" -l "folder"
e2e_tmux send-keys Enter
e2e_wait_for "NOT A FILE"
e2e_check "a folder refused as a file" yes yes
e2e_wait_for_command_bar
# An existing file is replaced after the question: the screen alone, shorter than the book.
printf 'an earlier file, longer than any one screen of the book%.0s\n' $(seq 100) >"$E2E_DIR/again.out"
e2e_tmux send-keys p
e2e_answer "Send to <P>rinter or <F>ile ?" f
e2e_answer "<S>creen only or <W>hole manuscript ?" s
e2e_answer "Send special style characters to file ? (Y/N)" y
e2e_answer "Send to file: OUTFILE" -l "again.out"
e2e_tmux send-keys Enter
e2e_answer "File already exists.  Overwrite" y
e2e_wait_for_command_bar
e2e_check "an existing file replaced by the screen" "yes" \
    "$(grep -q 'Chart line 4' "$E2E_DIR/again.out" && ! grep -q 'an earlier file' "$E2E_DIR/again.out" && echo yes)"
e2e_tmux send-keys Escape

# Ctrl-C as the console's control event: the console is given back, blank, and the shell goes
# on.
e2e_start 80 25 "wine ./charts.exe; echo \$? >interrupted.status; printf 'shell is back'; sleep 60"
e2e_wait_for "Esc: quit"
e2e_settle
e2e_tmux send-keys C-c
e2e_wait_for "shell is back"
e2e_screen -e -N | python3 "$(dirname "$0")/pane_cells.py" >"$E2E_DIR/interrupted.after"
interrupted_status=$(cat "$E2E_DIR/interrupted.status")
echo "Ctrl-C: exit status $interrupted_status"

steps=(start Down PgDn End Home Alt-1 "link digit" find F1 "F1 and back" "a resize and PgDn"
    "the print job done")
for i in "${!steps[@]}"; do
    n=$((i + 1))
    if cmp -s "$E2E_DIR/linux.$n" "$E2E_DIR/windows.$n"; then
        e2e_check "${steps[$i]}: the screen cell for cell" same same
    else
        e2e_check "${steps[$i]}: the screen cell for cell" \
            "$(diff "$E2E_DIR/linux.$n" "$E2E_DIR/windows.$n" | head -6)" "(the Linux reader's)"
    fi
done
# After Esc the terminal is the shell's again, in its own colours, with nothing of the book; the
# row the shell goes on at is the console's choice (wine's keeps its cursor where the reader's
# screen left it).
shown_rows() {
    python3 -c 'import re, sys
rows = [re.sub(r"(\[ /None\])+$", "", row) for row in open(sys.argv[1]).read().split("\n")]
print("\n".join(row for row in rows if row))' "$1"
}
cp "$E2E_DIR/interrupted.after" "$E2E_DIR/interrupted.13"
for name in linux windows interrupted; do
    e2e_check "$name: after Esc only the shell's line, in the terminal's colours" \
        "[sNone/None][hNone/None][eNone/None][lNone/None][lNone/None][ /None][iNone/None][sNone/None][ /None][bNone/None][aNone/None][cNone/None][kNone/None]" \
        "$(shown_rows "$E2E_DIR/$name.13")"
done
e2e_check "the find's highlight is on the screen" yes \
    "$(grep -qF '[b' "$E2E_DIR/windows.8" && echo yes)"
e2e_check "the print job's file, byte for byte" same \
    "$(cmp "$E2E_DIR/linux.out" "$E2E_DIR/windows.out" && echo same)"
e2e_check "Ctrl-C ends the Windows book" yes "$([ "$interrupted_status" -ne 0 ] && echo yes)"
e2e_check "exit status after Esc" "0 0" \
    "$(cat "$E2E_DIR/linux.status") $(cat "$E2E_DIR/windows.status")"
printf 'wine: prefix made and a first start in %.1f s; first screen %.2f s under wine, %.2f s on Linux; stage %.1f s\n' \
    "$prefix_time" "$(cat "$E2E_DIR/windows.time")" "$(cat "$E2E_DIR/linux.time")" \
    "$(echo "$(date +%s.%N) - $stage_started" | bc)"
e2e_finish
