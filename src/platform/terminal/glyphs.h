#pragma once
// The bytes of a glyph in UTF-8.

namespace tessel {

// Writes the UTF-8 bytes of `code_point` to `out` (room for 4); returns their count.
int encode_utf8(char32_t code_point, char* out);

} // namespace tessel
