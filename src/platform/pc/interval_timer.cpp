#include "platform/pc/interval_timer.h"

#include "platform/pc/port_io.h"
#include "platform/pc/scan_code_keyboard.h"

namespace tessel::pc {

namespace {

constexpr uint16_t channel_0_port = 0x40;
constexpr uint16_t mode_port = 0x43;
// Channel 0, low byte then high byte, mode 2 (rate generator), binary.
constexpr uint8_t channel_0_rate_generator = 0x34;
// The timer's input runs at 1,193,182 Hz: 11932 counts make a tick of 10 ms.
constexpr uint16_t counts_per_tick = 11932;
constexpr uint32_t milliseconds_per_tick = 10;

} // namespace

void IntervalTimer::start() {
    write_port(mode_port, channel_0_rate_generator);
    write_port(channel_0_port, counts_per_tick & 0xFF);
    write_port(channel_0_port, counts_per_tick >> 8);
}

// The first tick may come at once: the wait is for one tick more than the time holds.
void IntervalTimer::delay(uint16_t milliseconds) {
    const uint32_t ticks = milliseconds / milliseconds_per_tick + 1;
    const uint32_t start = interrupts_.timer_ticks;
    while (interrupts_.timer_ticks - start < ticks) {
        keyboard_.take_waiting_bytes();
        wait_for_interrupt();
    }
}

} // namespace tessel::pc
