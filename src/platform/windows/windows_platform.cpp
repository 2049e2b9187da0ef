#include "platform/windows/windows_platform.h"

namespace tessel {

std::string console_program_name(int argc, char** argv) {
    if (argc < 1 || argv[0] == nullptr || argv[0][0] == '\0') {
        return "tessel-reader";
    }
    std::string name = argv[0];
    const size_t folder_end = name.find_last_of("/\\:");
    if (folder_end != std::string::npos) {
        name = name.substr(folder_end + 1);
    }
    if (name.size() > 4 && (name.ends_with(".exe") || name.ends_with(".EXE"))) {
        name.resize(name.size() - 4);
    }
    return name.empty() ? "tessel-reader" : name;
}

WindowsPlatform::WindowsPlatform(int argc, char** argv)
    : session_(model_), screen_(model_, session_), keyboard_(session_), clock_(session_, keyboard_),
      command_line_(argc, argv), platform_{keyboard_, screen_, screen_,      printer_,
                                           files_,    clock_,  command_line_} {}

bool WindowsPlatform::check_console(std::string& why) {
    if (!session_.check(why)) {
        return false;
    }
    screen_.reset_window();
    return true;
}

} // namespace tessel
