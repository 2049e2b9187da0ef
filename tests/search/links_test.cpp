// Links, menu picks and the main menu in whole sessions: which line the view moves to, and
// when the bell and "Invalid line number" come instead.

#include "prompts/watched_session.h"
#include "search/links.h"
#include "support/document_fixture.h"
#include "support/key_script.h"

#include <gtest/gtest.h>

#include <string>

namespace tessel {
namespace {

const std::string L = "\x0f", on = "\x10", off = "\x11";

// A 100-line document: the lines of `head` (CR-separated), then "Line k" up to line 100.
std::string document_with(const std::string& head) {
    int lines = 1;
    for (char c : head) {
        lines += c == '\r';
    }
    std::string document = head + "\r";
    for (int k = lines + 1; k <= 100; ++k) {
        document += "Line " + std::to_string(k) + "\r";
    }
    return document;
}

// The first line shown in the text window: its "Line k" number, or 0 for a line of the head.
int first_line_shown(const FakePlatform& fake) {
    std::string text = trimmed_row(fake, 2);
    return text.rfind("Line ", 0) == 0 ? std::stoi(text.substr(5)) : 0;
}

struct LinkCase {
    const char* name;
    std::string head;
    const char* keys;
    int first_line; // 0: the head is still shown at the top
    bool invalid;   // the bell and "Invalid line number"
};

const LinkCase link_cases[] = {
    {"leading zeros", "see 1" + L + "007", "1", 7, false},
    {"six digits read as five", "see 1" + L + "000050", "1", 5, false},
    {"the line count itself", "see 1" + L + "100", "1", 100, false},
    {"above the line count", "see 1" + L + "101", "1", 0, true},
    {"65,537 is not line 1", "see 1" + L + "65537", "1", 0, true},
    {"five digits above the count", "see 1" + L + "99999", "1", 0, true},
    {"number 0", "see 1" + L + "0", "1", 0, true},
    {"no digits", "see 1" + L + "x", "1", 0, true},
    {"style codes between label and marker", "see 2" + on + off + L + "050", "2", 50, false},
    {"a blank between is no label", "see 2 " + L + "050", "2", 0, false},
    {"another digit's label", "see 2" + L + "050", "3", 0, false},
    {"the left of two labels", "3" + L + "020 or 3" + L + "030", "3", 20, false},
    {"the upper of two labels", "x 4" + L + "060\ry 4" + L + "040", "4", 60, false},
    {"11 before a marker", "see 11" + L + "025", "1", 25, false},
    {"a label beyond column 80", std::string(90, '.') + "5" + L + "030", "5", 30, false},
    // Shown lines only: a label in line 30 is below the window, one in line 1 above it.
    {"label below the window", "x\r" + std::string(28, '\r') + "6" + L + "070", "6", 0, false},
    {"label above the window", "see 7" + L + "060", "<pgdn>7", 23, false},
};

TEST(FollowLink, Cases) {
    for (const LinkCase& c : link_cases) {
        FakePlatform fake;
        fake.type(pc_keys(c.keys));
        run_session(fake, *make_block(document_with(c.head)));
        EXPECT_EQ(first_line_shown(fake), c.first_line) << c.name;
        EXPECT_EQ(fake.bells, c.invalid ? 1 : 0) << c.name;
        EXPECT_EQ(fake.now, c.invalid ? 2000u : 0u) << c.name;
    }
}

TEST(FollowLink, InvalidLineNumberNoticeAfterTheBell) {
    FakePlatform fake;
    fake.type(pc_keys("1"));
    WatchedSession session(fake);
    session.run(*make_block(document_with("see 1" + L + "65537")));
    ASSERT_EQ(session.during_delays.size(), 1u);
    EXPECT_EQ(session.during_delays[0].text.substr(0, 21), "Invalid line number i");
    EXPECT_EQ(session.during_delays[0].attributes[19], 0xF0);
    EXPECT_EQ(session.during_delays[0].attributes[20], 0x70);
    EXPECT_EQ(fake.bells, 1);
    EXPECT_EQ(fake.row_text(25).substr(17, 18), "<F>ind, <R>epeat, ");
}

TEST(FollowLink, TheScanStopsAtTextEnd) {
    // The window shows the last lines with blank rows below; a label stands in the text area
    // past the document's end, where the scan must not look.
    std::string text = numbered_lines(10);
    const uint16_t stored_length = static_cast<uint16_t>(text.size() + 1);
    text += " 9" + L + "005";
    FakePlatform fake;
    fake.type(pc_keys("9"));
    run_session(fake, *make_block_with_length(text, stored_length));
    EXPECT_EQ(first_line_shown(fake), 1);
    EXPECT_EQ(fake.bells, 0);

    FakePlatform at_end;
    at_end.type(pc_keys("<end>1"));
    run_session(at_end, *make_block(numbered_lines(29) + "Line 30 1" + L + "28\r"));
    // Line 28 on top, the last line on row 4 and blank rows under it.
    EXPECT_EQ(first_line_shown(at_end), 28);
    EXPECT_EQ(trimmed_row(at_end, 4), "Line 30 1");
    EXPECT_EQ(trimmed_row(at_end, 5), "");
    EXPECT_EQ(at_end.row_text(25).substr(0, 7), " End   ");
}

// Three menu picks in the first lines, leading to lines 30, 40 and 50.
std::string three_picks() {
    return document_with("1" + L + "30 One\r2" + L + "40 Two\r3" + L + "50 Three");
}

TEST(MenuPick, PickCountThree) {
    struct Pick {
        const char* keys;
        int first_line;
    };
    for (Pick p :
         {Pick{"<alt-1>", 30}, Pick{"<shift-f5>", 30}, Pick{"<alt-2>", 40}, Pick{"<shift-f6>", 40},
          Pick{"<alt-3>", 50}, Pick{"<shift-f7>", 50}, Pick{"<alt-4>", 0}, Pick{"<alt-9>", 0}}) {
        FakePlatform fake;
        fake.type(pc_keys(p.keys));
        run_session(fake, *make_block(three_picks()));
        EXPECT_EQ(first_line_shown(fake), p.first_line) << p.keys;
        EXPECT_EQ(fake.bells, 0) << p.keys;
    }
}

TEST(MenuPick, AnUnusableNumberIsAnInvalidLink) {
    FakePlatform fake;
    fake.type(pc_keys("<alt-1>"));
    run_session(fake, *make_block(document_with("1" + L + "0")));
    EXPECT_EQ(first_line_shown(fake), 0);
    EXPECT_EQ(fake.bells, 1);
}

TEST(MenuPick, NoPicksNoAction) {
    FakePlatform fake;
    fake.type(pc_keys("<pgdn><alt-0><alt-1><alt-9>"));
    run_session(fake, *make_block(numbered_lines(100)));
    EXPECT_EQ(first_line_shown(fake), 23);
    EXPECT_EQ(fake.bells, 0);
}

TEST(MainMenu, Placement) {
    struct Placement {
        int pick_line;
        bool first_character; // the marker opens the line
        int first_line;       // -1: nothing happens
    };
    for (Placement p : {Placement{20, false, 13}, Placement{5, false, 1}, Placement{8, false, 1},
                        Placement{9, false, 2}, Placement{20, true, 12}, Placement{98, false, 91},
                        Placement{99, false, -1}}) {
        std::string document;
        for (int k = 1; k <= 100; ++k) {
            std::string line = "Line " + std::to_string(k);
            document +=
                (k == p.pick_line ? (p.first_character ? L + "1" + line : line + L + "1") : line) +
                "\r";
        }
        FakePlatform fake;
        fake.type(pc_keys("<end><alt-0>"));
        run_session(fake, *make_block(document));
        const int expected = p.first_line == -1 ? 78 : p.first_line; // the end stays
        EXPECT_EQ(first_line_shown(fake), expected) << p.pick_line << p.first_character;
        if (p.first_line > 0 && p.pick_line >= 9 && !p.first_character) {
            EXPECT_EQ(trimmed_row(fake, 9), "Line " + std::to_string(p.pick_line)) << p.pick_line;
        }
    }
}

} // namespace
} // namespace tessel
