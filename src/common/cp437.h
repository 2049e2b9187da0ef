#pragma once
// Code page 437: the glyph of every byte (0..31 and 127 included: ☺ ☻ ♥ … ⌂) and the way back
// from a Unicode character to its byte.

#include <cstdint>

namespace tessel {

// The Unicode code point of the glyph that byte `byte` shows.
char32_t glyph_of(uint8_t byte);
// The byte whose glyph is `code_point`, or -1 when code page 437 has none.
int byte_of_glyph(char32_t code_point);
// A printable ASCII character that stands in for the glyph where UTF-8 cannot be shown.
char ascii_stand_in(uint8_t byte);

} // namespace tessel
