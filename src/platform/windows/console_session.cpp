#include "platform/windows/console_session.h"

#include "common/code_pages.h"
#include "platform/terminal/terminal_size.h"
#include "platform/windows/console_restore.h"

#include <cstdio>

namespace tessel {

namespace {

// The cursor's height in the console's terms: the part of the cell, in percent, that the
// scan lines first..last of eight cover.
DWORD cursor_size_of(uint8_t first, uint8_t last) {
    const int lines = last >= first ? last - first + 1 : 2;
    const int percent = lines * 100 / 8;
    return static_cast<DWORD>(percent < 1 ? 1 : (percent > 100 ? 100 : percent));
}

// The console attribute of a cell: the PC's own byte (foreground in bits 0..3, background in
// 4..7, blue in the lowest bit of each). With blinking in place of bright backgrounds, bit 7
// would blink, which a console cannot: the background stays dark.
WORD console_attribute(uint8_t attribute, bool bright_background) {
    return static_cast<WORD>(bright_background ? attribute : attribute & 0x7F);
}

} // namespace

ConsoleSession::ConsoleSession(ConsoleScreenModel& model)
    : model_(model), input_(GetStdHandle(STD_INPUT_HANDLE)),
      output_(GetStdHandle(STD_OUTPUT_HANDLE)) {}

bool ConsoleSession::check(std::string& why) {
    DWORD mode = 0;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleMode(input_, &mode) || !GetConsoleScreenBufferInfo(output_, &info)) {
        why = "standard input and output must be a console";
        return false;
    }
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
    if (!terminal_size_fits(columns, rows, why)) {
        return false;
    }
    model_.rows = static_cast<uint8_t>(rows_used(rows));
    return true;
}

void ConsoleSession::begin() {
    begun_ = true;
    DWORD input_mode = 0;
    GetConsoleMode(input_, &input_mode);
    // A screen buffer of the reader's own, as a terminal's alternate screen: the one the
    // reader was started from comes back untouched.
    screen_ =
        CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (screen_ == INVALID_HANDLE_VALUE) {
        screen_ = output_;
    }
    // Just the window's cells, no scrollback: nothing to scroll the book away into.
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (screen_ != output_ && GetConsoleScreenBufferInfo(screen_, &info)) {
        SetConsoleScreenBufferSize(
            screen_, COORD{static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1),
                           static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1)});
    }
    console_restore::arm(input_, input_mode, output_, screen_);
    SetConsoleActiveScreenBuffer(screen_);
    // Key and window events one by one: no line input, no echo, Ctrl-C as a key, and no
    // Quick Edit, whose selection would hold the reader's output.
    SetConsoleMode(input_, ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS);
    read_window_size();
}

void ConsoleSession::read_window_size() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(screen_, &info)) {
        return;
    }
    columns_ = info.srWindow.Right - info.srWindow.Left + 1;
    window_rows_ = info.srWindow.Bottom - info.srWindow.Top + 1;
    left_ = info.srWindow.Left;
    top_ = info.srWindow.Top;
    too_small_ = columns_ < fewest_terminal_columns || window_rows_ < fewest_terminal_rows;
    too_small_shown_ = false;
    // Everything is drawn again, on a buffer blanked in the console's own colours.
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    DWORD written = 0;
    FillConsoleOutputCharacterW(screen_, L' ', cells, COORD{0, 0}, &written);
    FillConsoleOutputAttribute(screen_, 0x07, cells, COORD{0, 0}, &written);
    for (bool& known : row_known_) {
        known = false;
    }
}

void ConsoleSession::present() {
    if (finished_) {
        return;
    }
    if (!begun_) {
        begin();
    }
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(screen_, &info) &&
        (info.srWindow.Right - info.srWindow.Left + 1 != columns_ ||
         info.srWindow.Bottom - info.srWindow.Top + 1 != window_rows_ ||
         info.srWindow.Left != left_ || info.srWindow.Top != top_)) {
        read_window_size();
    }
    if (too_small_) {
        if (!too_small_shown_) {
            show_too_small();
        }
        return;
    }
    draw_rows();
    place_cursor();
    last_present_ = GetTickCount64();
}

void ConsoleSession::present_if_due() {
    // How long a busy reader's screen may stay behind.
    constexpr ULONGLONG present_interval = 100;
    if (begun_ && GetTickCount64() - last_present_ >= present_interval) {
        present();
    }
}

void ConsoleSession::resize() {
    if (begun_ && !finished_) {
        read_window_size();
    }
}

void ConsoleSession::draw_rows() {
    if (model_.bright_background != shown_bright_background_) {
        shown_bright_background_ = model_.bright_background;
        for (bool& known : row_known_) {
            known = false;
        }
    }
    const int rows = model_.rows < window_rows_ ? model_.rows : window_rows_;
    for (int row = 0; row < rows; ++row) {
        const Cell* cells = &model_.buffer.cells[row * screen_columns];
        Cell* shown = &shown_.cells[row * screen_columns];
        bool same = row_known_[row];
        for (int column = 0; same && column < screen_columns; ++column) {
            same = cells[column] == shown[column];
        }
        if (same) {
            continue;
        }
        for (int column = 0; column < screen_columns; ++column) {
            row_cells_[column].Char.UnicodeChar =
                static_cast<WCHAR>(glyph_of(cells[column].character, *model_.code_page));
            row_cells_[column].Attributes =
                console_attribute(cells[column].attribute, model_.bright_background);
            shown[column] = cells[column];
        }
        SMALL_RECT place{static_cast<SHORT>(left_), static_cast<SHORT>(top_ + row),
                         static_cast<SHORT>(left_ + screen_columns - 1),
                         static_cast<SHORT>(top_ + row)};
        WriteConsoleOutputW(screen_, row_cells_, COORD{screen_columns, 1}, COORD{0, 0}, &place);
        row_known_[row] = true;
    }
}

void ConsoleSession::place_cursor() {
    const bool shown = !(model_.cursor_start_line == 0 && model_.cursor_end_line == 0);
    CONSOLE_CURSOR_INFO cursor{cursor_size_of(model_.cursor_start_line, model_.cursor_end_line),
                               shown ? TRUE : FALSE};
    SetConsoleCursorInfo(screen_, &cursor);
    if (shown) {
        SetConsoleCursorPosition(screen_,
                                 COORD{static_cast<SHORT>(left_ + model_.cursor_column - 1),
                                       static_cast<SHORT>(top_ + model_.cursor_row - 1)});
    }
}

void ConsoleSession::show_too_small() {
    too_small_shown_ = true;
    CONSOLE_CURSOR_INFO cursor{25, FALSE};
    SetConsoleCursorInfo(screen_, &cursor);
    char line[96];
    const int length = too_small_line(line, columns_, window_rows_);
    DWORD written = 0;
    WriteConsoleOutputCharacterA(screen_, line, static_cast<DWORD>(length),
                                 COORD{static_cast<SHORT>(left_), static_cast<SHORT>(top_)},
                                 &written);
}

void ConsoleSession::ring_bell() {
    if (begun_ && !finished_) {
        DWORD written = 0;
        WriteConsoleW(screen_, L"\a", 1, &written, nullptr);
    }
}

void ConsoleSession::finish() {
    if (finished_) {
        return;
    }
    finished_ = true;
    if (begun_) {
        console_restore::restore();
        if (screen_ != output_) {
            CloseHandle(screen_);
        }
    }
}

} // namespace tessel
