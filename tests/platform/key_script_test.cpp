/*
 * Tests the notation for key presses, in which plain text stands for itself and other keys are
 * named between angle brackets. pc_keys turns it into PC codes and terminal_bytes into the bytes
 * an xterm sends. Tables fix the result of each, bad names must throw, and the last test joins the
 * two through KeyDecoder: the terminal bytes of a notation, once decoded, must equal its PC codes.
 */
#include "support/key_script.h"

#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace tessel {
namespace {

std::string ext(int scan_code) {
    return std::string(1, '\0') + static_cast<char>(scan_code);
}

TEST(KeyScript, PcCodesOfTheNotation) {
    struct Case {
        const char* notation;
        std::string codes;
    };
    // A '<' opens a name, so the character itself is written <lt>. In <alt--> the first hyphen
    // ends the modifier and the second is the key. Text is read as UTF-8 and turned into code page
    // 437, so c3 a9 gives the single byte 0x82.
    const Case cases[] = {
        {"abc", "abc"},
        {"f<down><pgdn>", "f" + ext(80) + ext(81)},
        {"<f1><f10><f11><f12>", ext(59) + ext(68) + ext(133) + ext(134)},
        {"<shift-f6><ctrl-f10><alt-f1><alt-f12>", ext(89) + ext(103) + ext(104) + ext(140)},
        {"<ins><del><left><right><home><end><up><pgup>",
         ext(82) + ext(83) + ext(75) + ext(77) + ext(71) + ext(79) + ext(72) + ext(73)},
        {"<ctrl-pgup><ctrl-pgdn><ctrl-home><alt-del><shift-up>",
         ext(132) + ext(118) + ext(119) + ext(163) + ext(72)},
        {"<alt-1><alt-0><alt-d><alt-D><alt-shift-d><Alt-Q><alt-->",
         ext(120) + ext(129) + ext(32) + ext(32) + ext(32) + ext(16) + ext(130)},
        {"<esc><enter><tab><bs><space><lt>", "\x1b\r\t\b <"},
        {"<alt-esc><alt-enter><alt-bs><shift-tab><ctrl-tab>",
         ext(1) + ext(28) + ext(14) + ext(15) + ext(148)},
        {"<ctrl-enter><ctrl-bs><ctrl-a><ctrl-z><ctrl-[><ctrl-->", "\n\x7f\x01\x1a\x1b\x1f"},
        {"<kp5><byte-0><byte-130><byte-255>", ext(76) + std::string(1, '\0') + "\x82\xff"},
        {"caf\xc3\xa9 \xe2\x94\x80", "caf\x82 \xc4"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pc_keys(c.notation), c.codes) << c.notation;
    }
}

TEST(KeyScript, XtermBytesOfTheNotation) {
    struct Case {
        const char* notation;
        std::string bytes;
    };
    // <bs> sends 127 and <ctrl-bs> sends 8, the reverse of their PC codes; a decoder whose erase
    // character is 127 turns them back.
    const Case cases[] = {
        {"a<down>", "a\x1b[B"},
        {"<alt-1><alt-D>", "\x1b"
                           "1\x1b"
                           "D"},
        {"<f1><shift-f1><f5><shift-f6><alt-f10>", "\x1bOP\x1b[1;2P\x1b[15~\x1b[17;2~\x1b[21;3~"},
        {"<home><ctrl-pgup><ctrl-left><kp5>", "\x1b[H\x1b[5;5~\x1b[1;5D\x1b[E"},
        {"<esc><enter><tab><bs><shift-tab><ctrl-bs><lt>", "\x1b\r\t\x7f\x1b[Z\b<"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(terminal_bytes(c.notation), c.bytes) << c.notation;
    }
}

TEST(KeyScript, BadNotationThrowsWithTheName) {
    // Among these are a name left open, an empty name, a byte above 255, two modifiers at once,
    // and a character with no code page 437 byte.
    const char* bad[] = {"<f13>", "<pgdown>", "<ctrl-1>",   "<alt-tab>",    "<shift-ctrl-f1>",
                         "a<",    "<>",       "<byte-256>", "<alt-byte-1>", "\xe2\x82\xac"};
    for (const char* notation : bad) {
        EXPECT_THROW(pc_keys(notation), std::invalid_argument) << notation;
    }
    try {
        pc_keys("ab<pgdown>");
        // Reached only when nothing is thrown. FAIL() then leaves the test, so the terminal_bytes
        // check at its end is not run.
        FAIL() << "no exception";
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(std::string(error.what()),
                  "unknown key name <pgdown> in key notation \"ab<pgdown>\"");
    }
    EXPECT_THROW(terminal_bytes("<f13>"), std::invalid_argument);
}

// What an xterm sends, through the decoder, is what the reader is meant to read.
TEST(KeyScript, XtermBytesDecodeToThePcCodes) {
    // <esc> stands only at the end of a row: followed by another key, its byte would be taken as
    // that key's Alt prefix. <alt-[> likewise needs the ESC of the next key to settle that it does
    // not start a sequence.
    const char* notations[] = {
        "text 123 ~!",
        "<f1><f2><f3><f4><f5><f6><f7><f8><f9><f10><f11><f12>",
        "<shift-f1><shift-f4><shift-f5><shift-f10><shift-f11><shift-f12>",
        "<ctrl-f1><ctrl-f4><ctrl-f9><ctrl-f10><ctrl-f12>",
        "<alt-f1><alt-f2><alt-f8><alt-f9><alt-f10><alt-f11>",
        "<home><up><pgup><left><right><end><down><pgdn><ins><del><kp5>",
        "<ctrl-home><ctrl-up><ctrl-pgup><ctrl-left><ctrl-right><ctrl-end><ctrl-down><ctrl-pgdn>",
        "<ctrl-ins><ctrl-del><alt-home><alt-up><alt-pgup><alt-left><alt-del><shift-down>",
        "<alt-a><alt-z><alt-shift-d><alt-0><alt-9><alt-=><alt-[><alt-]><alt-/><alt-\\>",
        "<enter><tab><bs><space><lt><shift-tab><ctrl-tab><ctrl-enter><ctrl-bs><ctrl-a>",
        "<alt-enter><alt-bs><alt-esc><esc>",
    };
    for (const char* notation : notations) {
        std::string bytes = terminal_bytes(notation);
        KeyDecoder decoder;
        decoder.feed(reinterpret_cast<const uint8_t*>(bytes.data()),
                     static_cast<int>(bytes.size()));
        decoder.expire(); // a trailing Esc waits for the escape wait
        std::string codes;
        while (decoder.has_output()) {
            codes += static_cast<char>(decoder.take());
        }
        EXPECT_EQ(codes, pc_keys(notation)) << notation;
    }
}

} // namespace
} // namespace tessel
