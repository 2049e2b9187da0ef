#pragma once
// Whole-file reading and writing for the authoring tool. A file is always written as a new
// file beside its final name and then renamed over it, so that a failed, refused or
// interrupted write never leaves half a book behind and never changes the file that was read.
// Every file is read within a limit that follows from what it is, so that no input, however
// large or endless, can make the tool hold more than a few times the largest book.

#include "common/fixed_text.h"
#include "document/document_format.h"
#include "document/volume_area.h"

#include <cstddef>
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

// How much of a file is read, and what it must be.
struct ReadLimit {
    size_t most_bytes; // a larger file is refused
    bool regular_only; // refuse devices, named pipes and sockets
    const char* what;  // what the file is, for the message: "a book source"
    const char* why;   // why the limit is what it is, for the message
};

// The most characters of a book's document, as the messages write it.
inline constexpr auto most_characters_text = thousands_text<most_document_characters>();

// A book source, with every file it includes: room for the largest book, 64 volumes of
// 49,999 bytes (3,199,936 bytes), with two and a half bytes of source for every byte of it: its
// letters in UTF-8 and its markup ({b+}, {link ...}, @volume and @include lines). The
// reading of a source of this size stays within 64 MB.
inline constexpr auto source_limit_why = "room for " + thousands_text<most_volumes>() +
                                         " volumes of " + most_characters_text +
                                         " bytes each, and their markup";
inline constexpr ReadLimit source_read_limit{8 * 1024 * 1024, false, "a book source",
                                             source_limit_why.c_str()};
// A Markdown text: the largest book holds 64 volumes of 49,999 bytes, 3,199,936 in all, and
// the import fills them by the bytes of the source it writes (never fewer than the book's),
// which a text's own bytes rarely pass by much: its words are filled into lines, headings
// drawn in boxes, code indented (2.5 MB of documentation fill the 64 volumes). This leaves a
// megabyte for what the book drops (HTML, comments, link definitions); and the import reads a
// text of this size within the tool's memory.
inline constexpr auto markdown_limit_why = "a text that fits the largest book, 64 volumes of " +
                                           most_characters_text + " bytes, is smaller";
inline constexpr ReadLimit markdown_read_limit{4 * 1024 * 1024, false, "a Markdown text",
                                               markdown_limit_why.c_str()};
// The document of `bind --raw`: exactly what a book's text area holds.
inline constexpr auto document_limit_why =
    "a book holds at most " + most_characters_text + " bytes";
inline constexpr ReadLimit document_read_limit{most_document_characters, false, "a document",
                                               document_limit_why.c_str()};
// A reader or a book: a regular file the size of the reader program.
inline constexpr ReadLimit book_read_limit{16 * 1024 * 1024, true, "a reader or a book",
                                           "the reader program is a few megabytes"};

// The name by which a command is given its text on standard input.
inline constexpr const char* standard_input_name = "-";

// Reads a whole file, at most `limit.most_bytes` of it. On failure (also: larger than the
// limit, or not a regular file where one is needed) returns nothing and sets `error` to the
// reason, naming the limit. `standard_input_name` reads standard input where the limit allows
// more than a regular file.
std::optional<FileContents> read_whole_file(const std::string& path, std::string& error,
                                            const ReadLimit& limit);

// Writes `bytes` as the new contents of `path` with the given permission bits: a temporary
// file in the same folder, then a rename. An existing `path` must be a regular file: a
// device, a named pipe, a socket, a folder or a symbolic link is refused and left as it is.
// SIGTERM, SIGHUP and SIGINT during the write remove the temporary file before they end the
// program. On failure nothing is left behind, `path` is as it was, and `error` says why. The
// file gets `permissions & 0777`: never set-uid, set-gid or sticky.
bool write_file_replacing(const std::string& path, const Bytes& bytes, unsigned permissions,
                          std::string& error);

// The temporary file's name for `path`: beside it, and short enough for the folder whenever
// `path`'s own name is (`name_max` characters at most), ending in "XXXXXX" for mkstemp.
std::string temporary_name_for(const std::string& path, size_t name_max);

// True when both paths name the same existing file (the same inode, through any link).
bool is_same_file(const std::string& first, const std::string& second);

// The folder of the running program, from /proc/self/exe; empty when it cannot be told.
std::string folder_of_running_program();

// The permission bits with execute added wherever read is allowed.
unsigned executable_permissions(unsigned permissions);

} // namespace tessel
