#!/usr/bin/env bash
# Books in other code pages on a PC: the letters code page 437 has not are loaded into the
# adapter's font, so that the picture of each cell (QEMU's screendump) is the font's glyph of
# the letter (866's Cyrillic, 850's ø and Ð); a character 437 holds at another byte (850's ¢
# and §) shows the adapter's own glyph, as in a book in 437; ASCII keeps the adapter's glyphs.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/pc_lib.sh"

# Binds the book NAME in PAGE whose first line is TEXT, boots it, and writes the glyphs of
# that line's first COUNT cells to NAME.glyphs.
boot_and_read() {
    local name=$1 page=$2 text=$3 count=$4
    printf '@codepage %s\n@title %s\n%s\n' "$page" "$name" "$text" >"$E2E_DIR/$name.tsl"
    "$TESSEL_BIN/tessel" bind -q "$E2E_DIR/$name.tsl" --target pc -o "$E2E_DIR/$name.elf"
    e2e_start 80 25 "timeout --foreground 60 qemu-system-i386 -kernel $name.elf -display curses" \
        "-m 16 -net none -serial none -parallel none -monitor unix:$name.sock,server,nowait;" \
        "sleep 60"
    e2e_wait_for "Esc: quit"
    e2e_settle
    python3 "$here/qemu_monitor.py" "$E2E_DIR/$name.sock" "screendump $E2E_DIR/$name.ppm" \
        quit >/dev/null 2>&1 || true
    python3 "$here/pc_glyphs.py" screen "$E2E_DIR/$name.ppm" 1 0 "$count" >"$E2E_DIR/$name.glyphs"
}

# Glyph N (from 1) of the cells of NAME, or of the font's glyphs of TEXT.
cell() { sed -n "$2p" "$E2E_DIR/$1.glyphs"; }
font() { python3 "$here/pc_glyphs.py" font "$TESSEL_PC_FONT" "$1"; }

boot_and_read plain 437 '¢§ Ab' 5
boot_and_read cyrillic 866 'Жж Ёё № Ab' 10
boot_and_read western 850 '¢§ øÐ Ab' 8

e2e_check "866: Жж Ёё № are the font's glyphs" "$(font 'ЖжЁё№')" \
    "$(for n in 1 2 4 5 7; do cell cyrillic $n; done)"
e2e_check "850: øÐ are the font's glyphs" "$(font 'øÐ')" "$(cell western 4; cell western 5)"
e2e_check "850: ¢§ are the adapter's own, as in a book in 437" \
    "$(cell plain 1; cell plain 2)" "$(cell western 1; cell western 2)"
for name in cyrillic:9 western:7; do
    e2e_check "${name%:*}: ASCII keeps the adapter's glyphs" "$(cell plain 4; cell plain 5)" \
        "$(cell "${name%:*}" "${name#*:}"; cell "${name%:*}" $((${name#*:} + 1)))"
done
e2e_check "the adapter's glyphs compared are not blank" "" \
    "$(for n in 1 2 4 5; do cell plain $n; done | grep -x '0*' || true)"
e2e_finish
