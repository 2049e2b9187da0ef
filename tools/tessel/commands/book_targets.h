#pragma once
// Which reader files a bind writes into which books: the reader beside `tessel` or the one
// named by --reader into BOOK, the template of --target into BOOK, or with --all-targets
// every template known into DIR/BOOKNAME-TARGET.

#include "book/reader_image.h"
#include "commands/arguments.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace tessel {

struct BookOutput {
    std::string reader;
    std::string book;
};

// The outputs of the request; nothing, with a message on `err`, when a template is missing.
std::optional<std::vector<BookOutput>> book_outputs(const ToolRequest& request, std::ostream& err);

// Refuses outputs that name their reader or the input file; reports to `err`.
bool book_outputs_allowed(const std::vector<BookOutput>& outputs, const std::string& input,
                          std::ostream& err);

// Writes each finished book (images[i] to outputs[i].book); with --all-targets, makes the folder
// of the books first when it does not exist yet.
bool write_books(const std::vector<ReaderImage>& images, const std::vector<BookOutput>& outputs,
                 const ToolRequest& request, std::ostream& err);

} // namespace tessel
