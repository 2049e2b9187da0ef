#include "search/match_highlight.h"

#include "screen/screen_layer.h"
#include "search/text_scan.h"

namespace tessel {

uint8_t match_colour(ViewerState& v) {
    return is_colour_screen(v) ? compose_attribute(10, 1) : compose_attribute(0, 7);
}

void draw_match_highlight(ViewerState& v, uint16_t line, int row, uint32_t match_start,
                          uint32_t match_end) {
    const uint8_t colour = match_colour(v);
    const uint32_t line_start = v.line_table[line];
    // Find examines the line's characters in the same order from its first one on, since a
    // line end is always examined and never part of a link.
    uint32_t examined = next_examined_position(v, line_start - 1);
    // Columns as the page view gives them: a TAB is eight cells, a style code none, a link
    // marker and the digits right after it none, every other character one.
    int column = 1;
    bool in_link_number = false;
    for (uint32_t p = line_start; p <= match_end && column <= screen_columns; ++p) {
        const uint8_t c = v.character(p);
        int width = 1;
        if (c == link_marker) {
            width = 0;
            in_link_number = true;
        } else if (in_link_number && is_digit(c)) {
            width = 0;
        } else {
            in_link_number = false;
            if (c == tab_character) {
                width = 8;
            } else if (is_style_code(c)) {
                width = 0;
            }
        }
        if (p == examined) {
            if (p >= match_start && !is_style_code(c)) {
                ShortString glyph;
                glyph.push_back(c);
                write_string(v, column, row, colour, glyph);
            }
            examined = next_examined_position(v, examined);
        }
        column += width;
    }
}

} // namespace tessel
