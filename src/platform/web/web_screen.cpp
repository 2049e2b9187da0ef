/*
 * Builds the text window over the screen record's cells, rows and cursor, and gives written text
 * the host's bell.
 */
#include "platform/web/web_screen.h"

#include "platform/web/web_imports.h"

namespace tessel::web {

WebConsole::WebConsole(WebScreen& screen)
    : screen_(screen),
      window_(screen.buffer, screen.rows, screen.cursor_column, screen.cursor_row) {}

void WebConsole::write_text(const ShortString& text) {
    window_.write_text(text, [] { host_bell(); });
}

void WebConsole::set_cursor_shape(uint8_t start_line, uint8_t end_line) {
    // Only the pair 0, 0 hides the cursor; 0, 7 shows all scan lines.
    screen_.cursor_shown = (start_line == 0 && end_line == 0) ? 0 : 1;
    screen_.cursor_start_line = start_line;
    screen_.cursor_end_line = end_line;
}

} // namespace tessel::web
