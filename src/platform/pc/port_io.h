#pragma once
// The processor's I/O ports, read and written a byte at a time.

#include <cstdint>

namespace tessel::pc {

inline uint8_t read_port(uint16_t port) {
    uint8_t value;
    asm volatile("inb %1, %0" : "=a"(value) : "Nd"(port));
    return value;
}

inline void write_port(uint16_t port, uint8_t value) {
    asm volatile("outb %0, %1" : : "a"(value), "Nd"(port));
}

// The object at a fixed physical address (the screen buffer, the BIOS data area). The empty
// asm keeps the compiler from reasoning about an object it did not place there.
template <typename T> T& at_physical_address(uintptr_t address) {
    asm("" : "+r"(address));
    return *reinterpret_cast<T*>(address);
}

// Sleeps until the next interrupt (the timer's tick at the latest).
inline void wait_for_interrupt() {
    asm volatile("hlt");
}

// Stops the processor for good: interrupts off, then halted.
[[noreturn]] inline void halt_for_good() {
    for (;;) {
        asm volatile("cli; hlt");
    }
}

} // namespace tessel::pc
