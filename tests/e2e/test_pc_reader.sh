#!/usr/bin/env bash
# A book for a PC with no operating system, booted by QEMU (-kernel, its curses display in a
# real terminal) beside the same book in the terminal: the start-up screen cell for cell with
# its colours, then Down, PgDn, End, Home, Alt-1, a link digit, Find with its highlight, F1
# and back, each screen the same; the cursor hidden, and shown in its place at the Find
# prompt; the notice's two seconds; the bell; the whole book printed to LPT1 byte for byte as the terminal
# book prints it; printing to a file answered by the notice; Esc blanking the screen with the
# line that the machine may be switched off; the book's boot image started by GRUB from a CD
# and from a disk; a book of volumes, from the file and from its boot image; the loader's command line.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/pc_lib.sh"

{
    echo '@title Harbour charts'
    echo '@print file'
    echo '{b Contents}'
    echo '   {link 1 tides}  Tides'
    for n in $(seq 3 30); do echo "Chart line $n"; done
    echo '{anchor tides}Tides {u of the} bay ½ ░▒▓ ☺'
    for n in $(seq 32 80); do echo "Tide line $n, with the {b beacon} word"; done
} >"$E2E_DIR/charts.tsl"
"$TESSEL_BIN/tessel" bind -q "$E2E_DIR/charts.tsl" -o "$E2E_DIR/charts"
"$TESSEL_BIN/tessel" bind -q "$E2E_DIR/charts.tsl" --target pc -o "$E2E_DIR/charts.elf"

# The cells of the pane, colours as QEMU's display can show them.
cells() { e2e_screen -e -N | python3 "$here/pane_cells.py" 80 --eight-backgrounds; }

# Whether the cursor is shown, and where (column and row from 0) when it is.
cursor() {
    e2e_tmux display -p '#{cursor_flag}' | sed 's/^0$/hidden/'
    [ "$(e2e_tmux display -p '#{cursor_flag}')" = 0 ] || e2e_tmux display -p '#{cursor_x},#{cursor_y}'
}

# The screen NAME.STEP after the keys KEYS (tmux key names).
after_keys() {
    local name=$1 step=$2
    shift 2
    e2e_keys "$@"
    cells >"$E2E_DIR/$name.$step"
}

# One session of the book: each screen kept in NAME.STEP, Alt-1 typed by ALT_1 (a command),
# the whole book printed to the printer and a print to a file tried.
session() {
    local name=$1 alt_1=$2
    e2e_wait_for "Esc: quit"
    e2e_settle
    cells >"$E2E_DIR/$name.start"
    after_keys "$name" down Down
    after_keys "$name" pgdn PgDn
    after_keys "$name" end End
    after_keys "$name" home Home
    $alt_1
    e2e_settle
    cells >"$E2E_DIR/$name.alt1"
    after_keys "$name" link Home 1
    cursor >"$E2E_DIR/$name.cursor-hidden"
    e2e_tmux send-keys f
    e2e_answer "Find: " -l beacon
    e2e_settle
    cursor >"$E2E_DIR/$name.cursor-shown"
    after_keys "$name" find Enter
    after_keys "$name" help F1
    after_keys "$name" back Space
    e2e_tmux send-keys p
    e2e_answer "Send to <P>rinter or <F>ile ?" p
    e2e_print_whole_to_printer
    e2e_wait_for_command_bar
    cells >"$E2E_DIR/$name.printed"
}

same_screen() {
    local step=$1
    if cmp -s "$E2E_DIR/terminal.$step" "$E2E_DIR/pc.$step"; then
        e2e_check "the screen after $step" same same
    else
        e2e_check "the screen after $step" "$(sed 's/\]\[//g' "$E2E_DIR/terminal.$step")" \
            "$(sed 's/\]\[//g' "$E2E_DIR/pc.$step")"
        diff "$E2E_DIR/terminal.$step" "$E2E_DIR/pc.$step" | head -10
    fi
}

: >"$E2E_DIR/terminal.lpt" # a file standing in for the printer must exist
e2e_start 80 25 "env TESSEL_PRINTER='$E2E_DIR/terminal.lpt' ./charts; sleep 60"
session terminal "e2e_tmux send-keys M-1"
e2e_tmux send-keys Escape

