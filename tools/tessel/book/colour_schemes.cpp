#include "book/colour_schemes.h"

#include "common/colour_scheme_table.h"

namespace tessel {

ColourDefaults colour_scheme(int number) {
    if (number < 0 || number >= colour_scheme_count) {
        return delivered_colours;
    }
    const ColourTriple& row = colour_scheme_table[number];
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
