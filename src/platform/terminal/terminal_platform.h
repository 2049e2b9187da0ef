#pragma once
// The reader's platform on a Linux terminal. Constructing it touches nothing; `check_terminal`
// tells whether the terminal will do; full-screen mode starts with the first drawing the core
// waits on; `finish` (also run by the destructor) gives the terminal back as it was.

#include "platform/platform.h"
#include "platform/terminal/mapped_volume_pages.h"
#include "platform/terminal/posix_files.h"
#include "platform/terminal/printer_device.h"
#include "platform/terminal/screen_model.h"
#include "platform/terminal/terminal_clock.h"
#include "platform/terminal/terminal_command_line.h"
#include "platform/terminal/terminal_console.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_keyboard.h"
#include "platform/terminal/terminal_session.h"
#include "platform/terminal/terminal_video.h"

#include <string>

namespace tessel {

class TerminalPlatform {
  public:
    // `page`: the code page of the book shown.
    TerminalPlatform(int argc, char** argv, const CodePage& page = code_page_437());
    TerminalPlatform(const TerminalPlatform&) = delete;
    TerminalPlatform& operator=(const TerminalPlatform&) = delete;
    ~TerminalPlatform() { finish(); }

    // Standard input and output must be a terminal that shows a screen, at least 80 columns
    // and 24 rows. False with `why` (nothing touched) otherwise.
    bool check_terminal(std::string& why);
    Platform& platform() { return platform_; }
    // The name the program was started by, for its messages.
    const char* program_name() const { return program_name_; }
    // Blanks the screen, leaves the alternate screen and restores every terminal mode. A
    // termination signal that came while the reader was busy then ends the program.
    void finish();

  private:
    const char* program_name_;
    ScreenModel model_;
    TerminalSession session_;
    TerminalInput input_;
    TerminalKeyboard keyboard_;
    TerminalConsole console_;
    TerminalVideo video_;
    PrinterDevice printer_;
    PosixFiles files_;
    TerminalClock clock_;
    TerminalCommandLine command_line_;
    MappedVolumePages volume_pages_;
    Platform platform_;
};

} // namespace tessel