monitor="$E2E_DIR/monitor.sock"
e2e_start 80 25 "timeout --foreground 100 qemu-system-i386 -kernel charts.elf -display curses -m 16" \
    "-net none -serial none -parallel file:pc.lpt -monitor unix:$monitor,server,nowait; sleep 60"
send_alt_1() { python3 "$here/qemu_monitor.py" "$monitor" "sendkey alt-1" >/dev/null; }
session pc send_alt_1
# Bright backgrounds: the attribute controller's mode register (index 10h) with its blink
# bit (3) off. QEMU draws attribute bit 7 as a bright background either way, so the register
# itself is read, through the monitor's port reads: 3DAh first so that 3C0h takes an index.
mode=$(python3 "$here/qemu_monitor.py" "$monitor" "i /b 0x3da" "o /b 0x3c0 0x30" "i /b 0x3c1" \
    "i /b 0x3da" | sed -n 's/^portb\[0x03c1\] = 0x\([0-9a-f]*\).*/\1/p')
e2e_check "bright backgrounds: the attribute controller's blink off" "off" \
    "$([ -n "$mode" ] && [ $((0x$mode & 0x08)) -eq 0 ] && echo off || echo "mode register: ${mode:-unread}")"
for step in start down pgdn end home alt1 link find help back printed; do
    same_screen "$step"
done
for state in hidden shown; do
    e2e_check "the cursor $state, in its place" "$(cat "$E2E_DIR/terminal.cursor-$state")" \
        "$(cat "$E2E_DIR/pc.cursor-$state")"
