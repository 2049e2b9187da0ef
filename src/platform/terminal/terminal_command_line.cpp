/*
 * Finds the name for messages and hands out arguments, with fallbacks for missing ones.
 */
#include "platform/terminal/terminal_command_line.h"

#include <string_view>

namespace tessel {

const char* program_name(int argc, char** argv) {
    if (argc < 1 || argv[0] == nullptr || argv[0][0] == '\0') {
        return "tessel-reader";
    }
    const char* name = argv[0];
    for (const char* at = argv[0]; *at != '\0'; ++at) {
        // A slash at the very end starts no new name: "/usr/bin/mybook" gives "mybook", but
        // "books/" stays whole.
        if (at[0] == '/' && at[1] != '\0') {
            name = at + 1;
        }
    }
    // Names such as "/" or "a//" leave only a slash.
    return name[0] == '/' ? "tessel-reader" : name;
}

ShortString TerminalCommandLine::argument(int number) {
    if (number < 1 || number > argument_count() || argv_[number] == nullptr) {
        return ShortString();
    }
    return ShortString(std::string_view(argv_[number]));
}

} // namespace tessel
