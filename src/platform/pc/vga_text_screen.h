#pragma once
// The PC's text screen written directly: the cells of the adapter's buffer (B8000h, or B0000h
// on a monochrome adapter), the cursor's place and shape through the CRT controller, and
// bright backgrounds through the attribute controller.

#include "platform/console.h"
#include "platform/pc/pc_speaker.h"
#include "platform/text_window.h"
#include "platform/video.h"

#include <cstdint>

namespace tessel::pc {

class VgaTextScreen : public Console, public Video {
  public:
    // Takes the screen over from the loader and the BIOS: blank in light grey on black, the
    // cursor at the top-left.
    explicit VgaTextScreen(PcSpeaker& bell);

    // Mode 3 is the one a PC starts in and the one its loader leaves: it stays.
    void set_text_mode_3() override {}
    uint8_t text_rows() override { return rows_; }
    void set_window(uint8_t top_row, uint8_t bottom_row) override;
    void insert_line() override { window_.insert_line(); }
    void delete_line() override { window_.delete_line(); }
    void go_to(uint8_t column, uint8_t row) override;
    uint8_t cursor_column() override { return column_; }
    uint8_t cursor_row() override { return window_.window_cursor_row(); }
    void write_text(const ShortString& text) override;
    uint8_t text_attribute() override { return window_.attribute; }
    void set_text_attribute(uint8_t attribute) override { window_.attribute = attribute; }

    ScreenBuffer& screen_buffer() override { return buffer_; }
    uint8_t current_video_mode() override { return monochrome_ ? 7 : 3; }
    bool is_colour_screen() override { return !monochrome_; }
    bool ega_vga_present() override { return true; }
    void set_cursor_shape(uint8_t start_line, uint8_t end_line) override;
    void set_bright_background(bool on) override;

    // The lines of a character cell of the font the adapter shows.
    int cell_lines();

  private:
    // The cursor of the adapter follows the console's.
    void place_hardware_cursor();
    void write_crtc(uint8_t index, uint8_t value);
    uint8_t read_crtc(uint8_t index);

    PcSpeaker& bell_;
    bool monochrome_;
    uint16_t crtc_port_;
    uint16_t input_status_port_;
    ScreenBuffer& buffer_;
    uint8_t rows_ = 25;
    uint8_t column_ = 1;
    uint8_t row_ = 1;
    TextWindow<uint8_t> window_;
};

} // namespace tessel::pc
