#pragma once
// The screen of the page: the cells and the cursor in one record that the host script reads
// where it stands in the module's memory, and the console and video services over it.

#include "platform/console.h"
#include "platform/text_window.h"
#include "platform/video.h"

#include <cstddef>
#include <cstdint>

namespace tessel::web {

// Laid out for the host script: byte 0 the rows, 1 the cursor's column, 2 its row (1-based,
// on the whole screen), 3 cursor shown, 4 bright-background mode, 5 and 6 the cursor's first
// and last scan line (of 0..7), from byte 8 the cells (character, attribute), 80 a row.
struct WebScreen {
    uint8_t rows = 25;
    uint8_t cursor_column = 1;
    uint8_t cursor_row = 1;
    uint8_t cursor_shown = 1;
    uint8_t bright_background = 0;
    uint8_t cursor_start_line = 6;
    uint8_t cursor_end_line = 7;
    uint8_t unused = 0;
    ScreenBuffer buffer{};
};
static_assert(offsetof(WebScreen, buffer) == 8);
static_assert(sizeof(Cell) == 2);

class WebConsole : public Console, public Video {
  public:
    explicit WebConsole(WebScreen& screen);

    void set_text_mode_3() override {}
    uint8_t text_rows() override { return screen_.rows; }
    void set_window(uint8_t top_row, uint8_t bottom_row) override {
        window_.set_window(top_row, bottom_row);
    }
    void insert_line() override { window_.insert_line(); }
    void delete_line() override { window_.delete_line(); }
    void go_to(uint8_t column, uint8_t row) override { window_.go_to(column, row); }
    uint8_t cursor_column() override { return screen_.cursor_column; }
    uint8_t cursor_row() override { return window_.window_cursor_row(); }
    // The bell is the host's.
    void write_text(const ShortString& text) override;
    uint8_t text_attribute() override { return window_.attribute; }
    void set_text_attribute(uint8_t attribute) override { window_.attribute = attribute; }

    ScreenBuffer& screen_buffer() override { return screen_.buffer; }
    uint8_t current_video_mode() override { return 3; }
    bool is_colour_screen() override { return true; }
    bool ega_vga_present() override { return true; }
    void set_cursor_shape(uint8_t start_line, uint8_t end_line) override;
    void set_bright_background(bool on) override { screen_.bright_background = on ? 1 : 0; }

  private:
    WebScreen& screen_;
    TextWindow<uint8_t> window_;
};

} // namespace tessel::web
