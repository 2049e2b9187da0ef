#pragma once
// The nineteen colour schemes the reader offers, as `@colours N` names them.

#include "common/colour_scheme_table.h"

#include <array>
#include <cstdint>
#include <optional>

namespace tessel {

struct ColourDefaults {
    uint8_t bar = 0x70;
    uint8_t normal = 0x9F;
    uint8_t highlight = 0x9E;
    bool operator==(const ColourDefaults&) const = default;
};

constexpr int colour_scheme_count = highest_colour_scheme + 1;
// The colours of scheme `number` (0..18), as the reader's colour option sets them.
ColourDefaults colour_scheme(int number);
// The lowest scheme number with exactly these colours, or nothing.
std::optional<int> scheme_with_colours(const ColourDefaults& colours);
// The colour defaults of a reader as delivered (the colours of scheme 15).
constexpr ColourDefaults delivered_colours{0x70, 0x9F, 0x9E};

} // namespace tessel