done
e2e_check "the cursor after the find text" "1|12,24" "$(paste -sd '|' "$E2E_DIR/pc.cursor-shown")"
# Each key moved the view (the link leads where Alt-1 does, from the first page).
for pair in start:down down:pgdn pgdn:end end:home home:alt1 home:link link:find find:help; do
    e2e_check "${pair#*:} changed the screen" changed \
        "$(cmp -s "$E2E_DIR/terminal.${pair%:*}" "$E2E_DIR/terminal.${pair#*:}" || echo changed)"
done
if cmp -s "$E2E_DIR/terminal.lpt" "$E2E_DIR/pc.lpt"; then
    e2e_check "LPT1's bytes, as the terminal book prints them" same same
else
    e2e_check "LPT1's bytes, as the terminal book prints them" \
        "$(od -c "$E2E_DIR/terminal.lpt" | head -12)" "$(od -c "$E2E_DIR/pc.lpt" 2>&1 | head -12)"
fi

e2e_check "LPT1 took the page length command first" "1b 43 42" \
    "$(head -c 3 "$E2E_DIR/pc.lpt" | od -An -tx1 | sed 's/^ *//')"

# A machine without files: the print dialog's own notice.
e2e_tmux send-keys p
e2e_answer "Send to <P>rinter or <F>ile ?" f
e2e_answer "<S>creen only or <W>hole manuscript ?" w
e2e_answer "Send special style characters to file ? (Y/N)" y
e2e_answer "Send to file: OUTFILE" Enter
e2e_wait_for "File not found"
shown=$(date +%s%N)
e2e_check "printing to a file is answered by the notice" "yes" \
    "$(e2e_row 25 | grep -q 'File not found' && echo yes)"
e2e_wait_for_command_bar
# The notice stands its 2000 ms, counted by the interval timer (the pane's redraws, the settling
# and a loaded machine make it look longer: a wide bound, which a timer going at half speed
# would still miss).
shown_for=$((($(date +%s%N) - shown) / 1000000))
e2e_check "the notice stands about two seconds" yes \
    "$([ "$shown_for" -ge 1800 ] && [ "$shown_for" -le 3500 ] && echo yes || echo "no: $shown_for ms")"

e2e_tmux send-keys Escape
e2e_wait_for "switched off"
e2e_check "Esc: the closing line on the blanked screen" \
    "The book is closed: the machine may be switched off." "$(e2e_screen | sed 's/ *$//' | grep .)"
python3 "$here/qemu_monitor.py" "$monitor" quit >/dev/null 2>&1 || true

# The same book as a CD image that GRUB starts: the same first screen.
if ! command -v grub-mkrescue >/dev/null 2>&1 || ! command -v xorriso >/dev/null 2>&1 ||
    [ ! -d /usr/lib/grub/i386-pc ]; then
    echo "grub-mkrescue, xorriso or GRUB's BIOS modules missing (packages grub-common," \
        "grub-pc-bin, xorriso): boot image not tried"
else
    "$TESSEL_BIN/tessel" boot-image "$E2E_DIR/charts.elf" -o "$E2E_DIR/charts.iso" >/dev/null
    for copy in 1 2; do
        SOURCE_DATE_EPOCH=1700000000 "$TESSEL_BIN/tessel" boot-image "$E2E_DIR/charts.elf" \
            -o "$E2E_DIR/dated-$copy.iso" >/dev/null
        sleep 1 # the second a different second later
    done
    e2e_check "with SOURCE_DATE_EPOCH, the same image each time" same \
        "$(cmp "$E2E_DIR/dated-1.iso" "$E2E_DIR/dated-2.iso" && echo same)"
    e2e_start 80 25 "timeout --foreground 60 qemu-system-i386 -cdrom charts.iso" \
        "-display curses -m 16 -net none -serial none -parallel none" \
        "-audiodev wav,id=speaker,path=speaker.wav -machine pcspk-audiodev=speaker" \
        "-monitor unix:$monitor-cd,server,nowait; sleep 60"
    e2e_wait_for "Esc: quit"
    e2e_settle
    cells >"$E2E_DIR/pc.booted"
    if cmp -s "$E2E_DIR/terminal.start" "$E2E_DIR/pc.booted"; then
        e2e_check "the boot image's first screen" same same
    else
        e2e_check "the boot image's first screen" "$(sed 's/\]\[//g' "$E2E_DIR/terminal.start")" \
            "$(sed 's/\]\[//g' "$E2E_DIR/pc.booted")"
    fi
    # No parallel port: its status reads all ones, which is paper out.
    e2e_tmux send-keys p
    e2e_answer "Send to <P>rinter or <F>ile ?" p
    e2e_answer "<S>creen only or <W>hole manuscript ?" s
    e2e_wait_for "PRINTER NOT READY"
    e2e_check "a machine without LPT1: the printer is not ready" "yes" \
        "$(e2e_row 25 | grep -q 'PRINTER NOT READY' && echo yes)"
    # The bell before that notice: the speaker's tenth of a second, as QEMU recorded it.
    python3 "$here/qemu_monitor.py" "$monitor-cd" quit >/dev/null 2>&1 || true
    e2e_check "the bell sounds a tenth of a second" yes "$(python3 -c '
import struct, sys, wave
sound = wave.open(sys.argv[1])
frames = sound.readframes(sound.getnframes())
samples = struct.unpack("<%dh" % (len(frames) // 2), frames)
loud = sum(1 for s in samples if abs(s) > 1000) / sound.getnchannels() / sound.getframerate()
print("yes" if 0.08 <= loud <= 0.2 else "no: %.3f s" % loud)' "$E2E_DIR/speaker.wav" 2>&1)"
    # The same image as a disk, the way a USB stick written with it boots.
    e2e_start 80 25 "timeout --foreground 60 qemu-system-i386" \
        "-drive file=charts.iso,format=raw,snapshot=on -display curses -m 16 -net none" \
        "-serial none -parallel none; sleep 60"
    e2e_wait_for "Esc: quit"
    e2e_settle
    cells >"$E2E_DIR/pc.disk"
    e2e_check "the boot image as a disk: the first screen" same \
        "$(cmp -s "$E2E_DIR/terminal.start" "$E2E_DIR/pc.disk" && echo same)"
fi

# A book of three volumes, whose volumes 2 and 3 the file holds in the part of the zeroed data
# that `tessel` made it carry: Alt-PgDn and Alt-PgUp (typed through the monitor) go from volume
# to volume, the title row naming each; a link of volume 2 leads into volume 3; Find stops in
# volume 1 and Repeat goes on into volumes 2 and 3. GRUB loads the same book from its boot
# image, as a CD and as a disk, with its volumes whole.
cat >"$E2E_DIR/volumes.tsl" <<'SOURCE'
@title Three
First volume line
Needle in volume one.
@volume Second
Second volume line
Needle in volume two; see {link 1 third} the third.
@volume Third
{anchor third}Third volume line
Needle in volume three.
SOURCE
"$TESSEL_BIN/tessel" bind -q "$E2E_DIR/volumes.tsl" --target pc -o "$E2E_DIR/volumes.elf"
e2e_check "volumes: the book is larger than its template by about its volumes" yes "$(
    grown=$(($(stat -c %s "$E2E_DIR/volumes.elf") - $(stat -c %s "$PC_TEMPLATE")))
    [ "$grown" -gt 0 ] && [ "$grown" -lt 4096 ] && echo yes || echo "no: $grown bytes more")"
# The title row and the first line of the text, once the first line is LINE.
volume_rows() {
    local line=$1
    for _ in $(seq 200); do
        [[ "$(e2e_row 2)" == "$line"* ]] && break
        sleep 0.05
    done
    echo "$(e2e_row 1 | sed -E 's/ +$//; s/  +/|/')|$(e2e_row 2 | sed 's/ *$//')"
}
# Steps of KEY:TITLE:VOLUME:LINE, a key typed through the monitor when it names one (alt-...),
# else through the terminal; the monitor is MONITOR.
volume_steps() {
    local what=$1 socket=$2 key title volume line
    shift 2
    for step in "$@"; do
        IFS=: read -r key title volume line <<<"$step"
        case "$key" in
        alt-*) python3 "$here/qemu_monitor.py" "$socket" "sendkey $key" >/dev/null ;;
        find) e2e_keys f
            e2e_answer "Find: " -l needle
            e2e_keys Enter ;;
        *) e2e_keys "$key" ;;
        esac
        e2e_settle
        e2e_check "$what: $key to $volume" "$title|$volume|$line" "$(volume_rows "$line")"
    done
}
e2e_start 80 25 "timeout --foreground 60 qemu-system-i386 -kernel volumes.elf -display curses" \
    "-m 16 -net none -serial none -parallel none -monitor unix:$monitor-volumes,server,nowait;" \
    "sleep 60"
