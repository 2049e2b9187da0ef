#include "viewer/movements.h"

#include "viewer/page_view.h"

namespace tessel {

void line_down(ViewerState& v) {
    if (v.bottom_line >= v.line_count) {
        return;
    }
    scroll_text_window(v, ScrollDirection::up);
    v.text_position = v.line_table[v.bottom_line + 1];
    draw_row(v, v.screen_rows - 1);
}

void line_up(ViewerState& v) {
    const uint16_t w = v.window_height();
    if (v.bottom_line <= w) {
        return;
    }
    scroll_text_window(v, ScrollDirection::down);
    v.text_position = v.line_table[v.bottom_line - w];
    // draw_row adds 1 again: with w = 23, bottom_line 30 becomes 28, then 29.
    v.bottom_line = static_cast<uint16_t>(v.bottom_line - 2);
    draw_row(v, 2);
}

void page_down(ViewerState& v) {
    const uint16_t n = v.line_count;
    const uint16_t w = v.window_height();
    if (v.bottom_line >= n) {
        return;
    }
    if (v.bottom_line + w - 1 > n) {
        show_page_from_line(v, static_cast<uint16_t>(n - w + 1));
    } else {
        show_page_from_line(v, v.bottom_line);
    }
}

void page_up(ViewerState& v) {
    const uint16_t w = v.window_height();
    if (v.bottom_line > 2 * w - 1) {
        show_page_from_line(v, static_cast<uint16_t>(v.bottom_line - 2 * w + 2));
    } else {
        show_page_from_line(v, 1);
    }
}

void go_to_start(ViewerState& v) {
    show_page_from_line(v, 1);
}

void go_to_end(ViewerState& v) {
    const uint16_t w = v.window_height();
    if (v.line_count > w) {
        show_page_from_line(v, static_cast<uint16_t>(v.line_count - w + 1));
    }
}

} // namespace tessel
