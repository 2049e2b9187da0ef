#pragma once
// The characters the terminal is given for screen bytes: code page 437 glyphs where the locale
// is UTF-8, ASCII stand-ins elsewhere.

#include <cstdint>

namespace tessel {

// True when the locale's character set (as set by setlocale) is UTF-8.
bool locale_is_utf8();

// The character byte `byte` is drawn as: its glyph (byte 0 a blank) when `utf8`, else its
// ASCII stand-in. A glyph that the locale does not draw one column wide gets its stand-in, so
// that every cell stays one column.
wchar_t screen_glyph(uint8_t byte, bool utf8);

// Writes the UTF-8 bytes of `code_point` to `out` (room for 4); returns their count.
int encode_utf8(char32_t code_point, char* out);

} // namespace tessel
