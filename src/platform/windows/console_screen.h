#pragma once
// The screen of a Windows console as the reader's core sees it: the cells, the row count and
// the cursor in one record, which the session copies into the console before every wait, and
// the console and video services over it.

#include "common/code_pages.h"
#include "platform/console.h"
#include "platform/text_window.h"
#include "platform/video.h"

#include <cstdint>

namespace tessel {

struct ConsoleScreenModel {
    uint8_t rows = 25;
    uint8_t cursor_column = 1;
    uint8_t cursor_row = 1;
    bool bright_background = false;
    // The cursor's first and last scan line (of 0..7); (0, 0) hides it.
    uint8_t cursor_start_line = 6;
    uint8_t cursor_end_line = 7;
    // The book's code page: the glyph of each byte, the byte of each character typed.
    const CodePage* code_page = &code_page_437();
    ScreenBuffer buffer{};
};

class ConsoleSession;

class ConsoleScreen : public Console, public Video {
  public:
    ConsoleScreen(ConsoleScreenModel& model, ConsoleSession& session);

    void set_text_mode_3() override {}
    uint8_t text_rows() override { return model_.rows; }
    void set_window(uint8_t top_row, uint8_t bottom_row) override {
        window_.set_window(top_row, bottom_row);
    }
    void insert_line() override { window_.insert_line(); }
    void delete_line() override { window_.delete_line(); }
    void go_to(uint8_t column, uint8_t row) override { window_.go_to(column, row); }
    uint8_t cursor_column() override { return model_.cursor_column; }
    uint8_t cursor_row() override { return window_.window_cursor_row(); }
    void write_text(const ShortString& text) override;
    uint8_t text_attribute() override { return window_.attribute; }
    void set_text_attribute(uint8_t attribute) override { window_.attribute = attribute; }
    // The window becomes the whole screen (after the row count has changed).
    void reset_window() { window_.reset_window(); }

    ScreenBuffer& screen_buffer() override { return model_.buffer; }
    uint8_t current_video_mode() override { return 3; }
    bool is_colour_screen() override { return true; }
    bool ega_vga_present() override { return true; }
    void set_cursor_shape(uint8_t start_line, uint8_t end_line) override {
        model_.cursor_start_line = start_line;
        model_.cursor_end_line = end_line;
    }
    void set_bright_background(bool on) override { model_.bright_background = on; }

  private:
    ConsoleScreenModel& model_;
    ConsoleSession& session_;
    TextWindow<uint8_t> window_;
};

} // namespace tessel
