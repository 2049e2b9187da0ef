#pragma once
// Screen cells as curses characters: the glyph of the byte and the look of the attribute,
// with colour pairs made as attributes first need them and kept for the run.

#include "platform/terminal/colours.h"
#include "platform/terminal/curses_api.h"
#include "platform/video.h"

namespace tessel {

class CursesLooks {
  public:
    // Called once curses runs (and colours are started unless `depth` is monochrome).
    void begin(ColourDepth depth, bool utf8);
    // Bit 7 as a bright background (on) or as blink (off).
    void set_bright_background(bool on);
    bool bright_background() const { return bright_background_; }

    void make(Cell cell, cchar_t& character);
    // A blank in the look of `attribute` that curses can take as a window's background: the
    // attribute's colours and no other attribute (those of a background would be added to
    // every cell written). False where the look has other attributes.
    bool make_background(uint8_t attribute, cchar_t& character);

  private:
    struct Style {
        attr_t attributes = A_NORMAL;
        int pair = 0;
        bool known = false;
    };

    const Style& style_of(uint8_t attribute);
    int pair_for(int foreground, int background);
    void forget_styles();

    ColourDepth depth_ = ColourDepth::monochrome;
    bool bright_background_ = false;
    wchar_t glyphs_[256] = {};
    Style styles_[256];
    // By ANSI foreground × 16 + background; 0 until made.
    int pairs_[256] = {};
    int next_pair_ = 1;
    int most_pairs_ = 0;
};

} // namespace tessel
