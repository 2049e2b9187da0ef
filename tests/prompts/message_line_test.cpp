// The message line: a notice's two seconds and what stands beside it, the keys typed meanwhile,
// the yes/no question, the bell.

#include "prompts/message_line.h"
#include "prompts/watched_session.h"
#include "support/document_fixture.h"
#include "support/key_script.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

class NoticeOnScreen : public testing::TestWithParam<int> {};

TEST_P(NoticeOnScreen, StandsTwoSecondsBesideTheBarAndKeepsTheKeyTypedMeanwhile) {
    const int rows = GetParam();
    FakePlatform fake(rows);
    fake.type(pc_keys("fzzz<enter>"));
    fake.type_at(1000, pc_keys("<down>"));
    WatchedSession session(fake);
    session.run(*make_block(numbered_lines(100)));

    ASSERT_EQ(session.during_delays.size(), 1u);
    const BottomRow& shown = session.during_delays[0];
    EXPECT_EQ(shown.text.substr(0, 16), "    NOT FOUND   ");
    for (int column = 1; column <= 16; ++column) {
        EXPECT_EQ(shown.attributes[column - 1], 0xF0) << column;
    }
    // The command bar stays visible to the right of the notice.
    EXPECT_EQ(shown.text.substr(16, 19), " <F>ind, <R>epeat, ");
    for (int column = 17; column <= 80; ++column) {
        EXPECT_EQ(shown.attributes[column - 1], 0x70) << column;
    }
    EXPECT_EQ(fake.now, 2000u);
    // The Down typed during the notice was read by the key loop afterwards.
    EXPECT_EQ(trimmed_row(fake, 2), "Line 2");
    EXPECT_EQ(fake.row_text(rows).substr(17, 18), "<F>ind, <R>epeat, ");
    EXPECT_EQ(fake.attribute_at(1, rows), 0x70);
}

INSTANTIATE_TEST_SUITE_P(ScreenRows, NoticeOnScreen, testing::Values(25, 43));

TEST(YesNoQuestion, WaitsForYOrNReadingCharacters) {
    FakePlatform fake;
    auto block = make_block(numbered_lines(30));
    IndexedViewer iv(fake, *block);

    // Esc, Enter and other keys leave the question standing.
    fake.type(pc_keys("<esc><enter>x<f1>"));
    EXPECT_THROW(yes_no_question(iv.state, "Pause after each page"), KeyScriptExhausted);
    EXPECT_EQ(trimmed_row(fake, 25), "Pause after each page ? (Y/N)");
    EXPECT_EQ(fake.attribute_at(1, 25), 0x1E);
    EXPECT_EQ(fake.attribute_at(30, 25), 0x1E);

    struct Case {
        const char* keys;
        bool answer;
    };
    const Case cases[] = {
        {"y", true},
        {"N", false},
        {"<esc>n", false},
        {"<shift-f6>", true}, // 0 is passed over; the scan code 89 is 'Y'
        {"<byte-0><byte-78>", false},
    };
    for (const Case& c : cases) {
        fake.type(pc_keys(c.keys));
        EXPECT_EQ(yes_no_question(iv.state, "Continue with next page"), c.answer) << c.keys;
        EXPECT_EQ(fake.keys_left(), 0u) << c.keys;
        EXPECT_EQ(fake.row_text(25).substr(17, 18), "<F>ind, <R>epeat, ") << c.keys;
        EXPECT_EQ(fake.attribute_at(1, 25), 0x70) << c.keys;
    }
}

TEST(MessageLine, BellIsCharacterSevenAtTheConsole) {
    FakePlatform fake;
    auto block = make_block(numbered_lines(3));
    IndexedViewer iv(fake, *block);
    bell(iv.state);
    EXPECT_EQ(fake.bells, 1);
    EXPECT_EQ(fake.console_text, "");
}

TEST(MessageLine, PromptAndBannerWriteOnlyTheirOwnCells) {
    FakePlatform fake;
    auto block = make_block(numbered_lines(3));
    IndexedViewer iv(fake, *block);
    fake.fill_screen('.', 0x07);
    printing_banner(iv.state);
    EXPECT_EQ(fake.row_text(25).substr(0, 35), "  PRINTING (press Esc to cancel)  .");
    EXPECT_EQ(fake.attribute_at(34, 25), 0x1E);
    EXPECT_EQ(fake.attribute_at(35, 25), 0x07);
}

} // namespace
} // namespace tessel
