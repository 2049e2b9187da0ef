#include "book/web_template.h"

#include "book/file_access.h"

#include <unistd.h>

namespace tessel {

namespace {

bool holds_template(const std::string& folder) {
    return ::access((folder + "/" + web_module_name).c_str(), R_OK) == 0 &&
           ::access((folder + "/" + web_page_name).c_str(), R_OK) == 0;
}

} // namespace

std::string web_template_folder(std::string& looked_in) {
    const std::string beside = folder_of_running_program();
    const std::string installed = TESSEL_WEB_TEMPLATE_DIR;
    looked_in = (beside.empty() ? std::string() : beside + " and ") + installed;
    if (!beside.empty() && holds_template(beside)) {
        return beside;
    }
    return holds_template(installed) ? installed : std::string();
}

} // namespace tessel
