// Curses' output written the shorter way with the same meaning: SGR sequences joined, default
// parameters left out, moves to the next row as line feeds where the cursor is known.

#include "platform/terminal/shorter_sequences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessel {
namespace {

// Feeds append_shorter a string of terminal output and compares the shorter string it appends. A
// case starts with the cursor unknown, and a line feed can replace a move only after an absolute
// position has made the row known. Cases that expect their input unchanged mark where that
// knowledge is lost or a line feed would scroll.
struct ShorterCase {
    const char* what;
    std::string bytes;
    std::string expected;
};

TEST(ShorterSequences, SameMeaningFewerBytes) {
    // Two traces. From row 3, column 10, two up, five left and one down give row 2, column 5;
    // after the carriage return, row 3 is the next row and becomes a line feed. From column 79,
    // "ab" ends in column 80 with the row still known, while "abc" wraps and the move stays. Where
    // an escape is followed by the digit 8, the literal is split, because \x would take the digit
    // as part of its number.
    const std::vector<ShorterCase> cases = {
        {"adjacent SGR sequences as one", "\x1b[97m\x1b[104mab", "\x1b[97;104mab"},
        {"an empty SGR joined is written as 0", "\x1b[m\x1b[30m\x1b[47m", "\x1b[0;30;47m"},
        {"an empty SGR joined last", "\x1b[30m\x1b[m", "\x1b[30;0m"},
        {"an empty SGR alone", "\x1b[m", "\x1b[m"},
        {"text between SGR sequences", "\x1b[97mx\x1b[104m", "\x1b[97mx\x1b[104m"},
        {"column 1 left out", "\x1b[24;1H\x1b[1;1H\x1b[24;3H", "\x1b[24H\x1b[H\x1b[24;3H"},
        {"the whole screen's region", "\x1b[2;24r\x1b[1;25r\x1b[1;24r",
         "\x1b[2;24r\x1b[r\x1b[1;24r"},
        {"private sequences and UTF-8 text as they are",
         "\x1b[?1049h\x1b[?25l\x1b(B\xe2\x86\x91\x1b[K",
         "\x1b[?1049h\x1b[?25l\x1b(B\xe2\x86\x91\x1b[K"},
        {"a sequence cut short", "ab\x1b[97", "ab\x1b[97"},
        // The next row by a line feed, once the cursor is known.
        {"CR then the next row", "\x1b[3;1Habc\r\x1b[4d", "\x1b[3Habc\r\n"},
        {"the next row and a column", "\x1b[3;3Habc\x1b[4;3H", "\x1b[3;3Habc\n\x1b[3G"},
        {"the next row, column 1", "\x1b[3;3Habc\x1b[4;1H", "\x1b[3;3Habc\r\n"},
        {"rows one after the other", "\x1b[2;5Hx\x1b[3;5Hy\x1b[4;5Hz",
         "\x1b[2;5Hx\n\x1b[5Gy\n\x1b[5Gz"},
        {"along the same row", "\x1b[25;2HEnd\x1b[25;76H1700\x1b[25;1H",
         "\x1b[25;2HEnd\x1b[76G1700\r"},
        // Not where the cursor is not known, or a line feed would do something else.
        {"cursor not known, then known", "abc\r\x1b[4d\x1b[5;3H", "abc\r\x1b[4d\n\x1b[3G"},
        {"not the next row", "\x1b[3;1Habc\r\x1b[5d", "\x1b[3Habc\r\x1b[5d"},
        {"VPA from a column other than 1", "\x1b[3;1Habc\x1b[4d", "\x1b[3Habc\x1b[4d"},
        {"the last row of the region scrolls", "\x1b[2;10r\x1b[10;1Hx\r\x1b[11d",
         "\x1b[2;10r\x1b[10Hx\r\x1b[11d"},
        {"the region's first row after setting it", "\x1b[2;10r\x1b[2d", "\x1b[2;10r\n"},
        {"the last row of the screen", "\x1b[25;1Hx\r\x1b[26d", "\x1b[25Hx\r\x1b[26d"},
        {"a wrap past the last column", "\x1b[3;79Habc\r\x1b[4d", "\x1b[3;79Habc\r\x1b[4d"},
        {"text up to the last column", "\x1b[3;79Hab\r\x1b[4d", "\x1b[3;79Hab\r\n"},
        {"a tab", "\x1b[3;1Ha\tb\x1b[4;3H", "\x1b[3Ha\tb\x1b[4;3H"},
        {"a restored cursor",
         "\x1b[3;1H\x1b"
         "8\r\x1b[4d",
         "\x1b[3H\x1b"
         "8\r\x1b[4d"},
        {"an unknown sequence", "\x1b[3;1H\x1b[2Z\r\x1b[4d", "\x1b[3H\x1b[2Z\r\x1b[4d"},
        {"a repeated character past the edge", "\x1b[3;70Ha\x1b[20b\r\x1b[4d",
         "\x1b[3;70Ha\x1b[20b\r\x1b[4d"},
        {"moves that are followed", "\x1b[3;10H\x1b[2A\x1b[5D\x1b[1B\r\x1b[3d",
         "\x1b[3;10H\x1b[2A\x1b[5D\x1b[1B\r\n"},
    };
    for (const ShorterCase& c : cases) {
        // New for each case, since the function adds to what the string holds.
        std::string out;
        // The screen is 25 rows by 80 columns, so a region of 1 to 25 is the whole screen and
        // loses its parameters, while 1 to 24 keeps them.
        append_shorter(c.bytes, 25, 80, out);
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

} // namespace
} // namespace tessel
