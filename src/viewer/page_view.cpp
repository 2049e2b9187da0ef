#include "viewer/page_view.h"

#include "platform/pc_key_codes.h"
#include "screen/screen_layer.h"
#include "viewer/volumes.h"

namespace tessel {

namespace {

// Blanks from `column` to column 80 of `row`.
void fill_to_row_end(ViewerState& v, int column, int row, uint8_t attribute) {
    if (column <= screen_columns) {
        write_string(v, column, row, attribute, repeat_character(' ', screen_columns + 1 - column));
    }
}

// The blanks of a TAB at `column`: eight, less those that would fall past column 80.
ShortString tab_blanks(int column) {
    // A TAB is eight blanks wherever it stands, not a jump to a tab stop. At column 78 only three
    // blanks fit, yet callers still advance by 8, to 86, which ends the row.
    int count = screen_columns + 1 - column;
    return repeat_character(' ', count < 8 ? count : 8);
}

// The text position after the CR that ends the line holding `position`, or text end + 1.
uint16_t position_after_line(const ViewerState& v, uint32_t position) {
    while (position <= v.text_end && v.character(position) != carriage_return) {
        ++position;
    }
    return static_cast<uint16_t>(position <= v.text_end ? position + 1 : v.text_end + 1);
}

} // namespace

void draw_title_row(ViewerState& v) {
    const uint8_t bar = v.colours.bar;
    int column = 1;
    // A volume without a header line of its own shows the book's title.
    const bool own_title = v.text_start > 1 || v.volume == 1;
    const uint32_t title_end = own_title ? v.text_start : v.book_text_start;
    auto title_character = [&](uint32_t p) {
        return own_title ? v.character(p) : v.block->text_area[p - 1];
    };
    for (uint32_t p = 2; p < title_end && title_character(p) != carriage_return; ++p) {
        if (column > screen_columns) {
            break;
        }
        uint8_t c = title_character(p);
        if (c == tab_character) {
            write_string(v, column, 1, bar, tab_blanks(column));
            column += 8;
        } else {
            ShortString glyph;
            glyph.push_back(c);
            write_string(v, column, 1, bar, glyph);
            column += 1;
        }
    }
    fill_to_row_end(v, column, 1, bar);
    if (has_volumes(v)) {
        ShortString volume_text("Vol ");
        volume_text.append(decimal_text(v.volume, 0));
        volume_text.push_back('/');
        volume_text.append(decimal_text(v.volumes.count, 0));
        write_string(v, screen_columns + 1 - volume_text.length(), 1, bar, volume_text);
    }
}

void draw_row(ViewerState& v, int row) {
    Console& console = v.platform.console;
    v.column = 1;
    if (row == 2) {
        console.set_text_attribute(v.colours.normal);
    }
    if (v.bottom_line + 1 > v.line_count && v.current_character != up_code) {
        write_string(v, 1, row, console.text_attribute(), repeat_character(' ', screen_columns));
    } else {
        // The row's characters are gathered into runs of one attribute, so that each run is
        // one write.
        ShortString run;
        int run_column = 1;
        auto flush = [&] {
            write_string(v, run_column, row, console.text_attribute(), run);
            run.clear();
            run_column = v.column;
        };
        while (v.text_position <= v.text_end && v.character(v.text_position) != carriage_return &&
               v.column <= screen_columns) {
            uint8_t c = v.character(v.text_position);
            if (c == tab_character) {
                ShortString blanks = tab_blanks(v.column);
                run.append(blanks);
                v.text_position += 1;
                v.column += 8;
            } else if (c == link_marker) {
                v.text_position += 1;
                while (v.text_position <= v.text_end && is_digit(v.character(v.text_position))) {
                    v.text_position += 1;
                }
            } else if (is_style_code(c)) {
                flush();
                v.text_position += 1;
                console.set_text_attribute(is_emphasis_on(c) ? v.colours.highlight
                                                             : v.colours.normal);
            } else {
                run.push_back(c);
                v.text_position += 1;
                v.column += 1;
            }
        }
        flush();
        fill_to_row_end(v, v.column, row, console.text_attribute());
        v.text_position = position_after_line(v, v.text_position);
    }
    v.bottom_line += 1;
}

void draw_page(ViewerState& v) {
    for (int row = 2; row <= v.screen_rows - 1; ++row) {
        draw_row(v, row);
    }
}

void show_page_from_line(ViewerState& v, uint16_t line) {
    if (line < 1 || line > line_table_entries) {
        line = 1;
    }
    v.bottom_line = static_cast<uint16_t>(line - 1);
    v.text_position = v.line_table[line];
    draw_page(v);
}

void scroll_text_window(ViewerState& v, ScrollDirection direction) {
    Console& console = v.platform.console;
    // Limiting the window to the text rows keeps the title row and the last screen row in place.
    // The row freed by the scroll is left for the caller to draw.
    console.set_window(2, static_cast<uint8_t>(v.screen_rows - 1));
    console.go_to(1, 1);
    if (direction == ScrollDirection::up) {
        console.delete_line();
    } else {
        console.insert_line();
    }
    console.set_window(1, v.screen_rows);
}

} // namespace tessel
