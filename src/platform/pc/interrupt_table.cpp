#include "platform/pc/interrupt_table.h"

#include "platform/pc/port_io.h"

extern "C" void tessel_pc_timer_interrupt();
extern "C" void tessel_pc_first_controller_interrupt();
extern "C" void tessel_pc_second_controller_interrupt();

namespace tessel::pc {

namespace {

constexpr uint8_t interrupt_gate_type = 0x8E;
constexpr int first_line_vector = 0x20;
constexpr int second_line_vector = 0x28;

// The two 8259 interrupt controllers: command and data ports, and the initialisation words
// that move their lines to the vectors above, chained on line 2, in 8086 mode.
constexpr uint16_t first_command_port = 0x20;
constexpr uint16_t first_data_port = 0x21;
constexpr uint16_t second_command_port = 0xA0;
constexpr uint16_t second_data_port = 0xA1;
constexpr uint8_t initialise_with_four_words = 0x11;
constexpr uint8_t second_on_line_2 = 0x04;
constexpr uint8_t cascade_identity = 0x02;
constexpr uint8_t mode_8086 = 0x01;
// Lines 0 (the timer) and 1 (the keyboard) on; the rest masked.
constexpr uint8_t first_mask = 0xFC;
constexpr uint8_t second_mask = 0xFF;

struct [[gnu::packed]] TableRegister {
    uint16_t limit;
    uint32_t base;
};

uint16_t current_code_selector() {
    uint16_t selector;
    asm volatile("mov %%cs, %0" : "=r"(selector));
    return selector;
}

InterruptGate gate_to(void (*entry)(), uint16_t selector) {
    const auto address = reinterpret_cast<uintptr_t>(entry);
    return {static_cast<uint16_t>(address & 0xFFFF), selector, 0, interrupt_gate_type,
            static_cast<uint16_t>(address >> 16)};
}

} // namespace

void InterruptTable::install() {
    const uint16_t selector = current_code_selector();
    for (int vector = first_line_vector; vector < TESSEL_PC_INTERRUPT_GATES; ++vector) {
        void (*entry)() = vector < second_line_vector ? tessel_pc_first_controller_interrupt
                                                      : tessel_pc_second_controller_interrupt;
        gates[vector] =
            gate_to(vector == first_line_vector ? tessel_pc_timer_interrupt : entry, selector);
    }
    const TableRegister table{static_cast<uint16_t>(sizeof gates - 1),
                              static_cast<uint32_t>(reinterpret_cast<uintptr_t>(gates))};
    asm volatile("lidt %0" : : "m"(table));

    write_port(first_command_port, initialise_with_four_words);
    write_port(second_command_port, initialise_with_four_words);
    write_port(first_data_port, first_line_vector);
    write_port(second_data_port, second_line_vector);
    write_port(first_data_port, second_on_line_2);
    write_port(second_data_port, cascade_identity);
    write_port(first_data_port, mode_8086);
    write_port(second_data_port, mode_8086);
    write_port(first_data_port, first_mask);
    write_port(second_data_port, second_mask);
    asm volatile("sti");
}

} // namespace tessel::pc
