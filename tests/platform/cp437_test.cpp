#include "common/code_pages.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

TEST(CodePage437, EveryByteButZeroComesBackFromItsGlyph) {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
    for (int byte = 1; byte < 256; ++byte) {
        EXPECT_EQ(byte_of_glyph(glyph_of(static_cast<uint8_t>(byte))), byte) << "byte " << byte;
    }
    // Byte 0 shows as a blank; the blank is the space.
    EXPECT_EQ(glyph_of(0), U' ');
    // Bytes 0 and 32 share this glyph, so the way back can give only one of them; that is why the
    // loop starts at 1.
    EXPECT_EQ(byte_of_glyph(U' '), 32);
}

TEST(CodePage437, KnownGlyphs) {
    struct Case {
        int byte;
        char32_t glyph;
    };
    const Case cases[] = {
        {1, U'\u263A'},   {2, U'\u263B'},   {3, U'\u2665'},   {7, U'\u2022'},   {10, U'\u25D9'},
        {13, U'\u266A'},  {19, U'\u203C'},  {20, U'\u00B6'},  {21, U'\u00A7'},  {24, U'\u2191'},
        {27, U'\u2190'},  {31, U'\u25BC'},  {65, U'A'},       {126, U'~'},      {127, U'\u2302'},
        {128, U'\u00C7'}, {130, U'\u00E9'}, {158, U'\u20A7'}, {169, U'\u2310'}, {176, U'\u2591'},
        {179, U'\u2502'}, {196, U'\u2500'}, {201, U'\u2554'}, {219, U'\u2588'}, {224, U'\u03B1'},
        {225, U'\u00DF'}, {230, U'\u00B5'}, {249, U'\u2219'}, {250, U'\u00B7'}, {254, U'\u25A0'},
        {255, U'\u00A0'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(glyph_of(static_cast<uint8_t>(c.byte)), c.glyph) << "byte " << c.byte;
    }
}

TEST(CodePage437, CharactersWithoutAByteAndLookAlikes) {
    EXPECT_EQ(byte_of_glyph(U'\u20AC'), -1);  // euro sign
    EXPECT_EQ(byte_of_glyph(U'\u0001'), -1);  // a control code is no glyph
    EXPECT_EQ(byte_of_glyph(U'\u00E8'), 138); // e grave
    EXPECT_EQ(byte_of_glyph(U'\u03B2'), 225); // Greek beta typed for the sharp s
    EXPECT_EQ(byte_of_glyph(U'\u03BC'), 230); // Greek mu typed for the micro sign
    EXPECT_EQ(byte_of_glyph(U'\U0001F600'), -1);
}

TEST(CodePage437, AsciiStandIns) {
    for (int byte = 0; byte < 256; ++byte) {
        char c = ascii_stand_in(static_cast<uint8_t>(byte));
        EXPECT_TRUE(c >= 32 && c < 127) << "byte " << byte;
        // Printable ASCII, 32 to 126, must stand for itself; the bytes outside it only need some
        // printable character here.
        if (byte >= 32 && byte < 127) {
            EXPECT_EQ(c, static_cast<char>(byte));
        }
    }
    const std::pair<int, char> cases[] = {{0, ' '},   {128, 'C'}, {130, 'e'}, {142, 'A'},
                                          {164, 'n'}, {176, '#'}, {178, '#'}, {179, '|'},
                                          {186, '|'}, {196, '-'}, {205, '-'}, {201, '+'},
                                          {197, '+'}, {217, '+'}, {219, '#'}, {255, ' '}};
    for (auto [byte, stand_in] : cases) {
        EXPECT_EQ(ascii_stand_in(static_cast<uint8_t>(byte)), stand_in) << "byte " << byte;
    }
}

} // namespace
} // namespace tessel
