#pragma once
// A whole reader session on the fake platform that also watches the bottom row: what it shows
// while the clock waits (a notice's two seconds), and what it showed each time the reader went
// to write into the screen (so that a text written and then covered within one key is seen).

#include "support/document_fixture.h"

#include <string>
#include <vector>

namespace tessel {

struct BottomRow {
    std::string text;
    std::vector<uint8_t> attributes; // columns 1..80
};

class WatchedSession : private Clock, private Video {
public:
    explicit WatchedSession(FakePlatform& fake);
    // As run_session, with the watches on.
    int run(const DocumentBlock& block);

    std::vector<BottomRow> during_delays;
    std::vector<BottomRow> before_writes; // a row once, however often it was seen in a row

private:
    BottomRow bottom_row() const;

    void delay(uint16_t milliseconds) override;
    ScreenBuffer& screen_buffer() override;
    uint8_t current_video_mode() override { return fake_video_.current_video_mode(); }
    bool is_colour_screen() override { return fake_video_.is_colour_screen(); }
    bool ega_vga_present() override { return fake_video_.ega_vga_present(); }
    void set_cursor_shape(uint8_t start, uint8_t end) override {
        fake_video_.set_cursor_shape(start, end);
    }
    void set_bright_background(bool on) override { fake_video_.set_bright_background(on); }

    FakePlatform& fake_;
    Video& fake_video_;
    Clock& fake_clock_;
    Platform platform_;
};

} // namespace tessel
