// The PC keyboard's scan codes (set 1) turned into the reader's key codes: a table of byte
// sequences, as the 8042 controller hands them over, and the codes that come out.

#include "platform/pc/scan_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessel::pc {
namespace {

// "\0" and a code, as the reader reads an extended key.
std::string ext(int code) {
    return std::string(1, '\0') + static_cast<char>(code);
}

struct ScanCase {
    const char* what;
    std::vector<uint8_t> bytes;
    std::string codes;
};

const std::vector<ScanCase> scan_cases = {
    {"a letter pressed and released", {0x1E, 0x9E}, "a"},
    {"Shift gives the capital", {0x2A, 0x1E, 0x9E, 0xAA, 0x1E}, "Aa"},
    {"right Shift too", {0x36, 0x30, 0xB6, 0x30}, "Bb"},
    {"Caps Lock turns letters over, and Shift back", {0x3A, 0xBA, 0x1E, 0x2A, 0x1E}, "Aa"},
    {"Caps Lock leaves digits", {0x3A, 0xBA, 0x02}, "1"},
    {"shifted digits and signs",
     {0x2A, 0x02, 0x03, 0x0C, 0x0D, 0x27, 0x28, 0x29, 0x2B, 0x35},
     "!@_+:\"~|?"},
    {"unshifted signs",
     {0x1A, 0x1B, 0x27, 0x28, 0x29, 0x2B, 0x33, 0x34, 0x35, 0x39},
     "[];'`\\,./ "},
    {"Esc, Enter, Backspace, Tab", {0x01, 0x1C, 0x0E, 0x0F}, "\x1b\r\b\t"},
    {"Ctrl with letters and signs",
     {0x1D, 0x1E, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C},
     "\x01\x1a\x1b\x1c\x1d\x1e\x1f"},
    {"Ctrl-Enter and Ctrl-Backspace", {0x1D, 0x1C, 0x0E}, "\n\x7f"},
    {"right Ctrl, released",
     {0xE0, 0x1D, 0x1E, 0xE0, 0x9D, 0x1E},
     "\x01"
     "a"},
    {"Alt with letters, also shifted",
     {0x38, 0x10, 0x1E, 0x2C, 0x2A, 0x20},
     ext(16) + ext(30) + ext(44) + ext(32)},
    {"Alt with digits",
     {0x38, 0x02, 0x0A, 0x0B, 0x0C, 0x0D},
     ext(120) + ext(128) + ext(129) + ext(130) + ext(131)},
    {"right Alt as Alt", {0xE0, 0x38, 0x02, 0xE0, 0xB8, 0x02}, ext(120) + "1"},
    {"Alt with Esc, Backspace, Enter and signs",
     {0x38, 0x01, 0x0E, 0x1C, 0x1A, 0x35},
     ext(1) + ext(14) + ext(28) + ext(26) + ext(53)},
    {"F1, F10, F11, F12", {0x3B, 0x44, 0x57, 0x58}, ext(59) + ext(68) + ext(133) + ext(134)},
    {"Shift, Ctrl and Alt with function keys",
     {0x2A, 0x3D, 0xAA, 0x1D, 0x44, 0x9D, 0x38, 0x43},
     ext(86) + ext(103) + ext(112)},
    {"Shift-Tab", {0x2A, 0x0F}, ext(15)},
    {"grey cursor keys",
     {0xE0, 0x48, 0xE0, 0x50, 0xE0, 0x49, 0xE0, 0x51, 0xE0, 0x47, 0xE0, 0x4F},
     ext(72) + ext(80) + ext(73) + ext(81) + ext(71) + ext(79)},
    {"a grey key between the shifts a keyboard fakes",
     {0xE0, 0x2A, 0xE0, 0x48, 0xE0, 0xC8, 0xE0, 0xAA, 0x1E},
     ext(72) + "a"},
    {"Ctrl with cursor keys",
     {0x1D, 0xE0, 0x49, 0xE0, 0x51, 0xE0, 0x47, 0xE0, 0x4F},
     ext(132) + ext(118) + ext(119) + ext(117)},
    {"Alt with cursor keys", {0x38, 0xE0, 0x48, 0xE0, 0x53}, ext(152) + ext(163)},
    {"keypad without Num Lock: cursor keys, and 5",
     {0x48, 0x51, 0x4C, 0x52},
     ext(72) + ext(81) + ext(76) + ext(82)},
    {"keypad with Num Lock: digits and point", {0x45, 0xC5, 0x47, 0x48, 0x52, 0x53}, "780."},
    {"Shift undoes Num Lock", {0x45, 0xC5, 0x2A, 0x48}, ext(72)},
    {"keypad signs, Enter and slash", {0x37, 0x4A, 0x4E, 0xE0, 0x1C, 0xE0, 0x35}, "*-+\r/"},
    {"the Pause key's sequence gives nothing", {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5, 0x1E}, "a"},
    {"keys with no code give nothing", {0x1D, 0x02, 0x56, 0x46, 0x38, 0x0F, 0x59}, ""},
    {"releases alone give nothing", {0x9E, 0xAA, 0x81}, ""},
};

TEST(ScanCodeDecoder, TurnsScanCodesIntoKeyCodes) {
    for (const ScanCase& c : scan_cases) {
        ScanCodeDecoder decoder;
        for (const uint8_t byte : c.bytes) {
            decoder.feed(byte);
        }
        std::string codes;
        while (decoder.has_output()) {
            codes += static_cast<char>(decoder.take());
        }
        EXPECT_EQ(codes, c.codes) << c.what;
    }
}

// Esc waiting to be read, told apart from an extended key whose code is 27 (Alt-]).
TEST(ScanCodeDecoder, TellsAnEscWaiting) {
    const struct {
        std::vector<uint8_t> bytes;
        bool escape;
    } cases[] = {
        {{0x1E, 0x01, 0x1E}, true},
        {{0x38, 0x1B}, false},
        {{0x38, 0x1B, 0xB8, 0x01}, true},
        {{0x1E, 0x81}, false},
    };
    for (const auto& c : cases) {
        ScanCodeDecoder decoder;
        for (const uint8_t byte : c.bytes) {
            decoder.feed(byte);
        }
        EXPECT_EQ(decoder.holds_escape(), c.escape) << c.bytes.size();
    }
}

// A full queue keeps what it holds and never splits an extended key.
TEST(ScanCodeDecoder, FullQueueDropsWholeKeys) {
    ScanCodeDecoder decoder;
    for (int i = 0; i < 63; ++i) {
        decoder.feed(0x1E);
    }
    decoder.feed(0x3B); // F1 needs two places; one is left
    decoder.feed(0x30);
    std::string codes;
    while (decoder.has_output()) {
        codes += static_cast<char>(decoder.take());
    }
    EXPECT_EQ(codes, std::string(63, 'a') + "b");
}

} // namespace
} // namespace tessel::pc
