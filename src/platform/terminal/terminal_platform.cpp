#include "platform/terminal/terminal_platform.h"

#include "platform/terminal/signals.h"

#include <unistd.h>

namespace tessel {

TerminalPlatform::TerminalPlatform(int argc, char** argv, const CodePage& page)
    : program_name_(tessel::program_name(argc, argv)), model_(page),
      session_(model_, program_name_), input_(session_), keyboard_(session_, input_),
      console_(model_, session_), video_(model_, session_),
      printer_([this] { session_.present(); },
               KeyWatch{STDIN_FILENO, [this] { return keyboard_.escape_waiting(); },
                        [this] { return keyboard_.milliseconds_to_decide(); }}),
      files_([this] { session_.present(); }), clock_(session_, input_),
      command_line_(argc, argv), platform_{keyboard_, console_, video_,        printer_,
                                           files_,    clock_,   command_line_, &volume_pages_} {}

bool TerminalPlatform::check_terminal(std::string& why) {
    if (!session_.check(why)) {
        return false;
    }
    // The check has just set the model's rows, so the window is reset after it.
    console_.reset_window();
    return true;
}

void TerminalPlatform::finish() {
    session_.finish();
    // Tested after the session has finished, so the program dies with the terminal already
    // restored.
    if (int signal_number = signals::termination_signal(); signal_number != 0) {
        signals::die_of(signal_number);
    }
}

} // namespace tessel
