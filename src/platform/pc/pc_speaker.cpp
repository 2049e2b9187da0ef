#include "platform/pc/pc_speaker.h"

#include "platform/pc/interval_timer.h"
#include "platform/pc/port_io.h"

namespace tessel::pc {

namespace {

constexpr uint16_t channel_2_port = 0x42;
constexpr uint16_t mode_port = 0x43;
// Channel 2, low byte then high byte, mode 3 (square wave), binary.
constexpr uint8_t channel_2_square_wave = 0xB6;
// 1,193,182 Hz divided down to a tone of 880 Hz.
constexpr uint16_t tone_divisor = 1356;
// The system control port: bit 0 lets channel 2 run, bit 1 connects it to the speaker.
constexpr uint16_t system_control_port = 0x61;
constexpr uint8_t speaker_on = 0x03;

} // namespace

void PcSpeaker::ring() {
    write_port(mode_port, channel_2_square_wave);
    write_port(channel_2_port, tone_divisor & 0xFF);
    write_port(channel_2_port, tone_divisor >> 8);
    const uint8_t control = read_port(system_control_port);
    write_port(system_control_port, control | speaker_on);
    timer_.delay(bell_milliseconds);
    write_port(system_control_port, static_cast<uint8_t>(control & ~speaker_on));
}

} // namespace tessel::pc
