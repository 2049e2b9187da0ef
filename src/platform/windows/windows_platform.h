#pragma once
// The reader's platform in a Windows console. Constructing it touches nothing; `check_console`
// tells whether the console will do; the reader's screen buffer and input mode come with the
// first drawing; `finish` (also run by the destructor) gives the console back as it was.

#include "platform/console_program_name.h"
#include "platform/platform.h"
#include "platform/terminal/terminal_command_line.h"
#include "platform/windows/console_clock.h"
#include "platform/windows/console_files.h"
#include "platform/windows/console_keyboard.h"
#include "platform/windows/console_screen.h"
#include "platform/windows/console_session.h"
#include "platform/windows/working_set_volume_pages.h"

#include <string>

namespace tessel {

class WindowsPlatform {
  public:
    // `page` is the book's code page.
    WindowsPlatform(int argc, char** argv, const CodePage& page);
    WindowsPlatform(const WindowsPlatform&) = delete;
    WindowsPlatform& operator=(const WindowsPlatform&) = delete;
    ~WindowsPlatform() { finish(); }

    // Standard input and output must be a console of at least 80 columns and 24 rows. False
    // with `why` (nothing touched) otherwise.
    bool check_console(std::string& why);
    Platform& platform() { return platform_; }
    void finish() { session_.finish(); }

  private:
    ConsoleScreenModel model_;
    ConsoleSession session_;
    ConsoleScreen screen_;
    ConsoleKeyboard keyboard_;
    ConsolePrinter printer_;
    ConsoleFiles files_;
    ConsoleClock clock_;
    TerminalCommandLine command_line_;
    WorkingSetVolumePages volume_pages_;
    Platform platform_;
};

} // namespace tessel
