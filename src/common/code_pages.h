#pragma once
// The code pages a book may be written in: for each, the glyph of every byte, the way back
// from a Unicode character to its byte, the capital letter of each letter (for Find), and
// the ASCII stand-ins. Every page shows 0..31 and 127 as code page 437 does (☺ ☻ ♥ … ⌂), as
// PC fonts did, and 32..126 as ASCII; the pages differ in 128..255.

#include "common/letter_case.h"

#include <cstdint>

namespace tessel {

struct CodePage {
    uint16_t number;
    char32_t high_glyphs[128]; // the glyphs of 128..255; 0 where the page leaves a byte undefined
    uint8_t capitals[128];     // the byte of each high byte's capital letter, or the byte itself
    char high_stand_ins[128];  // printable ASCII characters standing in for 128..255
};

// A book that names no page is in code page 437.
constexpr uint16_t default_code_page_number = 437;

const CodePage& code_page_437();
// The pages, in the order in which `--codepage auto` tries them (437 first).
int code_page_count();
const CodePage& code_page_at(int index);
// The page numbered `number`, or nullptr when there is no such page.
const CodePage* find_code_page(uint16_t number);
// The page a book stores as `number`: an unknown number reads as 437.
const CodePage& code_page_or_437(uint16_t number);

// The Unicode code point of the glyph that byte `byte` shows in `page`. A byte the page
// leaves undefined shows as it does in code page 437.
char32_t glyph_of(uint8_t byte, const CodePage& page = code_page_437());
// The byte whose glyph is `code_point` in `page`, or -1 when the page has none.
int byte_of_glyph(char32_t code_point, const CodePage& page = code_page_437());
// A printable ASCII character that stands in for the glyph where UTF-8 cannot be shown.
char ascii_stand_in(uint8_t byte, const CodePage& page = code_page_437());
// True when the page gives byte `byte` (128..255) a glyph of its own.
bool page_defines(uint8_t byte, const CodePage& page);

// The byte Find compares `byte` as: the capital of a letter. In code page 437 only 'a'..'z'
// fold; in the other pages every letter pair the page holds (А/а, Ş/ş, Ω/ω) folds too.
inline uint8_t folded(uint8_t byte, const CodePage& page) {
    return byte >= 128 ? page.capitals[byte - 128] : upper_cased(byte);
}

} // namespace tessel
