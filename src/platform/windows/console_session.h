#pragma once
// The Windows console from start to finish: the checks before anything is touched, the
// reader's own screen buffer and the input mode from the first drawing, the screen brought up
// to date row by row, and the console given back as it was at the end — after Esc, after
// Ctrl-C, Ctrl-Break or the window's closing, and after a crash.

#include "platform/windows/console_screen.h"

#include <cstdint>
#include <string>
#include <windows.h>

namespace tessel {

class ConsoleSession {
  public:
    explicit ConsoleSession(ConsoleScreenModel& model);
    ConsoleSession(const ConsoleSession&) = delete;
    ConsoleSession& operator=(const ConsoleSession&) = delete;
    ~ConsoleSession() { finish(); }

    // Standard input and output must be a console whose window is at least 80 x 24; sets the
    // model's rows. Touches nothing. False with `why` otherwise.
    bool check(std::string& why);
    HANDLE input() const { return input_; }
    const CodePage& code_page() const { return *model_.code_page; }

    // Brings the console up to date with the model; the first call takes the console.
    void present();
    // Presents when the last presentation is more than a moment ago (for a busy reader).
    void present_if_due();
    // The window's size may have changed: read it again and draw the screen anew.
    void resize();
    // True while the window is too small to show the screen: keys wait until it is not.
    bool too_small() const { return too_small_; }
    void ring_bell();
    // Gives back the screen buffer and the input mode as they were. Idempotent.
    void finish();

  private:
    // Saves the modes, makes the reader's screen buffer the active one, sets the input mode
    // and the handlers that give the console back.
    void begin();
    void read_window_size();
    void draw_rows();
    void show_too_small();
    void place_cursor();

    ConsoleScreenModel& model_;
    HANDLE input_;
    HANDLE output_;
    HANDLE screen_ = INVALID_HANDLE_VALUE;
    ULONGLONG last_present_ = 0;
    bool begun_ = false;
    bool finished_ = false;
    bool too_small_ = false;
    bool too_small_shown_ = false;
    // The window's size and where it stands in the screen buffer.
    int columns_ = 0;
    int window_rows_ = 0;
    int left_ = 0;
    int top_ = 0;
    // What the console shows, and whether each row of it is known.
    ScreenBuffer shown_{};
    bool row_known_[most_screen_rows] = {};
    bool shown_bright_background_ = false;
    CHAR_INFO row_cells_[screen_columns] = {};
};

} // namespace tessel
