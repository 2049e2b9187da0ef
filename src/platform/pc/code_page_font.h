#pragma once
// A book in a code page other than 437 shows its own letters on a PC: the glyphs of its bytes
// 128..255 are written into the adapter's character generator, over the code page 437 font
// that the adapter starts with.

#include "common/code_pages.h"
#include "platform/pc/vga_text_screen.h"

namespace tessel::pc {

// The glyph of the character `code_point` that the reader carries, 16 lines from the top, or
// nullptr when it carries none (every character of code page 437 is the adapter's own).
const uint8_t* carried_glyph(char32_t code_point);

// Loads the glyphs of `page` into the font that `screen` shows. Nothing is changed for code
// page 437, on a monochrome adapter, or when the screen's cells are not 16 lines high; a byte
// whose glyph the reader cannot find keeps its code page 437 glyph.
void load_code_page_font(const CodePage& page, VgaTextScreen& screen);

} // namespace tessel::pc
