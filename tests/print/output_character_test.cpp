// The bytes each document character becomes on the printer and in a file, and the output
// error flag read after every character.

#include "print/golden_output.h"
#include "print/output_character.h"

#include <gtest/gtest.h>

#include <string>

namespace tessel {
namespace {

using namespace std::string_literals;

// The cases hand single characters straight to output_character, each with a fresh PrintFixture
// and a FakeOutput that collects the bytes. A table covers both destinations with their setting on
// and off, while the other tests make a write fail and follow output_error_flag from one character
// to the next.
const std::string eight_blanks(8, ' ');

struct Translation {
    // The epson columns hold the printer's bytes with send_epson_codes on and off, the style
    // columns a file's bytes with send_style_characters_to_file on and off.
    uint8_t character;
    std::string epson_on, epson_off, style_on, style_off;
};

// The s suffix keeps zero bytes: without it "\x1b-\x00" would become a string of two characters.
// Literals such as "\x1b" "E" are split because E would otherwise be read as another digit of the
// hex escape.
const Translation translations[] = {
    {13, "\r\n", "\r\n", "\r\n", "\r\n"},
    {9, eight_blanks, eight_blanks, eight_blanks, eight_blanks},
    {3, "\x1b-\x01"s, "", "\x03", ""},
    {4, "\x1b-\x00"s, "", "\x04", ""},
    {6,
     "\x1b"
     "E",
     "", "\x06", ""},
    {5,
     "\x1b"
     "F",
     "", "\x05", ""},
    {16,
     "\x1b"
     "4",
     "", "\x10", ""},
    {17,
     "\x1b"
     "5",
     "", "\x11", ""},
    {'A', "A", "A", "A", "A"},
    {'~', "~", "~", "~", "~"},
    {0xDB, "\xdb", "\xdb", "\xdb", "\xdb"},
    {10, "\n", "\n", "\n", "\n"},
    {12, "\f", "\f", "\f", "\f"},
    {15, "\x0f", "\x0f", "\x0f", "\x0f"},
    {26, "\x1a", "\x1a", "\x1a", "\x1a"},
    {0, "\0"s, "\0"s, "\0"s, "\0"s},
};

std::string output_of(uint8_t c, bool to_file, bool epson, bool style) {
    PrintFixture f("x\r");
    f.v.to_file = to_file;
    f.v.send_epson_codes = epson;
    f.v.send_style_characters_to_file = style;
    FakeOutput output;
    output.open = true;
    output_character(f.v, output, c);
    EXPECT_FALSE(f.v.output_error_flag);
    return output.bytes;
}

TEST(OutputCharacter, TranslationTable) {
    for (const Translation& t : translations) {
        // The setting of the other destination never matters.
        for (bool other : {false, true}) {
            SCOPED_TRACE("character " + std::to_string(t.character) + ", other setting " +
                         std::to_string(other));
            EXPECT_EQ(output_of(t.character, false, true, other), t.epson_on);
            EXPECT_EQ(output_of(t.character, false, false, other), t.epson_off);
            EXPECT_EQ(output_of(t.character, true, other, true), t.style_on);
            EXPECT_EQ(output_of(t.character, true, other, false), t.style_off);
        }
    }
}

TEST(OutputCharacter, FailedByteEndsOnlyItsCharacter) {
    PrintFixture f("x\r");
    FakeOutput output;
    output.open = true;
    // A tab is eight writes of a blank. Two are taken, the third fails and the other five are not
    // tried, so the next character starts right after two blanks.
    output.fail_once_at = 2;
    output_character(f.v, output, tab_character);
    EXPECT_EQ(output.bytes, "  ");
    EXPECT_TRUE(f.v.output_error_flag);
    output_character(f.v, output, 3);
    EXPECT_EQ(output.bytes, "  \x1b-\x01");
    EXPECT_FALSE(f.v.output_error_flag);
}

TEST(OutputCharacter, FlagRefreshedAfterCharacterThatWritesNothing) {
    PrintFixture f("x\r");
    f.v.send_epson_codes = false;
    FakeOutput output;
    output.open = true;
    output.error = true; // a write between two characters failed
    output_character(f.v, output, 6);
    EXPECT_TRUE(f.v.output_error_flag);
    // Reading the error for the character before also cleared it, so this one finds none although
    // it writes nothing either.
    output_character(f.v, output, 5);
    EXPECT_FALSE(f.v.output_error_flag);
    EXPECT_EQ(output.bytes, "");
}

} // namespace
} // namespace tessel
