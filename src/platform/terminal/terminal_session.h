#pragma once
// The terminal from start to finish: the checks before anything is touched, raw input and the
// signal handlers, full-screen mode from the first drawing, signals served while the reader
// waits, and the restore at the end (also after a termination signal or lost input).

#include "platform/terminal/console_terminal.h"
#include "platform/terminal/presenter.h"
#include "platform/terminal/raw_mode.h"
#include "platform/terminal/screen_model.h"
#include "platform/terminal/terminal_environment.h"

#include <cstdint>
#include <string>

namespace tessel {

class TerminalSession : public ConsoleTerminal {
  public:
    // `program_name` names the program in its messages.
    TerminalSession(ScreenModel& model, const char* program_name);
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;
    ~TerminalSession() override { finish(); }

    // Standard input and output must be a terminal of at least 80 x 24 that can show a
    // screen (not TERM=dumb); sets the model's rows. Touches nothing. False with `why`
    // otherwise.
    bool check(std::string& why);
    // A colour screen: colours by the environment's rules.
    bool colour_screen() const { return traits_.depth != ColourDepth::monochrome; }

    // Saves the terminal modes (once), installs the signal handlers and sets raw input.
    void take_keyboard();
    uint8_t erase_character() const { return raw_mode_.erase_character(); }
    // True when the locale's character set is UTF-8 (read by `check`).
    bool utf8() const { return traits_.utf8; }

    // Brings the terminal up to date with the model; the first call starts full-screen mode.
    void present();
    // Presents when the last presentation is more than a moment ago (for a busy reader).
    void present_if_due();
    // True while the terminal is too small to show the screen: keys wait until it is not.
    bool too_small() const { return presenter_.active() && presenter_.too_small(); }
    // Serves the signals that have come: a termination signal restores the terminal and ends
    // the program with that signal; a resize paints the screen again; a continue after a stop
    // takes the terminal again; a stop gives the terminal back first.
    void serve_signals();
    // Input has ended or the terminal is gone: restores what can be restored and ends the
    // program (of SIGHUP when that came, else with status 1).
    [[noreturn]] void end_for_lost_input();
    // Blanks the screen, leaves full-screen mode, restores the terminal modes and the signal
    // handlers. Idempotent.
    void finish();

    // ConsoleTerminal
    bool full_screen() const override { return presenter_.active(); }
    const CodePage& code_page() const { return *model_.code_page; }
    void begin_full_screen() override;
    void scroll_rows(int top, int bottom, bool up, uint8_t blank_attribute) override;
    void write_line_mode(const ShortString& text) override;
    void ring_bell() override;

  private:
    // Something the reader cannot go on without has failed: restore, say so, exit 1.
    [[noreturn]] void fail(const std::string& why);
    // Asked to stop: gives the terminal back as at the end, stops, and returns once continued
    // (the caller then takes the terminal again).
    void stop_until_continued();

    ScreenModel& model_;
    const char* program_name_;
    TerminalTraits traits_;
    Presenter presenter_;
    RawMode raw_mode_;
    bool keyboard_taken_ = false;
    bool finished_ = false;
    int64_t last_present_ = 0;
};

} // namespace tessel
