/* The reader's layout on a PC: loaded at 1 MiB, the multiboot header first in its file (a
   loader looks for it in the first 8 KiB), then code, constants (with the build id), the
   initialised data that holds the document block, and the zeroed data with the volume bytes
   and the stack. With no paging, nothing needs more than a cache line's alignment. */
ENTRY(tessel_pc_start)

SECTIONS
{
    . = 0x100000;
    .text : ALIGN(4096) {
        KEEP(*(.multiboot_header))
        *(.text.entry)
        *(.text .text.*)
    }
    .rodata : ALIGN(64) {
        *(.rodata .rodata.*)
        *(.note.gnu.build-id)
    }
    .data : ALIGN(64) {
        *(.data .data.*)
    }
    .bss : ALIGN(64) {
        /* The volume bytes first: `tessel` makes the file hold the bytes from here on that a
           book's volumes need, so nothing else of the zeroed data comes between. */
        *(.bss.tessel_volume_bytes)
        *(COMMON)
        *(.bss .bss.*)
    }
    /DISCARD/ : {
        *(.comment)
        *(.eh_frame .eh_frame_hdr)
        *(.note.gnu.property)
    }
}
