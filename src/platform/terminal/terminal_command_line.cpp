#include "platform/terminal/terminal_command_line.h"

#include <string_view>

namespace tessel {

ShortString TerminalCommandLine::argument(int number) {
    if (number < 1 || number > argument_count() || argv_[number] == nullptr) {
        return ShortString();
    }
    return ShortString(std::string_view(argv_[number]));
}

} // namespace tessel
