#pragma once
// What the terminal platform shows: the screen buffer the core writes into, with the cursor and
// the display modes that the console and video services set. The presenter reads it.

#include "common/code_pages.h"
#include "platform/video.h"

namespace tessel {

// A screen buffer of which only the rows in use are ever written: the memory of the others
// (up to 255 rows) is never touched, so that it takes no room in the running reader.
class BufferStorage {
  public:
    BufferStorage() : buffer_(static_cast<ScreenBuffer*>(::operator new(sizeof(ScreenBuffer)))) {}
    BufferStorage(const BufferStorage&) = delete;
    BufferStorage& operator=(const BufferStorage&) = delete;
    ~BufferStorage() { ::operator delete(buffer_); }

    ScreenBuffer& buffer() const { return *buffer_; }

  private:
    ScreenBuffer* buffer_;
};

struct ScreenModel {
    explicit ScreenModel(const CodePage& page = code_page_437()) : code_page(&page) {
        blank_rows(0, rows);
    }

  private:
    BufferStorage storage_;

  public:
    // The core's buffer; its cells past `rows` are neither read nor written.
    ScreenBuffer& buffer = storage_.buffer();
    // Rows the core draws on, fixed for the run (24..255). More rows come into use, blank,
    // through use_rows.
    int rows = 25;
    // The cursor, on the whole screen, 1-based.
    int cursor_column = 1;
    int cursor_row = 1;
    bool cursor_visible = true;
    // On: attribute bit 7 selects backgrounds 8..15. Off: it blinks.
    bool bright_background = false;
    // The code page whose glyphs the cells' bytes show, and in which keys typed as text
    // become bytes: the book's, fixed for the run.
    const CodePage* code_page = &code_page_437();

    void use_rows(int count) {
        if (count > rows) {
            blank_rows(rows, count);
        }
        rows = count;
    }

    Cell& cell(int column, int row) {
        return buffer.cells[(row - 1) * screen_columns + column - 1];
    }
    const Cell& cell(int column, int row) const {
        return buffer.cells[(row - 1) * screen_columns + column - 1];
    }

  private:
    void blank_rows(int from, int to) {
        for (int i = from * screen_columns; i < to * screen_columns; ++i) {
            buffer.cells[i] = Cell{};
        }
    }
};

} // namespace tessel
