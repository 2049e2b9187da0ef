#!/usr/bin/env bash
# The book for a PC with no operating system booted by QEMU: the template's size, and the time
# from starting qemu-system-i386 -kernel to the book's first full screen (the command bar on
# the bottom row) in a tmux pane of 80x25, against the same for a tiny multiboot program made
# here that writes one word to the screen and halts: QEMU's own cost (its start, the BIOS, the
# load) is that program's time, and the reader's is the difference. QEMU's curses display
# redraws every 30 ms, which bounds what one run can tell. Median of RUNS runs.
#
#   bench/pc_boot_bench.sh [RUNS]     (default 9; the build folder needs scripts/build-targets pc)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TESSEL_BUILD_DIR:-$root/build}"
runs="${1:-9}"
template="$build/lib/tessel/pc/tessel-reader.elf"
for tool in qemu-system-i386 tmux; do
    command -v "$tool" >/dev/null || { echo "pc boot benchmark: $tool is missing; skipped"; exit 0; }
done
[ -f "$template" ] || { echo "pc boot benchmark: no $template (scripts/build-targets pc)"; exit 1; }
work=$(mktemp -d)
socket="tessel-pc-bench-$$"
trap 'tmux -L "$socket" kill-server >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

"$build/bin/tessel" bind -q "$root/docs/guide.tsl" --target pc -o "$work/guide.elf"
# Two books of 600 lines alike, one in code page 437 and one in 866, whose start loads the
# Cyrillic letters into the adapter's font.
for n in $(seq 600); do echo "Line $n of the book"; done >"$work/latin.tsl"
{
    echo "@codepage 866"
    for n in $(seq 600); do echo "Строка $n книги"; done
} >"$work/cyrillic.tsl"
for book in latin cyrillic; do
    "$build/bin/tessel" bind -q "$work/$book.tsl" --target pc -o "$work/$book.elf"
done
cat >"$work/tiny.S" <<'ASM'
        .section .multiboot_header, "a"
        .balign 4
        .long 0x1BADB002, 0, -0x1BADB002
        .text
        .global start
start:  movl $0x1F521F50, 0xB8000      /* "PR" */
        movl $0x1F421F4F, 0xB8004      /* "OB" */
        movl $0x1F201F45, 0xB8008      /* "E " */
1:      cli
        hlt
        jmp 1b
        .section .note.GNU-stack, "", @progbits
ASM
gcc -m32 -nostdlib -static -no-pie -Wl,--build-id=none -Wl,-e,start \
    -Wl,--section-start=.multiboot_header=0x100000 -Wl,-Ttext=0x100100 \
    "$work/tiny.S" -o "$work/tiny.elf"

# Milliseconds from starting QEMU with KERNEL until the pane shows TEXT.
boot_time() {
    local kernel=$1 text=$2 started now
    tmux -L "$socket" kill-server >/dev/null 2>&1 || true
    started=$(date +%s%N)
    tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -e LANG=C.UTF-8 \
        "qemu-system-i386 -kernel $kernel -display curses -m 16 -net none -serial none -parallel none"
    for _ in $(seq 4000); do
        if tmux -L "$socket" capture-pane -p 2>/dev/null | grep -qF -- "$text"; then
            now=$(date +%s%N)
            echo $(((now - started) / 1000000))
            tmux -L "$socket" kill-server >/dev/null 2>&1 || true
            return
        fi
        sleep 0.005
    done
    echo "timed out" >&2
    exit 1
}

# QEMU's share of one core over 5 s while the guide waits for a key, in percent.
idle_share() {
    local pid ticks_before ticks_after hz
    tmux -L "$socket" kill-server >/dev/null 2>&1 || true
    tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -e LANG=C.UTF-8 \
        "exec qemu-system-i386 -kernel $work/guide.elf -display curses -m 16 -net none -serial none -parallel none"
    boot_wait "Esc: quit"
    pid=$(tmux -L "$socket" display -p '#{pane_pid}')
    hz=$(getconf CLK_TCK)
    ticks_before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    sleep 5
    ticks_after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    tmux -L "$socket" kill-server >/dev/null 2>&1 || true
    echo "$ticks_before $ticks_after $hz" | awk '{printf "%.1f%% (%d of %d clock ticks)", ($2 - $1) * 100 / (5 * $3), $2 - $1, 5 * $3}'
}

# Waits until the pane shows TEXT.
boot_wait() {
    for _ in $(seq 4000); do
        tmux -L "$socket" capture-pane -p 2>/dev/null | grep -qF -- "$1" && return
        sleep 0.005
    done
    echo "timed out" >&2
    exit 1
}

median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

reader=$(for _ in $(seq "$runs"); do boot_time "$work/guide.elf" "Esc: quit"; done | median)
tiny=$(for _ in $(seq "$runs"); do boot_time "$work/tiny.elf" "PROBE"; done | median)
latin=$(for _ in $(seq "$runs"); do boot_time "$work/latin.elf" "Esc: quit"; done | median)
cyrillic=$(for _ in $(seq "$runs"); do boot_time "$work/cyrillic.elf" "Esc: quit"; done | median)
echo "| what | figure |"
echo "|---|---|"
echo "| QEMU | $(qemu-system-i386 --version | sed -n 's/^QEMU emulator version \([^ ]*\).*/\1/p') |"
printf '| template tessel-reader.elf, stripped | %s bytes |\n' "$(stat -c %s "$template")"
printf '| the guide as a PC book | %s bytes |\n' "$(stat -c %s "$work/guide.elf")"
echo "| QEMU -kernel to the first full screen of the guide (median of $runs) | $reader ms |"
echo "| QEMU -kernel to a one-word screen of a tiny program (QEMU's own cost) | $tiny ms |"
if [ $((reader - tiny)) -lt 30 ]; then
    echo "| the reader's part | under the display's 30 ms: too little to tell |"
else
    echo "| the reader's part | $((reader - tiny)) ms |"
fi
echo "| a book of 600 lines in code page 437, to its first screen | $latin ms |"
echo "| the same in code page 866, its letters loaded into the font | $cyrillic ms |"
echo "| QEMU's share of one core while the guide waits for a key | $(idle_share) |"
if command -v grub-mkrescue >/dev/null && command -v xorriso >/dev/null; then
    started=$(date +%s%N)
    "$build/bin/tessel" boot-image "$work/guide.elf" -o "$work/guide.iso" >/dev/null
    made=$((($(date +%s%N) - started) / 1000000))
    printf '| tessel boot-image of the guide (grub-mkrescue, BIOS modules only) | %s ms, %s bytes |\n' \
        "$made" "$(stat -c %s "$work/guide.iso")"
fi
