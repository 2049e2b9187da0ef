#include "book/reader_templates.h"

#include "support/file_access.h"

#include <filesystem>
#include <sys/stat.h>

namespace tessel {

const TargetFacts* target_facts(const std::string& name) {
    for (const TargetFacts& target : target_table) {
        if (name == target.name) {
            return &target;
        }
    }
    return nullptr;
}

bool is_target_name(const std::string& name) {
    return target_facts(name) != nullptr;
}

bool is_windows_target(const std::string& target) {
    const TargetFacts* facts = target_facts(target);
    return facts != nullptr && facts->kind == TargetKind::pe;
}

std::string target_name_list() {
    std::string list;
    for (const TargetFacts& target : target_table) {
        list += (list.empty() ? "" : ", ") + std::string(target.name);
    }
    return list;
}

std::string template_folder() {
    const std::string program_folder = folder_of_running_program();
    // An empty program folder falls back to the current directory. The ".." is removed from the
    // text alone, without following links: /opt/bin/../lib/tessel becomes /opt/lib/tessel.
    const std::filesystem::path folder =
        std::filesystem::path(program_folder.empty() ? "." : program_folder) / ".." / "lib" /
        "tessel";
    return folder.lexically_normal().string();
}

std::string book_file_ending(const std::string& target) {
    const TargetFacts* facts = target_facts(target);
    return facts != nullptr ? facts->book_ending : "";
}

std::string template_file_name(const std::string& target) {
    const TargetFacts* facts = target_facts(target);
    return facts != nullptr ? facts->template_file : "tessel-reader";
}

std::string template_path(const std::string& folder, const std::string& target) {
    return folder + "/" + target + "/" + template_file_name(target);
}

std::string fingerprint_path(const std::string& template_file) {
    return template_file + ".fingerprint";
}

namespace {

bool is_regular_file(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

std::optional<std::string> build_tree_template() {
    const std::string program_folder = folder_of_running_program();
    const std::string path = (std::filesystem::path(program_folder.empty() ? "." : program_folder) /
                              ".." / "template" / "tessel-reader-template")
                                 .lexically_normal()
                                 .string();
    if (!is_regular_file(path)) {
        return std::nullopt;
    }
    return path;
}

std::vector<ReaderTemplate> templates_in(const std::string& folder) {
    std::vector<ReaderTemplate> found;
    for (const TargetFacts& target : target_table) {
        const std::string path = template_path(folder, target.name);
        if (is_regular_file(path)) {
            found.push_back({target.name, path});
        }
    }
    return found;
}

} // namespace tessel
