/*
 * Turns a scheme number into its three colours and finds the number again by trying the schemes in
 * rising order. The table lists normal, highlight, bar, while ColourDefaults starts with the bar,
 * so colour_scheme reorders them: row 15 becomes 0x70, 0x9F, 0x9E.
 */
#include "book/colour_schemes.h"

namespace tessel {

namespace {

struct SchemeRow {
    uint8_t normal;
    uint8_t highlight;
    uint8_t bar;
};

// Normal, highlight and bar attribute of each scheme, as the reader's colour option sets them.
constexpr std::array<SchemeRow, colour_scheme_count> scheme_rows = {{
    {0x07, 0x0E, 0x70}, // 0
    {0x07, 0x0C, 0x80}, // 1
    {0x07, 0x0C, 0x40}, // 2
    {0x07, 0x0E, 0x80}, // 3
    {0x07, 0x0F, 0x1E}, // 4
    {0x0F, 0x0E, 0x4F}, // 5
    {0x02, 0x03, 0x80}, // 6
    {0x0E, 0x0F, 0x1F}, // 7
    {0x03, 0x0F, 0x90}, // 8
    {0x03, 0x0F, 0x30}, // 9
    {0x1F, 0x1E, 0x90}, // 10
    {0x1F, 0x1E, 0x70}, // 11
    {0x1F, 0x1E, 0x30}, // 12
    {0x1E, 0x1F, 0x70}, // 13
    {0x1A, 0x1F, 0x90}, // 14
    {0x9F, 0x9E, 0x70}, // 15
    {0x5E, 0x5F, 0x40}, // 16
    {0x8F, 0x8E, 0x70}, // 17
    {0x6E, 0x6F, 0x40}, // 18
}};

} // namespace

ColourDefaults colour_scheme(int number) {
    // at() throws std::out_of_range for a number outside 0 to 18; a negative one becomes a huge
    // index and throws too.
    const SchemeRow& row = scheme_rows.at(static_cast<size_t>(number));
    return {row.bar, row.normal, row.highlight};
}

std::optional<int> scheme_with_colours(const ColourDefaults& colours) {
    for (int number = 0; number < colour_scheme_count; ++number) {
        if (colour_scheme(number) == colours) {
            return number;
        }
    }
    return std::nullopt;
}

} // namespace tessel
