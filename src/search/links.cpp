#include "search/links.h"

#include "document/link_target.h"
#include "prompts/message_line.h"
#include "viewer/page_view.h"
#include "viewer/volumes.h"

namespace tessel {

namespace {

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
    return (v.volume == 1 ? v.pick_count : v.book_pick_count) > 0;
}

// Follows the link at `marker_position` of the indexed volume while `shown_volume` is on
// screen: the title row is drawn when the volume changes, and on a fault the shown volume is
// indexed again.
static void go_to_line_from(ViewerState& v, uint16_t marker_position, uint8_t shown_volume) {
    // Up to five digits count (six in a book of volumes); the number is tested whole, so that
    // a link to line 65,537 is not taken for line 1.
    const int most_digits = has_volumes(v) ? most_volume_link_digits : most_link_digits;
    uint32_t number = 0;
    int digits = 0;
    for (uint32_t p = marker_position + 1u; p <= v.text_end && is_digit(v.character(p)); ++p) {
        if (digits < most_digits) {
            number = number * 10 + (v.character(p) - '0');
            ++digits;
        }
    }
    const LinkTarget target = link_target_of(number, has_volumes(v));
    if (digits > 0 && target.volume != 0 && target.volume <= v.volumes.count) {
        select_volume(v, static_cast<uint8_t>(target.volume));
    }
    if (digits == 0 || target.line == 0 || target.line > v.line_count ||
        target.volume > v.volumes.count) {
        select_volume(v, shown_volume);
        bell(v);
        notice(v, "Invalid line number");
        return;
    }
    if (v.volume != shown_volume) {
        draw_title_row(v);
    }
    v.work_line = static_cast<uint16_t>(target.line);
    show_page_from_line(v, v.work_line);
}

void go_to_line(ViewerState& v, uint16_t marker_position) {
    go_to_line_from(v, marker_position, v.volume);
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
    if (!has_menu_picks(v) || n < 1 || n > (v.volume == 1 ? v.pick_count : v.book_pick_count)) {
        return;
    }
    // Menu picks are volume 1's, from whichever volume is shown.
    const uint8_t shown_volume = v.volume;
    select_volume(v, 1);
    go_to_line_from(v, v.pick_table[n], shown_volume);
}

void go_to_main_menu(ViewerState& v) {
    if (!has_menu_picks(v)) {
        return;
    }
    const uint8_t shown_volume = v.volume;
    select_volume(v, 1);
    const uint16_t first_pick = v.pick_table[1];
    // The first line that starts at or after the first pick's marker.
    uint32_t line = 1;
    while (line <= v.line_count + 1u && v.line_table[line] < first_pick) {
        ++line;
    }
    if (line >= v.line_count) {
        select_volume(v, shown_volume);
        return;
    }
    if (v.volume != shown_volume) {
        draw_title_row(v);
    }
    const uint16_t i = static_cast<uint16_t>(line);
    show_page_from_line(v, i <= main_menu_lead ? 1 : static_cast<uint16_t>(i - main_menu_lead));
}

} // namespace tessel
