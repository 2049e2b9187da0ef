#pragma once
// What the reader must show whenever its key loop waits for a key, worked out from the
// document and the index alone: the title row, and in the text window the lines that the
// position indicator names, each drawn as the page view draws it (characters only: the
// emphasis and the match highlight change attributes, not characters).

#include "document/document_block.h"
#include "document/document_index.h"
#include "platform/fake/fake_platform.h"

#include <map>
#include <string>
#include <string_view>

namespace tessel::fuzz {

class ScreenOracle {
  public:
    ScreenOracle(FakePlatform& fake, const DocumentBlock& block, const DocumentIndex& index,
                 int rows)
        : fake_(fake), block_(block), index_(index), rows_(rows) {}

    // Called before every character the reader reads; checks the screen when the bottom row
    // is the key loop's command bar (not a dialog, a notice or the help screen).
    void check_screen();

  private:
    const Cell* row_cells(int row) const { return &buffer_.cells[(row - 1) * screen_columns]; }
    // True when row `row` shows `text` from column `column` on.
    bool row_holds(int row, int column, std::string_view text) const;
    // " More.." or " End   ", the hints and the line number: the key loop's bottom row.
    bool is_key_loop_bar() const;
    uint8_t character(uint32_t position) const;
    std::string title_row() const;
    // Line `line` as the page view draws it; rows past the line count are blank.
    const std::string& document_row(int line);
    std::string draw_line(int line) const;

    FakePlatform& fake_;
    const ScreenBuffer& buffer_ = fake_.platform().video.screen_buffer();
    const DocumentBlock& block_;
    const DocumentIndex& index_;
    int rows_;
    std::map<int, std::string> rows_drawn_; // document_row's rows, by line (0: a blank row)
    std::string title_;
};

} // namespace tessel::fuzz
