#include "platform/windows/console_screen.h"

#include "platform/windows/console_session.h"

namespace tessel {

ConsoleScreen::ConsoleScreen(ConsoleScreenModel& model, ConsoleSession& session)
    : model_(model), session_(session),
      window_(model.buffer, model.rows, model.cursor_column, model.cursor_row) {}

void ConsoleScreen::write_text(const ShortString& text) {
    window_.write_text(text, [this] { session_.ring_bell(); });
}

} // namespace tessel
