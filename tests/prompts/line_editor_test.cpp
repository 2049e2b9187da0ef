// The line editor on the fake platform: each edit as keys, the text returned, the edit result,
// the cursor's cell and the field on screen.

#include "prompts/line_editor.h"
#include "support/document_fixture.h"
#include "support/key_script.h"

#include <gtest/gtest.h>

#include <string>

namespace tessel {
namespace {

// Runs edit_line on the fake platform with scripted keys and checks the returned text, the edit
// result and the screen. The fixture's edit() queues the keys before the call, because edit_line
// returns only on Enter or Esc and throws when the keys run out. The insert mode lives in the
// viewer state and outlasts a single edit, so tests that depend on it set it or follow it from
// call to call.
const std::string full_field = "abcdefghijklmnopqrstuvwxyz01"; // 28 characters

class LineEditor : public testing::Test {
  protected:
    LineEditor() : block(make_block(numbered_lines(30))), iv(fake, *block) {}

    // Edits `initial` in the file-name field (column 15 of row 25, 28 cells) with `keys`.
    std::string edit(const std::string& initial, const std::string& keys) {
        fake.type(pc_keys(keys));
        ShortString text = edit_line(v(), 15, 25, ShortString(initial), 28, edit_result);
        return std::string(text.view());
    }
    ViewerState& v() { return iv.state; }
    // Cells count from 1 at column 15, so a cursor in column 22 is in cell 8, just after
    // "OUTFILE".
    int cursor_cell() { return fake.platform().console.cursor_column() - 15 + 1; }
    std::string field_on_screen() { return fake.row_text(25).substr(14, 28); }

