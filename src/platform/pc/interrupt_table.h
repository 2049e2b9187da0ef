#pragma once
// The interrupt table the reader installs so that hlt can wait: the timer's and the keyboard's
// interrupt lines (moved above the processor's own exceptions) only wake the processor; their
// entries end the interrupt and return. Every other line stays masked.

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

class InterruptTable {
  public:
    // Fills the table, loads it, sets the two interrupt controllers and enables interrupts.
    void install();

  private:
    static constexpr int entries = 0x30; // the exceptions and the sixteen request lines
    alignas(8) InterruptGate gates_[entries] = {};
};

} // namespace tessel::pc
