#include "platform/console_key_events.h"

namespace tessel {

namespace {

// The console's virtual keys that the PC keyboard has codes for.
namespace virtual_key {
constexpr uint16_t backspace = 0x08;
constexpr uint16_t tab = 0x09;
constexpr uint16_t clear = 0x0C; // keypad 5 without Num Lock
constexpr uint16_t enter = 0x0D;
constexpr uint16_t escape = 0x1B;
constexpr uint16_t page_up = 0x21;
constexpr uint16_t page_down = 0x22;
constexpr uint16_t end = 0x23;
constexpr uint16_t home = 0x24;
constexpr uint16_t left = 0x25;
constexpr uint16_t up = 0x26;
constexpr uint16_t right = 0x27;
constexpr uint16_t down = 0x28;
constexpr uint16_t insert = 0x2D;
constexpr uint16_t del = 0x2E;
constexpr uint16_t f1 = 0x70;
constexpr uint16_t f12 = 0x7B;
} // namespace virtual_key

// The named key of a virtual key, or named_count.
int named_key_of(uint16_t key) {
    using namespace pc_key;
    if (key >= virtual_key::f1 && key <= virtual_key::f12) {
        return f1 + (key - virtual_key::f1);
    }
    switch (key) {
    case virtual_key::home:
        return home;
    case virtual_key::up:
        return up;
    case virtual_key::page_up:
        return page_up;
    case virtual_key::left:
        return left;
    case virtual_key::right:
        return right;
    case virtual_key::end:
        return end;
    case virtual_key::down:
        return down;
    case virtual_key::page_down:
        return page_down;
    case virtual_key::insert:
        return insert;
    case virtual_key::del:
        return del;
    case virtual_key::clear:
        return keypad_5;
    default:
        return named_count;
    }
}

// The character that a control key types, whatever the console put in the event (some
// consoles leave Esc's character out).
int control_key_character(uint16_t key) {
    switch (key) {
    case virtual_key::backspace:
        return 8;
    case virtual_key::tab:
        return 9;
    case virtual_key::enter:
        return 13;
    case virtual_key::escape:
        return 27;
    default:
        return 0;
    }
}

} // namespace

PcKeyCode pc_code_of_key_event(const ConsoleKeyEvent& event, const CodePage& page) {
    if (!event.key_down) {
        return PcKeyCode{};
    }
    const uint32_t state = event.control_state;
    int modifiers = 0;
    if ((state & console_state::shift) != 0) {
        modifiers |= pc_key::shift;
    }
    if ((state & (console_state::left_ctrl | console_state::right_ctrl)) != 0) {
        modifiers |= pc_key::ctrl;
    }
    if ((state & (console_state::left_alt | console_state::right_alt)) != 0) {
        modifiers |= pc_key::alt;
    }
    const int named = named_key_of(event.virtual_key);
    if (named != pc_key::named_count && (event.character == 0 || named == pc_key::keypad_5)) {
        return named_key_code(named, modifiers);
    }
    const int control = control_key_character(event.virtual_key);
    if (control != 0) {
        // Ctrl-Backspace types 127 on a console.
        const bool ctrl_backspace = control == 8 && event.character == 127;
        return text_key_code(control, modifiers | (ctrl_backspace ? pc_key::ctrl : 0));
    }
    const int character = event.character;
    if (character == 0 || (character >= 0xD800 && character <= 0xDFFF)) {
        return PcKeyCode{};
    }
    const bool alt_graph = (modifiers & pc_key::ctrl) != 0 && (modifiers & pc_key::alt) != 0;
    if (alt_graph && character >= 32) {
        return text_key_code(character, 0, page);
    }
    if (character < 32) {
        // Ctrl with a letter or sign: the console has typed its control character already.
        if ((modifiers & pc_key::alt) != 0) {
            return PcKeyCode{};
        }
        return PcKeyCode{1, {static_cast<uint8_t>(character), 0}};
    }
    // The character has its Shift already.
    return text_key_code(character, modifiers & ~pc_key::shift, page);
}

} // namespace tessel
