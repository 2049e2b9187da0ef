#include "platform/windows/windows_platform.h"

namespace tessel {

WindowsPlatform::WindowsPlatform(int argc, char** argv, const CodePage& page)
    : model_{.code_page = &page}, session_(model_), screen_(model_, session_), keyboard_(session_),
      files_(page), clock_(session_, keyboard_),
      command_line_(argc, argv), platform_{keyboard_, screen_, screen_,       printer_,
                                           files_,    clock_,  command_line_, &volume_pages_} {}

bool WindowsPlatform::check_console(std::string& why) {
    if (!session_.check(why)) {
        return false;
    }
    screen_.reset_window();
    return true;
}

} // namespace tessel
