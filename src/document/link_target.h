#pragma once
// What the digits after a link marker name. In a book of one volume they are a line of the
// document, and up to five digits count, as they always have. In a book of several volumes up
// to six count: a number below 10,000 is a line of the volume the link stands in, and a number
// of 10,000 or more is volume * 10,000 + line, so that 30042 is line 42 of volume 3.

#include <cstdint>

namespace tessel {

constexpr int most_link_digits = 5;
constexpr int most_volume_link_digits = 6;
constexpr uint32_t volume_link_base = 10000;

struct LinkTarget {
    uint32_t volume = 0; // 0: the volume the link stands in
    uint32_t line = 0;   // 0: no digits, or no line
};

// The target of the link whose digits are `number`, in a book of one or several volumes.
constexpr LinkTarget link_target_of(uint32_t number, bool several_volumes) {
    if (!several_volumes || number < volume_link_base) {
        return LinkTarget{0, number};
    }
    return LinkTarget{number / volume_link_base, number % volume_link_base};
}

// The digits a link to `line` of `volume` carries in a book of several volumes, seen from
// `from_volume`: the plain line number within the same volume.
constexpr uint32_t link_number_of(uint32_t volume, uint32_t line, uint32_t from_volume) {
    return volume == from_volume ? line : volume * volume_link_base + line;
}

} // namespace tessel
