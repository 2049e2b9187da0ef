#pragma once
// How Find steps through the text: one character at a time, with a link (its marker, the
// style codes after the marker and the digits after those) passed over as if it were absent.

#include "viewer/viewer_state.h"

#include <cstdint>

namespace tessel {

// The position of the next character Find examines after `position`: position + 1, or, when
// a link marker stands there, the first character after the link. A result above text end
// means the text ran out inside a link.
inline uint32_t next_examined_position(const ViewerState& v, uint32_t position) {
    uint32_t p = position + 1;
    if (v.character(p) != link_marker) {
        return p;
    }
    ++p;
    while (p <= v.text_end && is_style_code(v.character(p))) {
        ++p;
    }
    while (p <= v.text_end && is_digit(v.character(p))) {
        ++p;
    }
    return p;
}

// The byte Find compares a character as: in the book's code page, the capital of a letter.
inline uint8_t folded(const ViewerState& v, uint8_t c) {
    return folded(c, *v.code_page);
}

} // namespace tessel
