#pragma once
// A whole reader session on the fake platform that also watches the bottom row: what it shows
// while the clock waits (a notice's two seconds), and what it showed each time the reader went
// to write into the screen (so that a text written and then covered within one key is seen).
// Header only, since the prompts and the search tests both use it.

#include "support/document_fixture.h"
#include "viewer/viewer.h"

#include <string>
#include <vector>

namespace tessel {

struct BottomRow {
    std::string text;
    std::vector<uint8_t> attributes; // columns 1..80
};

class WatchedSession : private Clock, private Video {
  public:
    explicit WatchedSession(FakePlatform& fake)
        : fake_(fake), fake_video_(fake.platform().video),
          fake_clock_(fake.platform().clock), platform_{fake.platform().keyboard,
                                                        fake.platform().console,
                                                        *this,
                                                        fake.platform().printer,
                                                        fake.platform().files,
                                                        *this,
                                                        fake.platform().command_line} {}

    // As run_session, with the watches on.
    int run(const DocumentBlock& block) {
        try {
            return run_viewer(platform_, block, delivered_settings());
        } catch (const KeyScriptExhausted&) {
            return -1;
        }
    }

    std::vector<BottomRow> during_delays;
    std::vector<BottomRow> before_writes; // each change of the row once

  private:
    BottomRow bottom_row() const {
        const int row = fake_.platform().console.text_rows();
        BottomRow shot{fake_.row_text(row), {}};
        for (int column = 1; column <= screen_columns; ++column) {
            shot.attributes.push_back(fake_.attribute_at(column, row));
        }
        return shot;
    }

    void delay(uint16_t milliseconds) override {
        during_delays.push_back(bottom_row());
        fake_clock_.delay(milliseconds);
    }
    ScreenBuffer& screen_buffer() override {
        BottomRow shot = bottom_row();
        if (before_writes.empty() || before_writes.back().text != shot.text ||
            before_writes.back().attributes != shot.attributes) {
            before_writes.push_back(shot);
        }
        return fake_video_.screen_buffer();
    }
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
