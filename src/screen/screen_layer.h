#pragma once
// The screen layer: cells written straight into the screen buffer, attributes, the cursor and
// bright-background mode. It draws nothing of its own accord.

#include "common/short_string.h"
#include "platform/platform.h"

#include <cstdint>

namespace tessel {

struct ViewerState;

// Where the cells go and how the cursor looks, fixed by the two set-up steps.
struct ScreenState {
    bool monochrome_buffer = false; // the buffer of video mode 7
    bool snow_check = false;
    uint8_t cursor_start_line = 6;
    uint8_t cursor_end_line = 7;
};

void set_up_screen(Platform& platform, ScreenState& screen);
void set_up_cursor(ScreenState& screen);

// Writes `text` from (column, row) on in `attribute`, one cell a character, wrapping from
// column 80 to column 1 of the next row; cells past the last row are dropped.
void write_string(ViewerState& v, int column, int row, uint8_t attribute, const ShortString& text);

constexpr uint8_t compose_attribute(int foreground, int background) {
    return static_cast<uint8_t>(foreground + 16 * background);
}

bool is_colour_screen(ViewerState& v);
bool ega_vga_present(ViewerState& v);
uint8_t current_video_mode(ViewerState& v);

void cursor_on(ViewerState& v);
void cursor_off(ViewerState& v);
void set_cursor_position(ViewerState& v, int column, int row);
int cursor_column(ViewerState& v);
int cursor_row(ViewerState& v);

void bright_background_on(ViewerState& v, uint8_t video_class);
void bright_background_off(ViewerState& v, uint8_t video_class);

} // namespace tessel
