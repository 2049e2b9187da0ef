// Find and Repeat in whole sessions: what is found (and what not), where the match line is
// placed, and which cells the match highlight covers.

#include "common/code_pages.h"
#include "prompts/line_editor.h"
#include "prompts/watched_session.h"
#include "search/find.h"
#include "support/document_fixture.h"
#include "support/key_script.h"
#include "viewer/viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessel {
namespace {

// The cells of the text window in the match colour: the row, the first column, and the
// characters from there to the last such cell, with '_' for a cell between in another colour.
struct Highlight {
    int row = 0;
    int column = 0;
    std::string text;
    friend bool operator==(const Highlight&, const Highlight&) = default;
};

std::ostream& operator<<(std::ostream& out, const Highlight& h) {
    return out << "row " << h.row << " column " << h.column << " \"" << h.text << "\"";
}

Highlight highlight(const FakePlatform& fake, uint8_t colour = 0x1A) {
    Highlight found;
    std::string gap;
    for (int row = 2; row <= 24; ++row) {
        for (int column = 1; column <= 80; ++column) {
            if (fake.attribute_at(column, row) != colour) {
                gap += found.text.empty() ? "" : "_";
                continue;
            }
            if (found.text.empty()) {
                found.row = row;
                found.column = column;
            }
            found.text += gap + static_cast<char>(fake.cell(column, row).character);
            gap.clear();
        }
        gap.clear();
    }
    return found;
}

// The document line that a row shows ("Line 17" gives 17), 0 for any other row.
int line_on_row(const FakePlatform& fake, int row) {
    std::string text = trimmed_row(fake, row);
    return text.rfind("Line ", 0) == 0 ? std::stoi(text.substr(5)) : 0;
}

// `count` numbered lines, with line `line` replaced by `text`.
std::string lines_with(int count, int line, const std::string& text) {
    std::string document;
    for (int i = 1; i <= count; ++i) {
        document += (i == line ? text : "Line " + std::to_string(i)) + "\r";
    }
    return document;
}

struct FindCase {
    const char* name;
    std::string document;
    const char* find_text;
    Highlight expected; // row 0: not found
};

// Link marker, emphasis on and off (two of the style codes), for building documents.
const std::string L = "\x0f", on = "\x03", off = "\x04";

const FindCase find_cases[] = {
    {"a match inside a broken partial match", "aab\r", "ab", {2, 2, "ab"}},
    {"a longer partial match broken", "aaab\r", "aab", {2, 2, "aab"}},
    {"broken by a blank after a repeated start", "x x 9after\r", "x 9after", {2, 3, "x 9after"}},
    {"the same through a link", "x x 9" + L + "40after\r", "x 9after", {2, 3, "x 9after"}},
    {"a style code inside the fallen-back match", "aa" + on + "ab\r", "aab", {2, 2, "aab"}},
    {"a fallback that still fails", "abac\r", "abab", {}},
    {"found inside a word", "xaby\r", "ab", {2, 2, "ab"}},
    {"letters folded, drawn as in the text", "the dOs word\r", "DOS", {2, 5, "dOs"}},
    {"only a..z folded", "a{b\r", "a[b", {}},
    {"a style code inside a word", "a b" + on + "old c\r", "bold", {2, 3, "bold"}},
    {"a link passed over", "see 1" + L + "25 below\r", "1 below", {2, 5, "1 below"}},
    {"link digits do not match", "see 1" + L + "25 below\r", "25", {}},
    {"style codes after the marker", "go 1" + L + on + off + "25x\r", "1x", {2, 4, "1__x"}},
    {"a line end breaks a match", "ab\rcd\r", "bc", {}},
    {"a TAB breaks a match", "ab\tcd\r", "b c", {}},
    {"the first character of a line", "abc\rxyz\r", "x", {3, 1, "x"}},
    {"line 1 begins with it", "word one\r", "word", {2, 1, "word"}},
    {"two TABs move it 16 cells", "\t\tword\r", "word", {2, 17, "word"}},
    {"style codes and links take no cell",
     on + "a" + off + "\t1" + L + "99word\r",
     "word",
     {2, 11, "word"}},
    {"not beyond column 80", std::string(78, 'x') + "abcd\r", "abcd", {2, 79, "ab"}},
    {"the header line is not searched", "#title\rtext\r", "title", {}},
    {"lines count after the header line", "#T\rone\rtwo words\r", "words", {3, 5, "words"}},
};

TEST(Find, Cases) {
    for (const FindCase& c : find_cases) {
        FakePlatform fake;
        fake.type("f" + std::string(c.find_text) + "\r");
        run_session(fake, *make_block(c.document));
        EXPECT_EQ(highlight(fake), c.expected) << c.name;
        // A search without a match shows the notice for its two seconds.
        EXPECT_EQ(fake.now, c.expected.row == 0 ? 2000u : 0u) << c.name;
    }
}

// The bytes of `text` in code page `page`.
std::string bytes_in_page(const std::u32string& text, uint16_t page) {
    std::string bytes;
    for (const char32_t c : text) {
        bytes += static_cast<char>(byte_of_glyph(c, *find_code_page(page)));
    }
    return bytes;
}

TEST(Find, InABookOfAnotherCodePage) {
    const struct {
        const char* name;
        uint16_t page;
        std::u32string document;
        std::u32string typed;
        int column;           // of the match, 0: not found
        std::u32string match; // as the text shows it
    } cases[] = {
        {"small Cyrillic letters find capitals", 866, U"ПРИВЕТ, мир", U"привет", 1, U"ПРИВЕТ"},
        {"capitals find small letters", 866, U"ПРИВЕТ, мир", U"МИР", 9, U"мир"},
        {"Greek letter pairs and the final sigma", 737, U"ΌΣΟΣ όσος", U"όσοσ", 1, U"ΌΣΟΣ"},
        {"Turkish pairs", 857, U"kıl Ş", U"ş", 5, U"Ş"},
        // Code page 437 keeps 32..125 and a..z: é is not typed, É is not folded.
        {"437: é refused by the editor", 437, U"Émile", U"émile", 2, U"mile"},
    };
    for (const auto& c : cases) {
        SettingsRecord settings = delivered_settings();
        settings.code_page[0] = static_cast<uint8_t>(c.page & 0xFF);
        settings.code_page[1] = static_cast<uint8_t>(c.page >> 8);
        FakePlatform fake;
        fake.type("f" + bytes_in_page(c.typed, c.page) + "\r");
        const auto block = make_block(bytes_in_page(c.document, c.page) + "\r");
        try {
            run_viewer(fake.platform(), *block, settings);
        } catch (const KeyScriptExhausted&) {
        }
        const Highlight expected{2, c.column, bytes_in_page(c.match, c.page)};
        EXPECT_EQ(highlight(fake), expected) << c.name;
    }
}

TEST(Find, MatchLinePlacement) {
    struct Placement {
        int match_line;
        int first_line_shown;
        int match_row;
        const char* bar_end; // the command bar's start and its line number of the bottom row
    };
    const Placement placements[] = {
        {1, 1, 2, " More..  23"},   {5, 1, 6, " More..  23"},    {11, 1, 12, " More..  23"},
        {12, 2, 12, " More..  24"}, {40, 30, 12, " More..  52"}, {100, 90, 12, " End    112"},
    };
    for (const Placement& p : placements) {
        FakePlatform fake;
        fake.type(pc_keys("ftarget<enter>"));
        run_session(fake, *make_block(lines_with(100, p.match_line, "the target")));
        EXPECT_EQ(trimmed_row(fake, 2), p.first_line_shown == p.match_line
                                            ? "the target"
                                            : "Line " + std::to_string(p.first_line_shown))
            << p.match_line;
        EXPECT_EQ(highlight(fake), (Highlight{p.match_row, 5, "target"})) << p.match_line;
        const std::string bar = fake.row_text(25);
        EXPECT_EQ(bar.substr(0, 7) + bar.substr(75, 4), p.bar_end) << p.match_line;
        EXPECT_EQ(bar.substr(17, 18), "<F>ind, <R>epeat, ") << p.match_line;
    }
}

TEST(Find, MatchColourOnAMonochromeScreen) {
    FakePlatform fake;
    fake.colour_screen = false;
    fake.type(pc_keys("fdos<enter>"));
    run_session(fake, *make_block("read DOS\r"));
    EXPECT_EQ(highlight(fake, 0x70), (Highlight{2, 6, "DOS"}));
    EXPECT_EQ(fake.attribute_at(5, 2), 0x07);
}

TEST(Find, PromptFieldAndSearchingLine) {
    FakePlatform fake;
    fake.type(pc_keys("fdos<enter>"));
    fake.type(pc_keys("f<end>x"));
    WatchedSession session(fake);
    session.run(*make_block(lines_with(30, 3, "DOS")));
    // The second prompt shows the kept find text after the label, in the field's colour.
    EXPECT_EQ(fake.row_text(25).substr(0, 35), "Find: dosx" + std::string(25, ' '));
    EXPECT_EQ(fake.attribute_at(1, 25), 0x1E);
    EXPECT_EQ(fake.attribute_at(6, 25), 0x1E);
    EXPECT_EQ(fake.attribute_at(7, 25), 0x1F);
    EXPECT_EQ(fake.attribute_at(34, 25), 0x1F);
    EXPECT_EQ(fake.attribute_at(35, 25), 0x70);
    // The first search stood on the bottom row, in white on blue, over the command bar.
    int searching_seen = 0;
    for (const BottomRow& row : session.before_writes) {
        if (row.text.substr(0, 16) == "Searching . . . ") {
            ++searching_seen;
            EXPECT_EQ(row.attributes[0], 0x1F);
            EXPECT_EQ(row.attributes[15], 0x1F);
            EXPECT_EQ(row.text.substr(16, 19), " <F>ind, <R>epeat, ");
            EXPECT_EQ(row.attributes[16], 0x70);
        }
    }
    EXPECT_EQ(searching_seen, 1);
}

// "dos" in lines 3, 30 and 50 of 60, and twice in a row in line 55.
std::string dos_document() {
    std::string document;
    for (int i = 1; i <= 60; ++i) {
        document += i == 3 || i == 30 || i == 50 ? "Dos " + std::to_string(i)
                    : i == 55                    ? "dosdos"
                                                 : "Line " + std::to_string(i);
        document += "\r";
    }
    return document;
}

TEST(Repeat, StepsThroughTheOccurrencesAndStopsAfterTheLast) {
    auto block = make_block(dos_document());
    struct Step {
        const char* keys;
        int first_line_shown;
        Highlight expected;
        uint32_t now; // two seconds for every NOT FOUND so far
    };
    const Step steps[] = {
        {"", 0, {4, 1, "Dos"}, 0},       {"r", 20, {12, 1, "Dos"}, 0},
        {"r", 40, {12, 1, "Dos"}, 0},    {"r", 45, {12, 1, "dos"}, 0},
        {"r", 45, {12, 4, "dos"}, 0}, // the next one does not overlap
        {"r", 45, {12, 4, "dos"}, 2000}, {"r", 45, {12, 4, "dos"}, 4000},
    };
    std::string keys = "fdos<enter>";
    for (const Step& step : steps) {
        keys += step.keys;
        FakePlatform session;
        session.type(pc_keys(keys));
        run_session(session, *block);
        EXPECT_EQ(line_on_row(session, 2), step.first_line_shown == 0 ? 1 : step.first_line_shown)
            << keys;
        EXPECT_EQ(highlight(session), step.expected) << keys;
        EXPECT_EQ(session.now, step.now) << keys;
    }
}

TEST(Repeat, ResumesAfterThePreviousMatchWithoutOverlap) {
    struct Case {
        std::string document;
        const char* find_text;
        std::vector<Highlight> matches; // Find, then each Repeat until NOT FOUND
    };
    const Case cases[] = {
        {"aaaa\r", "aa", {{2, 1, "aa"}, {2, 3, "aa"}}},
        {"abababab\r", "abab", {{2, 1, "abab"}, {2, 5, "abab"}}},
        {"aabaab\r", "ab", {{2, 2, "ab"}, {2, 5, "ab"}}},
    };
    for (const Case& c : cases) {
        std::string keys = "f" + std::string(c.find_text) + "<enter>";
        for (size_t step = 0; step <= c.matches.size(); ++step, keys += "r") {
            FakePlatform session;
            session.type(pc_keys(keys));
            run_session(session, *make_block(c.document));
            const bool found = step < c.matches.size();
            // After the last match the view keeps it, and NOT FOUND takes its two seconds.
            EXPECT_EQ(highlight(session), c.matches[found ? step : step - 1]) << keys;
            EXPECT_EQ(session.now, found ? 0u : 2000u) << keys;
        }
    }
}

TEST(Repeat, DoesNothingAfterAnEditLeftWithEsc) {
    auto block = make_block(dos_document());
    // After Esc at the Find prompt the find text stays, but Repeat does nothing until a later
    // edit is accepted; Enter as the first key accepts the kept text.
    FakePlatform fake;
    fake.type(pc_keys("fdos<enter>fxyz<esc>r"));
    run_session(fake, *block);
    EXPECT_EQ(line_on_row(fake, 2), 1);
    EXPECT_EQ(fake.now, 0u);
    EXPECT_EQ(trimmed_row(fake, 25).substr(17, 18), "<F>ind, <R>epeat, ");

    FakePlatform again;
    again.type(pc_keys("fdos<enter>fxyz<esc>rf<enter>r"));
    run_session(again, *block);
    EXPECT_EQ(line_on_row(again, 2), 20);
}

TEST(Repeat, DoesNothingAfterAnyOtherEditLeftWithEsc) {
    FakePlatform fake;
    auto block = make_block(dos_document());
    IndexedViewer iv(fake, *block);
    ViewerState& v = iv.state;
    v.find_text = "dos";
    v.edit_result = 1;
    repeat(v);
    EXPECT_EQ(v.bottom_line, 23);
    // A page-length prompt left with Esc.
    fake.type(pc_keys("12<esc>"));
    edit_line(v, 24, 25, "66", 5, v.edit_result);
    repeat(v);
    EXPECT_EQ(v.bottom_line, 23);
    EXPECT_EQ(v.find_text, ShortString("dos"));
    EXPECT_EQ(fake.now, 0u);
}

TEST(Find, ClearedFieldDoesNothing) {
    FakePlatform fake;
    fake.type(pc_keys("fdos<enter><pgdn>f<bs><bs><bs><enter>r"));
    run_session(fake, *make_block(dos_document()));
    EXPECT_EQ(line_on_row(fake, 2), 23);
    EXPECT_EQ(fake.now, 0u);
    EXPECT_EQ(fake.row_text(25).substr(0, 7), " More..");
}

TEST(Repeat, AfterAnAcceptedFindWithoutMatchStartsAtLineOne) {
    // No search has succeeded yet: the previous match end has no value, and Repeat searches
    // from the first character of line 1.
    FakePlatform fake;
    auto block = make_block("#Book dos\rdos\r" + numbered_lines(40));
    IndexedViewer iv(fake, *block);
    ViewerState& v = iv.state;
    v.find_text = "dos";
    v.edit_result = 1;
    repeat(v);
    EXPECT_EQ(highlight(fake), (Highlight{2, 1, "dos"}));
    EXPECT_EQ(v.previous_match_end, v.text_start + 2);
}

TEST(Find, FailedFindKeepsTheView) {
    FakePlatform fake;
    fake.type(pc_keys("fdos<enter>rfnothing<enter>"));
    run_session(fake, *make_block(dos_document()));
    EXPECT_EQ(line_on_row(fake, 2), 20);
    EXPECT_EQ(highlight(fake), (Highlight{12, 1, "Dos"}));
    EXPECT_EQ(fake.now, 2000u);
}

} // namespace
} // namespace tessel
