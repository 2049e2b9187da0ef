/* The reader's layout on a PC: loaded at 1 MiB, the multiboot header first in its file (a
   loader looks for it in the first 8 KiB), then code, constants, the initialised data that
   holds the document block, and the zeroed data with the stack. */
ENTRY(tessel_pc_start)

SECTIONS
{
    . = 0x100000;
    .text : ALIGN(4096) {
        KEEP(*(.multiboot_header))
        *(.text.entry)
        *(.text .text.*)
    }
    .rodata : ALIGN(4096) {
        *(.rodata .rodata.*)
    }
    .data : ALIGN(4096) {
        *(.data .data.*)
    }
    .bss : ALIGN(4096) {
        *(COMMON)
        *(.bss .bss.*)
    }
    /DISCARD/ : {
        *(.comment)
        *(.eh_frame .eh_frame_hdr)
        *(.note.gnu.property)
    }
}
