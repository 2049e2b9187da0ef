#pragma once
// The terminal from start to finish: the checks before anything is touched, raw input and the
// signal handlers, full-screen mode from the first drawing, signals served while the reader
// waits, and the restore at the end (also after a termination signal or lost input).

#include "platform/terminal/colours.h"
#include "platform/terminal/console_terminal.h"
#include "platform/terminal/presenter.h"
#include "platform/terminal/raw_mode.h"
#include "platform/terminal/screen_model.h"
#include "platform/terminal/terminal_description.h"

#include <cstdint>
#include <string>

namespace tessel {

class TerminalSession : public ConsoleTerminal {
  public:
    explicit TerminalSession(ScreenModel& model) : model_(model), presenter_(model) {}
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;
    ~TerminalSession() override { finish(); }

    // Standard input and output must be a terminal of at least 80 x 24 whose type is known;
    // sets the model's rows. Touches nothing. False with `why` otherwise.
    bool check(std::string& why);
    // A colour screen: at least 8 colours and no NO_COLOR.
    bool colour_screen();

    // Saves the terminal modes (once), installs the signal handlers and sets raw input.
    void take_keyboard();
    uint8_t erase_character() const { return raw_mode_.erase_character(); }
    // True when the locale's character set is UTF-8 (read by `check`).
    bool utf8() const { return utf8_; }

    // Brings the terminal up to date with the model; the first call starts full-screen mode.
    void present();
    // Presents when the last presentation is more than a moment ago (for a busy reader).
    void present_if_due();
    // Serves the signals that have come: a termination signal restores the terminal and ends
    // the program with that signal; a resize paints the screen again.
    void serve_signals();
    // Input has ended or the terminal is gone: restores what can be restored and ends the
    // program (of SIGHUP when that came, else with status 1).
    [[noreturn]] void end_for_lost_input();
    // Blanks the screen, leaves full-screen mode, restores the terminal modes and the signal
    // handlers. Idempotent.
    void finish();

    // ConsoleTerminal
    bool full_screen() const override { return presenter_.active(); }
    void begin_full_screen() override;
    void scroll_rows(int top, int bottom, bool up, uint8_t blank_attribute) override;
    void write_line_mode(const ShortString& text) override;
    void ring_bell() override;

  private:
    // Reads the locale and the terminal description once; false with `why` when the terminal
    // type is not known.
    bool describe(std::string& why);
    // Something the reader cannot go on without has failed: restore, say so, exit 1.
    [[noreturn]] void fail(const std::string& why);

    ScreenModel& model_;
    Presenter presenter_;
    RawMode raw_mode_;
    TerminalDescription description_;
    bool described_ = false;
    bool description_known_ = false;
    std::string description_error_;
    bool utf8_ = false;
    bool keyboard_taken_ = false;
    bool finished_ = false;
    int64_t last_present_ = 0;
};

} // namespace tessel
