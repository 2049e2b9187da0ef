#pragma once
// The reader templates that `tessel` knows: one reader file per target machine, in
// lib/tessel/TARGET/tessel-reader beside the folder of the running program, as `cmake --install`
// puts them under its prefix and as the build folder holds them (tessel-reader.elf for a PC
// with no operating system, which boots it). Each has its fingerprint beside it, in the same
// name with .fingerprint added.

#include "book/target_table.h"

#include <optional>
#include <string>
#include <vector>

namespace tessel {

// The targets a book can be made for are `target_table`'s, in its order.
// The facts of target `name`, or nullptr when there is none of that name.
const TargetFacts* target_facts(const std::string& name);
bool is_target_name(const std::string& name);
// True for the targets whose programs are Windows programs.
bool is_windows_target(const std::string& target);
// "x86_64, aarch64, armhf, riscv64, pc, windows-x86_64".
std::string target_name_list();

// The folder of the templates: PROGRAM_FOLDER/../lib/tessel, written without the "..".
std::string template_folder();

// The file name of a target's template ("tessel-reader", "tessel-reader.elf",
// "tessel-reader.exe"), and the ending a book for it is given ("", ".elf", ".exe").
std::string template_file_name(const std::string& target);
std::string book_file_ending(const std::string& target);

// FOLDER/TARGET/NAME, and the fingerprint file beside it.
std::string template_path(const std::string& folder, const std::string& target);
std::string fingerprint_path(const std::string& template_file);

struct ReaderTemplate {
    std::string target;
    std::string path;
};

// The build tree's own template as linked, before it is stripped:
// PROGRAM_FOLDER/../template/tessel-reader-template, when that file exists (an installed
// `tessel` has none).
std::optional<std::string> build_tree_template();

// The templates that exist in `folder`, in the order of `target_table`.
std::vector<ReaderTemplate> templates_in(const std::string& folder);

} // namespace tessel
