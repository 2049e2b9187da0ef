#include "screen/help_screen.h"

#include "screen/screen_layer.h"
#include "search/links.h"
#include "viewer/page_view.h"
#include "viewer/volumes.h"

namespace tessel {

namespace {

constexpr uint8_t dark_shade = 178;

// The box: rows 3..22, columns 15..64; its shadow one column to the left and one row below.
constexpr int box_top_row = 3;
constexpr int box_bottom_row = 22;
constexpr int box_left_column = 15;
constexpr int box_width = 50;

struct HelpAttributes {
    uint8_t box;
    uint8_t heading;
    uint8_t shadow;
};

HelpAttributes help_attributes(ViewerState& v) {
    // On a colour screen the background is 1, so the box attribute is 15 + 16 = 31 and the heading
    // 14 + 16 = 30; otherwise they are 15 and 14. The shadow is 0 + 16 * 7 = 112 on both.
    const int background = is_colour_screen(v) ? 1 : 0;
    return HelpAttributes{compose_attribute(15, background), compose_attribute(14, background),
                          compose_attribute(0, 7)};
}

// The maker's address line of the settings record, at most as long as the record holds.
ShortString address_line(const ViewerState& v) {
    ShortString line;
    // Without a settings record the line is empty; writing it then changes no cell and its row
    // stays blank inside the box.
    if (v.settings == nullptr) {
        return line;
    }
    int length = v.settings->address_line_length;
    // The stored length is cut to the capacity, so a larger value in the record cannot carry the
    // loop beyond the address line.
    length = length < address_line_capacity ? length : address_line_capacity;
    for (int i = 0; i < length; ++i) {
        line.push_back(v.settings->address_line[i]);
    }
    return line;
}

void draw_box_and_shadow(ViewerState& v, const HelpAttributes& attributes) {
    const ShortString box_row = repeat_character(' ', box_width);
    const ShortString shade = repeat_character(dark_shade, 1);
    for (int row = box_top_row; row <= box_bottom_row; ++row) {
        write_string(v, box_left_column, row, attributes.box, box_row);
    }
    // The left shadow starts one row below the top of the box and fills column 14 of rows 4..22,
    // which makes the box look raised.
    for (int row = box_top_row + 1; row <= box_bottom_row; ++row) {
        write_string(v, box_left_column - 1, row, attributes.shadow, shade);
    }
    // The bottom shadow is as wide as the box but starts one column further left: row 23, columns
    // 14..63. It joins the left shadow at the corner.
    write_string(v, box_left_column - 1, box_bottom_row + 1, attributes.shadow,
                 repeat_character(dark_shade, box_width));
}

void write_help_texts(ViewerState& v, const HelpAttributes& attributes) {
    const uint8_t box = attributes.box;
    const uint8_t heading = attributes.heading;
    write_string(v, 36, 4, heading, "- Help -");
    write_string(v, 19, 5, heading, "This program was created with Tessel v5.2");
    write_string(v, 22, 6, heading, address_line(v));

    ShortString print_line("<P>rint : ");
    ShortString print_hint("to send text to printer");
    if (v.print_to_file_allowed) {
        print_hint.append(" OR file");
    }
    print_line.append(print_hint);
    write_string(v, 20, 8, box, print_line);

    write_string(v, 20, 10, box, "<F>ind  : find text within the document");
    write_string(v, 20, 12, box, "<R>epeat: repeat last find operation");
    if (has_menu_picks(v)) {
        write_string(v, 20, 14, box, "Alt-0   : move to main menu");
        write_string(v, 20, 16, box, "Alt-1 .. Alt-9 : move directly to main");
        write_string(v, 37, 17, box, "menu picks");
    } else {
        write_string(v, 20, 14, box, "Home    : go to start of document");
        write_string(v, 20, 16, box, "End     : go to end of document");
    }
    if (has_volumes(v)) {
        write_string(v, 20, 18, box, "Alt-PgDn/Alt-PgUp: next/previous volume");
    }
    write_string(v, 19, 19, box, "Colors: run program with parameter of 0..18");
    write_string(v, 31, 20, box, "for different colors");
    write_string(v, 26, 22, heading, "- Press any key to exit help -");
}

// Waits for a key, then throws away every character available: both halves of an extended
// key and whatever was typed ahead.
void consume_keys(ViewerState& v) {
    Keyboard& keyboard = v.platform.keyboard;
    keyboard.read_character();
    while (keyboard.key_available()) {
        keyboard.read_character();
    }
}

// Draws the page that was on screen before the box covered it.
void redraw_covered_page(ViewerState& v) {
    v.bottom_line = static_cast<uint16_t>(v.bottom_line - v.window_height());
    v.text_position = v.line_table[v.bottom_line + 1];
    draw_page(v);
}

} // namespace

void show_help(ViewerState& v) {
    const HelpAttributes attributes = help_attributes(v);
    draw_box_and_shadow(v, attributes);
    write_help_texts(v, attributes);
    consume_keys(v);
    redraw_covered_page(v);
}

} // namespace tessel
