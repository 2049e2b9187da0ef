#pragma once
// The interrupt table the reader installs so that hlt can wait: the timer's and the keyboard's
// interrupt lines (moved above the processor's own exceptions) wake the processor; the
// timer's entry also counts its ticks, in the word after the gates. Every other line stays
// masked.

#include "platform/pc/interrupt_layout.h"

#include <cstddef>
#include <cstdint>

namespace tessel::pc {

struct InterruptGate {
    uint16_t offset_low;
    uint16_t code_selector;
    uint8_t zero;
    uint8_t type; // present, ring 0, 32-bit interrupt gate
    uint16_t offset_high;
};
static_assert(sizeof(InterruptGate) == 8);

struct InterruptTable {
    // Fills the table, loads it, sets the two interrupt controllers and enables interrupts.
    void install();

    alignas(8) InterruptGate gates[TESSEL_PC_INTERRUPT_GATES] = {};
    // The timer's ticks since `install`, counted by its interrupt entry.
    volatile uint32_t timer_ticks = 0;
};
static_assert(offsetof(InterruptTable, timer_ticks) == TESSEL_PC_TIMER_TICKS_OFFSET);

} // namespace tessel::pc
