#pragma once
// Whole-file reading and writing for the authoring tool. A file is always written as a new
// file beside its final name and then renamed over it, so that a failed or refused write
// never leaves half a book behind and never changes the file that was read.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessel {

using Bytes = std::vector<uint8_t>;

struct FileContents {
    Bytes bytes;
    unsigned permissions = 0644; // the permission bits of the file that was read
};

// Reads a whole file. On failure returns nothing and sets `error` to the system's reason.
std::optional<FileContents> read_whole_file(const std::string& path, std::string& error);

// Writes `bytes` as the new contents of `path` with the given permission bits: a temporary
// file in the same folder, then a rename. On failure nothing is left behind, `path` is as it
// was, and `error` says why.
bool write_file_replacing(const std::string& path, const Bytes& bytes, unsigned permissions,
                          std::string& error);

// True when both paths name the same existing file (the same inode, through any link).
bool is_same_file(const std::string& first, const std::string& second);

// The folder of the running program, from /proc/self/exe; empty when it cannot be told.
std::string folder_of_running_program();

// The permission bits with execute added wherever read is allowed.
unsigned executable_permissions(unsigned permissions);

} // namespace tessel
