/*
 * Runs the viewer on a platform that puts this object in front of the fake's clock and video. A
 * delay or a request for the screen buffer first records the bottom row, then goes on to the fake.
 * The records add up over runs, as nothing here clears them.
 */
#include "prompts/watched_session.h"

#include "viewer/viewer.h"

namespace tessel {

WatchedSession::WatchedSession(FakePlatform& fake)
    : fake_(fake),
      fake_video_(fake.platform().video),
      fake_clock_(fake.platform().clock),
      platform_{fake.platform().keyboard, fake.platform().console, *this,
                fake.platform().printer,  fake.platform().files,   *this,
                fake.platform().command_line} {}

int WatchedSession::run(const DocumentBlock& block) {
    try {
        return run_viewer(platform_, block, delivered_settings());
    } catch (const KeyScriptExhausted&) {
        return -1;
    }
}

BottomRow WatchedSession::bottom_row() const {
    const int row = fake_.platform().console.text_rows();
    BottomRow shot{fake_.row_text(row), {}};
    for (int column = 1; column <= screen_columns; ++column) {
        shot.attributes.push_back(fake_.attribute_at(column, row));
    }
    return shot;
}

void WatchedSession::delay(uint16_t milliseconds) {
    during_delays.push_back(bottom_row());
    fake_clock_.delay(milliseconds);
}

ScreenBuffer& WatchedSession::screen_buffer() {
    BottomRow shot = bottom_row();
    // Only the last record is compared, so a row that returns to an earlier look is recorded
    // again.
    if (before_writes.empty() || before_writes.back().text != shot.text ||
        before_writes.back().attributes != shot.attributes) {
        before_writes.push_back(shot);
    }
    return fake_video_.screen_buffer();
}

} // namespace tessel
