#include "platform/pc/interval_timer.h"

#include "platform/pc/port_io.h"
#include "platform/pc/scan_code_keyboard.h"

namespace tessel::pc {

namespace {

constexpr uint16_t channel_0_port = 0x40;
constexpr uint16_t mode_port = 0x43;
// Channel 0, low byte then high byte, mode 2 (rate generator), binary.
constexpr uint8_t channel_0_rate_generator = 0x34;
constexpr uint8_t latch_channel_0 = 0x00;
// The timer's input runs at 1,193,182 Hz: 1193 counts make a millisecond.
constexpr uint16_t counts_per_millisecond = 1193;

} // namespace

void IntervalTimer::start() {
    write_port(mode_port, channel_0_rate_generator);
    write_port(channel_0_port, counts_per_millisecond & 0xFF);
    write_port(channel_0_port, counts_per_millisecond >> 8);
    last_count_ = read_counter();
}

uint16_t IntervalTimer::read_counter() {
    write_port(mode_port, latch_channel_0);
    const uint8_t low = read_port(channel_0_port);
    const uint8_t high = read_port(channel_0_port);
    return static_cast<uint16_t>(low | high << 8);
}

// The counter runs down from 1193 and starts again: what it ran since the last look, taken
// round the reload.
uint32_t IntervalTimer::elapsed_milliseconds() {
    const uint16_t count = read_counter();
    const int ran = last_count_ - count;
    elapsed_counts_ += static_cast<uint32_t>(ran >= 0 ? ran : ran + counts_per_millisecond);
    last_count_ = count;
    return elapsed_counts_ / counts_per_millisecond;
}

void IntervalTimer::delay(uint16_t milliseconds) {
    const uint32_t start = elapsed_milliseconds();
    while (elapsed_milliseconds() - start < milliseconds) {
        if (keyboard_) {
            keyboard_->take_waiting_bytes();
        }
        wait_for_interrupt();
    }
}

} // namespace tessel::pc
