#pragma once
// The video service on a terminal: the screen buffer the core writes into, the answers of a
// colour VGA in text mode 3 (monochrome where the terminal shows no colour), the cursor shown
// or hidden, and bright-background mode.

#include "platform/terminal/screen_model.h"
#include "platform/terminal/terminal_session.h"
#include "platform/video.h"

namespace tessel {

class TerminalVideo : public Video {
  public:
    TerminalVideo(ScreenModel& model, TerminalSession& session)
        : model_(model), session_(session) {}

    ScreenBuffer& screen_buffer() override { return model_.buffer; }
    uint8_t current_video_mode() override { return 3; }
    bool is_colour_screen() override { return session_.colour_screen(); }
    bool ega_vga_present() override { return true; }
    // (0, 0) hides the cursor; any other shape shows it.
    void set_cursor_shape(uint8_t start_line, uint8_t end_line) override {
        model_.cursor_visible = start_line != 0 || end_line != 0;
    }
    void set_bright_background(bool on) override { model_.bright_background = on; }

  private:
    ScreenModel& model_;
    TerminalSession& session_;
};

} // namespace tessel
