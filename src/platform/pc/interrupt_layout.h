#pragma once
/* The layout of the interrupt table that its entries in multiboot_entry.S rely on, for the
   assembler and the compiler alike: 48 gates of 8 bytes (the processor's exceptions and the
   sixteen request lines), then the word that the timer's entry counts its ticks in. The
   entry finds the table through the processor's table register, so the count needs no
   fixed address of its own. */
#define TESSEL_PC_INTERRUPT_GATES 48
#define TESSEL_PC_TIMER_TICKS_OFFSET (TESSEL_PC_INTERRUPT_GATES * 8)
