#include "platform/console_program_name.h"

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
    if (name.size() > 4) {
        std::string ending = name.substr(name.size() - 4);
        for (char& c : ending) {
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
        if (ending == ".exe") {
            name.resize(name.size() - 4);
        }
    }
    return name.empty() ? "tessel-reader" : name;
}

} // namespace tessel
