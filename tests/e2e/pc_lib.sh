# Shared by the tests of the book on a PC: source it after lib.sh. It sets PC_TEMPLATE, or
# ends the test as skipped where QEMU, the 32-bit compiler or the font of the code pages'
# glyphs is missing, and as failed where they are all there but the template was not built.
PC_TEMPLATE="$TESSEL_BIN/../lib/tessel/pc/tessel-reader.elf"
if ! command -v qemu-system-i386 >/dev/null 2>&1; then
    e2e_skip "qemu-system-i386 is not installed (package qemu-system-x86): PC book test skipped"
fi
if [ ! -f "$PC_TEMPLATE" ]; then
    if ! echo '#include <cstring>' | g++ -m32 -ffreestanding -x c++ -fsyntax-only - 2>/dev/null; then
        e2e_skip "g++ -m32 has no 32-bit headers (package g++-12-multilib): PC book test skipped"
    fi
    if [ ! -f "${TESSEL_PC_FONT:?}" ]; then
        e2e_skip "no $TESSEL_PC_FONT (package console-setup-linux): PC book test skipped"
    fi
    echo "not ok - no PC template at $PC_TEMPLATE (scripts/build-targets pc builds it)"
    exit 1
fi
