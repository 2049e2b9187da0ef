#include "platform/terminal/curses_looks.h"

#include "platform/terminal/glyphs.h"

namespace tessel {

void CursesLooks::begin(ColourDepth depth, bool utf8) {
    depth_ = depth;
    for (int byte = 0; byte < 256; ++byte) {
        glyphs_[byte] = screen_glyph(static_cast<uint8_t>(byte), utf8);
    }
    forget_styles();
    for (int& pair : pairs_) {
        pair = 0;
    }
    next_pair_ = 1;
    most_pairs_ = depth == ColourDepth::monochrome ? 0 : COLOR_PAIRS;
}

void CursesLooks::forget_styles() {
    for (Style& style : styles_) {
        style.known = false;
    }
}

void CursesLooks::set_bright_background(bool on) {
    if (on == bright_background_) {
        return;
    }
    bright_background_ = on;
    forget_styles();
}

void CursesLooks::make(Cell cell, cchar_t& character) {
    const Style& style = style_of(cell.attribute);
    wchar_t text[2] = {glyphs_[cell.character], L'\0'};
    setcchar(&character, text, style.attributes, static_cast<short>(style.pair), nullptr);
#if defined(NCURSES_EXT_COLORS)
    // Curses keeps a pair up to 255 in the attribute bits as well, and the blanks it erases
    // the terminal with (in the background's colour) carry it only there. A cell made the
    // same way compares equal to such a blank, so that blanks the terminal already shows are
    // not sent again.
    if (style.pair <= 255) {
        character.ext_color = 0;
    }
#endif
}

bool CursesLooks::make_background(uint8_t attribute, cchar_t& character) {
    const CellLook look = look_of(attribute, depth_, bright_background_);
    if (look.bold || look.blink || look.underline || look.reverse) {
        return false;
    }
    const Style& style = style_of(attribute);
    const wchar_t text[2] = {L' ', L'\0'};
    setcchar(&character, text, A_NORMAL, static_cast<short>(style.pair), nullptr);
#if defined(NCURSES_EXT_COLORS)
    if (style.pair <= 255) {
        character.ext_color = 0;
    }
#endif
    return true;
}

const CursesLooks::Style& CursesLooks::style_of(uint8_t attribute) {
    Style& style = styles_[attribute];
    if (style.known) {
        return style;
    }
    CellLook look = look_of(attribute, depth_, bright_background_);
    attr_t attributes = A_NORMAL;
    if (look.bold) {
        attributes |= A_BOLD;
    }
    if (look.blink) {
        attributes |= A_BLINK;
    }
    if (look.underline) {
        attributes |= A_UNDERLINE;
    }
    if (look.reverse) {
        attributes |= A_REVERSE;
    }
    style.attributes = attributes;
    style.pair = look.foreground < 0 ? 0 : pair_for(look.foreground, look.background);
    style.known = true;
    return style;
}

int CursesLooks::pair_for(int foreground, int background) {
    int& pair = pairs_[foreground * 16 + background];
    if (pair != 0) {
        return pair;
    }
    // Past the last pair the terminal has, the terminal's own colours are all there is.
    if (next_pair_ >= most_pairs_ || next_pair_ > 32767) {
        return 0;
    }
    int made = most_pairs_ > 255
                   ? init_extended_pair(next_pair_, foreground, background)
                   : init_pair(static_cast<short>(next_pair_), static_cast<short>(foreground),
                               static_cast<short>(background));
    if (made != OK) {
        return 0;
    }
    pair = next_pair_++;
    return pair;
}

} // namespace tessel
