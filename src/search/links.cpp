#include "search/links.h"

#include "prompts/message_line.h"
#include "viewer/page_view.h"

namespace tessel {

namespace {

constexpr int most_link_digits = 5;
// The main menu's window starts this many lines before the line after the first pick.
constexpr uint16_t main_menu_lead = 8;

// The first character after `position` that is not a style code (text end + 1 when none).
uint32_t after_style_codes(const ViewerState& v, uint32_t position) {
    uint32_t p = position + 1;
    while (p <= v.text_end && is_style_code(v.character(p))) {
        ++p;
    }
    return p;
}

} // namespace

bool has_menu_picks(const ViewerState& v) {
    return v.pick_count > 0;
}

void go_to_line(ViewerState& v, uint16_t marker_position) {
    // Up to five digits count; the number is tested whole, so that a link to line 65,537 is
    // not taken for line 1.
    uint32_t number = 0;
    int digits = 0;
    for (uint32_t p = marker_position + 1u; p <= v.text_end && is_digit(v.character(p)); ++p) {
        if (digits < most_link_digits) {
            number = number * 10 + (v.character(p) - '0');
            ++digits;
        }
    }
    if (digits == 0 || number == 0 || number > v.line_count) {
        bell(v);
        notice(v, "Invalid line number");
        return;
    }
    v.work_line = static_cast<uint16_t>(number);
    show_page_from_line(v, v.work_line);
}

void follow_link(ViewerState& v, uint8_t digit) {
    const int first_line = v.bottom_line - v.window_height() + 1;
    if (first_line < 1 || first_line > v.line_count) {
        return;
    }
    int line_ends = 0;
    for (uint32_t p = v.line_table[first_line]; p <= v.text_end; ++p) {
        const uint8_t c = v.character(p);
        if (c == carriage_return && ++line_ends == v.window_height()) {
            return;
        }
        if (c == digit) {
            const uint32_t after = after_style_codes(v, p);
            if (after <= v.text_end && v.character(after) == link_marker) {
                go_to_line(v, static_cast<uint16_t>(after));
                return;
            }
        }
    }
}

void go_to_menu_pick(ViewerState& v, int n) {
    if (!has_menu_picks(v) || n < 1 || n > v.pick_count) {
        return;
    }
    go_to_line(v, v.pick_table[n]);
}

void go_to_main_menu(ViewerState& v) {
    if (!has_menu_picks(v)) {
        return;
    }
    const uint16_t first_pick = v.pick_table[1];
    // The first line that starts at or after the first pick's marker.
    uint32_t line = 1;
    while (line <= v.line_count + 1u && v.line_table[line] < first_pick) {
        ++line;
    }
    if (line >= v.line_count) {
        return;
    }
    const uint16_t i = static_cast<uint16_t>(line);
    show_page_from_line(v, i <= main_menu_lead ? 1 : static_cast<uint16_t>(i - main_menu_lead));
}

} // namespace tessel
