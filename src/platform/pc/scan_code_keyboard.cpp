#include "platform/pc/scan_code_keyboard.h"

#include "platform/pc/port_io.h"

namespace tessel::pc {

namespace {

constexpr uint16_t data_port = 0x60;
constexpr uint16_t status_port = 0x64;
constexpr uint8_t output_buffer_full = 0x01;
constexpr uint8_t from_mouse = 0x20; // the byte is the auxiliary device's

} // namespace

void ScanCodeKeyboard::take_waiting_bytes() {
    for (uint8_t status = read_port(status_port); status & output_buffer_full;
         status = read_port(status_port)) {
        const uint8_t byte = read_port(data_port);
        if (!(status & from_mouse)) {
            decoder_.feed(byte);
        }
    }
}

bool ScanCodeKeyboard::escape_typed() {
    take_waiting_bytes();
    return decoder_.holds_escape();
}

bool ScanCodeKeyboard::key_available() {
    take_waiting_bytes();
    return decoder_.has_output();
}

uint8_t ScanCodeKeyboard::read_character() {
    while (!key_available()) {
        wait_for_interrupt();
    }
    return decoder_.take();
}

} // namespace tessel::pc