    FakePlatform fake;
    std::unique_ptr<DocumentBlock> block;
    IndexedViewer iv;
    // The editor sets 1 for Enter and 0 for Esc; 7 is neither, so a result that was never set
    // shows up.
    uint16_t edit_result = 7;
};

struct EditCase {
    const char* name;
    bool insert_mode;
    std::string initial;
    const char* keys;
    std::string result;
    int cursor_cell; // where the cursor stands when Enter is pressed
};

// The cursor starts after the text, or on the last cell of a full field. In "left then backspace"
// it goes from cell 8 to 7 and the backspace takes the L in cell 6. In "room made by bs" it stands
// on the final 1, so the backspace takes the 0 before it and X goes in between. When overwriting,
// characters typed past cell 28 keep replacing the last one, so of "0123" only 0 and 3 remain.
const EditCase edit_cases[] = {
    {"printable first key replaces", true, "OUTFILE", "A<enter>", "A", 2},
    {"editing first key keeps", true, "OUTFILE", "<end>A<enter>", "OUTFILEA", 9},
    {"left then backspace", true, "OUTFILE", "<left><bs><enter>", "OUTFIE", 6},
    {"enter first", true, "OUTFILE", "<enter>", "OUTFILE", 8},
    {"tilde first is not typed", true, "OUTFILE", "~X<enter>", "OUTFILEX", 9},
    {"tab first is not typed", true, "OUTFILE", "<tab>X<enter>", "OUTFILEX", 9},
    {"function key first", true, "OUTFILE", "<f1>X<enter>", "OUTFILEX", 9},
    {"only 32..125 typed", true, "AB", "<end>}~<byte-127><byte-1> <enter>", "AB} ", 5},
    {"empty initial", true, "", "ab<enter>", "ab", 3},
    {"home, right, insert", true, "OUTFILE", "<home><right>Z<enter>", "OZUTFILE", 3},
    {"overwrite inside", false, "OUTFILE", "<home>ZZ<enter>", "ZZTFILE", 3},
    {"overwrite past the end grows", false, "AB", "<end>CD<enter>", "ABCD", 5},
    {"backspace in the first cell", true, "OUTFILE", "<home><bs><enter>", "OUTFILE", 1},
    {"del past the end", true, "OUTFILE", "<end><del><enter>", "OUTFILE", 8},
    {"del under the cursor", true, "OUTFILE", "<home><del><del><enter>", "TFILE", 1},
    {"left stops at the first cell", true, "AB", "<left><left><left><left>X<enter>", "XAB", 2},
    {"right stops after the text", true, "AB", "<home><right><right><right>X<enter>", "ABX", 4},
    // A full field: the cursor on the last cell; End and Right keep it there.
    {"full field, cursor on last cell", true, full_field, "<enter>", full_field, 28},
    {"full field, end", true, full_field, "<home><end><enter>", full_field, 28},
    {"full field, right", true, full_field, "<left><right><right><enter>", full_field, 28},
    {"full field, insert ignores", true, full_field, "<end>XY<enter>", full_field, 28},
    {"full field, room made by bs", true, full_field, "<end><bs>X<enter>",
     full_field.substr(0, 26) + "X1", 28},
    {"full field, overwrite last cell", false, full_field, "<end>XY<enter>",
     full_field.substr(0, 27) + "Y", 28},
    {"typing up to full overwrite", false, "", "abcdefghijklmnopqrstuvwxyz0123<enter>",
     "abcdefghijklmnopqrstuvwxyz03", 28},
};

TEST_F(LineEditor, EditCases) {
    for (const EditCase& c : edit_cases) {
        // All cases share one fixture, so the mode and the result are set again for each.
        v().insert_mode = c.insert_mode;
        edit_result = 7;
        EXPECT_EQ(edit(c.initial, c.keys), c.result) << c.name;
        EXPECT_EQ(edit_result, 1) << c.name;
        EXPECT_EQ(cursor_cell(), c.cursor_cell) << c.name;
        EXPECT_EQ(fake.keys_left(), 0u) << c.name;
    }
}

TEST_F(LineEditor, FieldCursorAndAttributesWhileEditing) {
    // Dots in another attribute show where the field ends: it covers columns 7 to 34, and column
    // 35 must be untouched.
    fake.fill_screen('.', 0x07);
    fake.type(pc_keys("<end>XY"));
    // With no Enter the keys run out in the middle of the edit, which leaves the field and the
    // cursor as they are while typing.
    EXPECT_THROW(edit_line(v(), 7, 25, "dos", 28, edit_result), KeyScriptExhausted);
    // The field: the text padded to 28 cells, all in 1Fh, with the cursor after it.
    EXPECT_EQ(fake.row_text(25).substr(6, 29), "dosXY" + std::string(23, ' ') + ".");
    for (int column = 7; column <= 34; ++column) {
        EXPECT_EQ(fake.attribute_at(column, 25), 0x1F) << column;
    }
    EXPECT_EQ(fake.attribute_at(35, 25), 0x07);
    EXPECT_TRUE(fake.cursor_visible);
    EXPECT_EQ(fake.platform().console.cursor_column(), 12);
    EXPECT_EQ(fake.platform().console.cursor_row(), 25);
}

TEST_F(LineEditor, ReturnHidesTheCursorAndRestoresTheNormalAttribute) {
    edit("abc", "<enter>");
    EXPECT_FALSE(fake.cursor_visible);
    EXPECT_EQ(fake.platform().console.text_attribute(), 0x9F);
}

TEST_F(LineEditor, EscAfterEditsGivesTheInitialTextAndLeavesTheFieldShown) {
    // The edits stay visible but are not returned: three characters added and one deleted leave 9
    // on screen, followed by 19 blanks.
    EXPECT_EQ(edit("OUTFILE", "<end>XYZ<home><del><esc>"), "OUTFILE");
    EXPECT_EQ(edit_result, 0);
    EXPECT_EQ(field_on_screen(), "UTFILEXYZ" + std::string(19, ' '));
    EXPECT_FALSE(fake.cursor_visible);
}

TEST_F(LineEditor, InsCarriesToALaterEdit) {
    // Ins switches the mode, which starts as insert, and the edit that follows overwrites without
    // another Ins.
    EXPECT_EQ(edit("66", "<ins><enter>"), "66");
    EXPECT_FALSE(v().insert_mode);
    EXPECT_EQ(edit("OUTFILE", "<home>AB<enter>"), "ABTFILE");
    // Home comes first so that "A" is not the first key, which would replace the whole text.
    EXPECT_EQ(edit("OUTFILE", "<home><ins>AB<enter>"), "ABOUTFILE");
    EXPECT_TRUE(v().insert_mode);
}

} // namespace
} // namespace tessel
