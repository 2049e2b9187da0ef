/*
 * Composes the bottom row from key hints and the reader's place in the document. The position
 * indicator writes over parts of the hint text, so it has to be drawn again after the bar.
 */
#include "viewer/command_bar.h"

#include "screen/screen_layer.h"

namespace tessel {

namespace {

constexpr uint8_t up_arrow = 24;
constexpr uint8_t down_arrow = 25;

ShortString command_bar_text() {
    // These blanks leave columns 1..7 for the indicator and 9..17 for the print hint.
    ShortString text = repeat_character(' ', 17);
    text.append("<F>ind, <R>epeat, ");
    text.append("F1: Help, ");
    text.push_back(up_arrow);
    text.append("/");
    text.push_back(down_arrow);
    text.append(",");
    text.append("PgUp/Dn,Hm/End, Esc: quit L:  ");
    return text;
}

} // namespace

void draw_command_bar(ViewerState& v) {
    const int row = v.screen_rows;
    write_string(v, 1, row, v.colours.bar, command_bar_text());
    if (v.print_to_printer_allowed || v.print_to_file_allowed) {
        write_string(v, 9, row, v.colours.bar, "<P>rint, ");
    }
}

void draw_position_indicator(ViewerState& v) {
    Console& console = v.platform.console;
    const uint8_t saved = console.text_attribute();
    console.set_text_attribute(v.colours.bar);
    const int row = v.screen_rows;
    // Both texts are seven characters long, so either one fully replaces the other.
    write_string(v, 1, row, v.colours.bar, v.bottom_line < v.line_count ? " More.." : " End   ");
    write_string(v, 76, row, v.colours.bar, decimal_text(v.bottom_line, 4));
    // The hint text ends at column 79, so column 80 is filled here.
    write_string(v, 80, row, v.colours.bar, " ");
    console.set_text_attribute(saved);
}

} // namespace tessel
