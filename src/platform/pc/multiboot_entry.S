/* The entry a multiboot loader (GRUB, or QEMU's -kernel) jumps to: the header that tells the
   loader this file is a bootable program, the reader's stack, and the interrupt entries: the
   timer's counts its tick, the others only end their interrupt (the keyboard's wakes the
   processor from hlt). */

#include "platform/pc/interrupt_layout.h"

/* The header: the magic number, no flags (the loader reads the ELF program headers), and the
   checksum that makes the three words add up to zero. */
        .set HEADER_MAGIC, 0x1BADB002
        .set HEADER_FLAGS, 0
        .section .multiboot_header, "a"
        .balign 4
        .long HEADER_MAGIC
        .long HEADER_FLAGS
        .long -(HEADER_MAGIC + HEADER_FLAGS)

        .section .bss
        .balign 16
reader_stack_bottom:
        .skip 262144
reader_stack_top:

        .section .text.entry, "ax"
        .global tessel_pc_start
        .type tessel_pc_start, @function
/* The loader leaves the magic value in EAX and the information record's address in EBX, with
   interrupts off and no stack. It has filled the zeroed data past the file's bytes with zeros;
   nothing here clears it again, for a book's file reaches into it with the volume bytes. */
tessel_pc_start:
        cld
        movl $reader_stack_top, %esp
        xorl %ebp, %ebp
        pushl %ebx
        pushl %eax
        call tessel_pc_main
1:      cli
        hlt
        jmp 1b

/* Line 0, the timer: one more tick in the word after the interrupt table, whose address the
   table register holds (SIDT stores its limit and base, the base at 2). */
        .global tessel_pc_timer_interrupt
tessel_pc_timer_interrupt:
        pushl %eax
        subl $8, %esp
        sidt 2(%esp)
        movl 4(%esp), %eax
        incl TESSEL_PC_TIMER_TICKS_OFFSET(%eax)
        addl $8, %esp
        movb $0x20, %al
        outb %al, $0x20
        popl %eax
        iret

/* Interrupt request lines 1..7: end of interrupt to the first controller. */
        .global tessel_pc_first_controller_interrupt
tessel_pc_first_controller_interrupt:
        pushl %eax
        movb $0x20, %al
        outb %al, $0x20
        popl %eax
        iret

/* Lines 8..15: end of interrupt to both controllers. */
        .global tessel_pc_second_controller_interrupt
tessel_pc_second_controller_interrupt:
        pushl %eax
        movb $0x20, %al
        outb %al, $0xA0
        outb %al, $0x20
        popl %eax
        iret

        .section .note.GNU-stack, "", @progbits
