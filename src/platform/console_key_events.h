#pragma once
// The key events of a Windows console as the PC keyboard's codes. A console reports each key
// press with its virtual key, its scan code, the character it types and the state of the
// modifier keys; this turns one event into the codes the reader reads. Pure, so that it is
// the same on every machine the tests run on.

#include "platform/pc_key_table.h"

#include <cstdint>

namespace tessel {

// The fields of a console's key event that tell the key.
struct ConsoleKeyEvent {
    bool key_down = true;
    uint16_t virtual_key = 0;
    uint16_t scan_code = 0;
    char16_t character = 0;
    uint32_t control_state = 0;
};

// The console's modifier state bits.
namespace console_state {
constexpr uint32_t right_alt = 0x0001;
constexpr uint32_t left_alt = 0x0002;
constexpr uint32_t right_ctrl = 0x0004;
constexpr uint32_t left_ctrl = 0x0008;
constexpr uint32_t shift = 0x0010;
constexpr uint32_t enhanced_key = 0x0100;
} // namespace console_state

// The PC code of a key press; none for a release, a modifier key alone, or a key the PC
// keyboard has no code for. Ctrl and Alt held together with a character (AltGr on many
// layouts) type that character. Characters become their bytes in `page`, the book's code page.
PcKeyCode pc_code_of_key_event(const ConsoleKeyEvent& event,
                               const CodePage& page = code_page_437());

} // namespace tessel
