#include "platform/console_key_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessel {
namespace {

std::string ext(int scan_code) {
    return std::string(1, '\0') + static_cast<char>(scan_code);
}

std::string codes_of(const PcKeyCode& code) {
    return std::string(reinterpret_cast<const char*>(code.bytes), code.length);
}

constexpr uint32_t shift = console_state::shift;
constexpr uint32_t ctrl = console_state::left_ctrl;
constexpr uint32_t alt = console_state::left_alt;
constexpr uint32_t enhanced = console_state::enhanced_key;

struct EventCase {
    const char* what;
    ConsoleKeyEvent event;
    std::string codes;
    uint16_t page = 437; // the book's code page
};

// The events as a console reports them: virtual key, scan code, character, modifier state.
const std::vector<EventCase> event_cases = {
    {"a letter", {true, 0x41, 30, u'a', 0}, "a"},
    {"a capital", {true, 0x41, 30, u'A', shift}, "A"},
    {"a digit, a link's", {true, 0x35, 6, u'5', 0}, "5"},
    {"a key released", {false, 0x41, 30, u'a', 0}, ""},
    {"Shift alone", {true, 0x10, 42, 0, shift}, ""},
    {"Alt alone", {true, 0x12, 56, 0, alt}, ""},
    {"Down, grey", {true, 0x28, 80, 0, enhanced}, ext(80)},
    {"Down, keypad without Num Lock", {true, 0x28, 80, 0, 0}, ext(80)},
    {"keypad 2 with Num Lock types 2", {true, 0x62, 80, u'2', 0}, "2"},
    {"PgDn", {true, 0x22, 81, 0, 0}, ext(81)},
    {"End", {true, 0x23, 79, 0, 0}, ext(79)},
    {"Home", {true, 0x24, 71, 0, 0}, ext(71)},
    {"Ctrl-PgUp", {true, 0x21, 73, 0, ctrl}, ext(132)},
    {"Ctrl-PgDn, right Ctrl", {true, 0x22, 81, 0, console_state::right_ctrl}, ext(118)},
    {"F1", {true, 0x70, 59, 0, 0}, ext(59)},
    {"F12", {true, 0x7B, 88, 0, 0}, ext(134)},
    {"Shift-F5", {true, 0x74, 63, 0, shift}, ext(88)},
    {"Alt-F1", {true, 0x70, 59, 0, alt}, ext(104)},
    {"keypad 5 without Num Lock", {true, 0x0C, 76, 0, 0}, ext(76)},
    {"Alt-1", {true, 0x31, 2, u'1', alt}, ext(120)},
    {"Alt-0", {true, 0x30, 11, u'0', alt}, ext(129)},
    {"Alt-D, right Alt", {true, 0x44, 32, u'd', console_state::right_alt}, ext(32)},
    {"Alt-Shift-D", {true, 0x44, 32, u'D', alt | shift}, ext(32)},
    {"Esc with its character", {true, 0x1B, 1, 27, 0}, "\x1b"},
    {"Esc without a character", {true, 0x1B, 1, 0, 0}, "\x1b"},
    {"Alt-Esc", {true, 0x1B, 1, 0, alt}, ext(1)},
    {"Enter", {true, 0x0D, 28, 13, 0}, "\r"},
    {"Ctrl-Enter", {true, 0x0D, 28, 10, ctrl}, "\n"},
    {"Backspace", {true, 0x08, 14, 8, 0}, "\b"},
    {"Ctrl-Backspace", {true, 0x08, 14, 127, ctrl}, "\x7f"},
    {"Tab", {true, 0x09, 15, 9, 0}, "\t"},
    {"Shift-Tab", {true, 0x09, 15, 9, shift}, ext(15)},
    {"Ctrl-Tab", {true, 0x09, 15, 9, ctrl}, ext(148)},
    {"Ctrl-A", {true, 0x41, 30, 1, ctrl}, "\x01"},
    {"Ctrl-C as a key", {true, 0x43, 46, 3, ctrl}, "\x03"},
    {"Ctrl-Alt-A", {true, 0x41, 30, 1, ctrl | alt}, ""},
    {"AltGr-@ types @", {true, 0x51, 16, u'@', ctrl | console_state::right_alt}, "@"},
    {"e acute as its code page byte", {true, 0, 0, u'\u00e9', 0}, "\x82"},
    {"a box rule", {true, 0, 0, u'\u2550', 0}, "\xcd"},
    {"a character code page 437 lacks", {true, 0, 0, u'\u20ac', 0}, ""},
    {"half of a surrogate pair", {true, 0, 0, char16_t(0xD83D), 0}, ""},
    {"a Cyrillic letter in a book of 866", {true, 0, 0, u'\u0416', 0}, "\x86", 866},
    {"AltGr with a Cyrillic letter in 866", {true, 0, 0, u'\u0436', ctrl | alt}, "\xa6", 866},
    {"e acute, which 866 lacks", {true, 0, 0, u'\u00e9', 0}, "", 866},
};

TEST(ConsoleKeyEvents, GiveThePcCodesOfTheKeys) {
    for (const EventCase& c : event_cases) {
        const CodePage* page = find_code_page(c.page);
        ASSERT_NE(page, nullptr) << c.what;
        EXPECT_EQ(codes_of(pc_code_of_key_event(c.event, *page)), c.codes) << c.what;
    }
}

} // namespace
} // namespace tessel
