#pragma once
// The video service: the text screen buffer of cells and the adapter's answers.

#include "common/screen_width.h"

#include <cstdint>

namespace tessel {

constexpr int most_screen_rows = 255;

struct Cell {
    uint8_t character = ' ';
    uint8_t attribute = 0x07;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// 80 cells a row, row after row; only the first `screen rows` rows are shown.
struct ScreenBuffer {
    Cell cells[most_screen_rows * screen_columns];
};

class Video {
  public:
    virtual ~Video() = default;
    virtual ScreenBuffer& screen_buffer() = 0;
    virtual uint8_t current_video_mode() = 0;
    virtual bool is_colour_screen() = 0;
    virtual bool ega_vga_present() = 0;
    // Scan lines of the visible cursor; (0, 0) hides it.
    virtual void set_cursor_shape(uint8_t start_line, uint8_t end_line) = 0;
    // On: attribute bit 7 selects background colours 8..15. Off: bit 7 blinks.
    virtual void set_bright_background(bool on) = 0;
};

} // namespace tessel
