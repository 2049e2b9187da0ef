#pragma once
// Steps that every command writing a book shares: finding and loading the reader file that
// serves as template, and writing the finished book beside it.

#include "book/reader_image.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace tessel {

// The template: `--reader`, else the `tessel-reader` in the folder of the running `tessel`.
std::string reader_path_for(const std::string& requested);

// Refuses an output path that names the reader itself or the input file; reports to `err`.
bool output_path_allowed(const std::string& output, const std::string& reader,
                         const std::string& input, std::ostream& err);

// Reads and locates the template's parts; reports to `err` and returns nothing on failure.
std::optional<ReaderImage> load_reader(const std::string& path, bool need_settings,
                                       std::ostream& err);

// Writes volumes 2..N (none for a book of one volume) into the book's volume area; a
// template without one can carry only one volume (reported to `err`).
bool set_book_volumes(ReaderImage& book, const std::vector<Bytes>& more_volumes,
                      const std::string& reader, std::ostream& err);

// Writes the book as a new executable file with the template's permissions.
bool write_book(const ReaderImage& book, const std::string& path, std::ostream& err);

} // namespace tessel
