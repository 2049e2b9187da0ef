#include "screen/screen_layer.h"

#include "viewer/viewer_state.h"

namespace tessel {

void set_up_screen(Platform& platform, ScreenState& screen) {
    screen.monochrome_buffer = platform.video.current_video_mode() == 7;
    // Set only for a colour buffer without EGA or VGA, the case of a CGA, where direct writes can
    // show as snow.
    screen.snow_check = !screen.monochrome_buffer && !platform.video.ega_vga_present();
}

// Reads the buffer kind, so set_up_screen has to run first.
void set_up_cursor(ScreenState& screen) {
    screen.cursor_start_line = screen.monochrome_buffer ? 12 : 6;
    screen.cursor_end_line = screen.monochrome_buffer ? 13 : 7;
}

void write_string(ViewerState& v, int column, int row, uint8_t attribute, const ShortString& text) {
    Cell* cells = v.platform.video.screen_buffer().cells;
    const long last_cell = static_cast<long>(v.screen_rows) * screen_columns;
    // Rows and columns count from 1. Three characters from column 79 of row 1 get offsets 78, 79
    // and 80, the last being column 1 of row 2.
    long offset = static_cast<long>(row - 1) * screen_columns + (column - 1);
    for (int i = 0; i < text.length(); ++i, ++offset) {
        if (offset >= 0 && offset < last_cell) {
            cells[offset] = Cell{text[i], attribute};
        }
    }
}

bool is_colour_screen(ViewerState& v) {
    return v.platform.video.is_colour_screen();
}
bool ega_vga_present(ViewerState& v) {
    return v.platform.video.ega_vga_present();
}
uint8_t current_video_mode(ViewerState& v) {
    return v.platform.video.current_video_mode();
}

void cursor_on(ViewerState& v) {
    v.platform.video.set_cursor_shape(v.screen.cursor_start_line, v.screen.cursor_end_line);
}

void cursor_off(ViewerState& v) {
    v.platform.video.set_cursor_shape(0, 0);
}

void set_cursor_position(ViewerState& v, int column, int row) {
    // Checked before the casts to a byte, which would turn 256 into 0.
    if (column < 1 || row < 1 || column > 255 || row > 255) {
        return;
    }
    v.platform.console.go_to(static_cast<uint8_t>(column), static_cast<uint8_t>(row));
}

int cursor_column(ViewerState& v) {
    return v.platform.console.cursor_column();
}
int cursor_row(ViewerState& v) {
    return v.platform.console.cursor_row();
}

void bright_background_on(ViewerState& v, uint8_t video_class) {
    // Other classes leave the mode alone, so switching off needs the same class as switching on.
    if (video_class == 2 || video_class == 3) {
        v.platform.video.set_bright_background(true);
    }
}

void bright_background_off(ViewerState& v, uint8_t video_class) {
    if (video_class == 2 || video_class == 3) {
        v.platform.video.set_bright_background(false);
    }
}

} // namespace tessel
