#include "book/web_template.h"

#include "support/file_access.h"

#include <unistd.h>

#include <vector>

namespace tessel {

namespace {

bool holds_template(const std::string& folder) {
    return ::access((folder + "/" + web_module_name).c_str(), R_OK) == 0 &&
           ::access((folder + "/" + web_page_name).c_str(), R_OK) == 0;
}

} // namespace

std::string web_template_folder(std::string& looked_in) {
    const std::string program = folder_of_running_program();
    // Beside the program as built; then the shared data of the prefix it is installed in,
    // found from the program's own place (so an install under any prefix finds its own) and
    // as configured.
    std::vector<std::string> folders;
    if (!program.empty()) {
        folders.push_back(program);
        folders.push_back(program + "/../share/tessel");
    }
    folders.push_back(TESSEL_WEB_TEMPLATE_DIR);
    looked_in.clear();
    for (const std::string& folder : folders) {
        if (holds_template(folder)) {
            return folder;
        }
        looked_in += (looked_in.empty() ? "" : ", ") + folder;
    }
    return {};
}

} // namespace tessel