e2e_wait_for "Esc: quit"
volume_steps volumes "$monitor-volumes" "alt-pgdn:Second:Vol 2/3:Second volume line" \
    "alt-pgdn:Third:Vol 3/3:Third volume line" "alt-pgup:Second:Vol 2/3:Second volume line" \
    "1:Third:Vol 3/3:Third volume line" "alt-pgup:Second:Vol 2/3:Second volume line" \
    "alt-pgup:Three:Vol 1/3:First volume line" "find:Three:Vol 1/3:First volume line" \
    "r:Second:Vol 2/3:Second volume line" "r:Third:Vol 3/3:Third volume line"
python3 "$here/qemu_monitor.py" "$monitor-volumes" quit >/dev/null 2>&1 || true
if [ -f "$E2E_DIR/charts.iso" ]; then
    "$TESSEL_BIN/tessel" boot-image "$E2E_DIR/volumes.elf" -o "$E2E_DIR/volumes.iso" >/dev/null
    for medium in "cd:-cdrom volumes.iso" "disk:-drive file=volumes.iso,format=raw,snapshot=on"; do
        e2e_start 80 25 "timeout --foreground 60 qemu-system-i386 ${medium#*:} -display curses" \
            "-m 16 -net none -serial none -parallel none" \
            "-monitor unix:$monitor-volumes-${medium%%:*},server,nowait; sleep 60"
        e2e_wait_for "Esc: quit"
        volume_steps "volumes from the boot image as a ${medium%%:*}" "$monitor-volumes-${medium%%:*}" \
            "alt-pgdn:Second:Vol 2/3:Second volume line" "1:Third:Vol 3/3:Third volume line"
        python3 "$here/qemu_monitor.py" "$monitor-volumes-${medium%%:*}" quit >/dev/null 2>&1 || true
    done
fi

# The loader's command line after the program's name is the reader's: a scheme it refuses.
e2e_start 80 25 "timeout --foreground 60 qemu-system-i386 -kernel charts.elf -append wrong" \
    "-display curses -m 16 -net none -serial none -parallel none; sleep 60"
e2e_wait_for "switched off"
e2e_check "a refused colour scheme from the loader's command line" \
    "Valid colours 0..18|The book is closed: the machine may be switched off." \
    "$(e2e_screen | sed 's/ *$//' | grep . | paste -sd '|')"
e2e_finish
