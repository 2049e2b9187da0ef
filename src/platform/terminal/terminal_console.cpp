/*
 * Applies line inserts and deletes to both the terminal and the window, with the same rows and
 * attribute, so that the two stay in step. Text goes either to line mode or to the window,
 * depending on whether the buffer has been drawn on.
 */
#include "platform/terminal/terminal_console.h"

namespace tessel {

void TerminalConsole::insert_line() {
    terminal_.scroll_rows(model_.cursor_row, window_.bottom, false, window_.attribute);
    window_.insert_line();
}

void TerminalConsole::delete_line() {
    terminal_.scroll_rows(model_.cursor_row, window_.bottom, true, window_.attribute);
    window_.delete_line();
}

void TerminalConsole::write_text(const ShortString& text) {
    if (!terminal_.full_screen()) {
        if (screen_untouched()) {
            terminal_.write_line_mode(text);
            return;
        }
        terminal_.begin_full_screen();
    }
    window_.write_text(text, [this] { terminal_.ring_bell(); });
}

bool TerminalConsole::screen_untouched() const {
    // Drawing is judged by content: cells written with the default value still count as untouched.
    const Cell untouched{};
    for (int i = 0; i < model_.rows * screen_columns; ++i) {
        if (!(model_.buffer.cells[i] == untouched)) {
            return false;
        }
    }
    return true;
}

} // namespace tessel
