#pragma once
// The input of bind, check and preview: a book source, or a Markdown text imported on the way,
// compiled into a book with its diagnostics reported.

#include "commands/arguments.h"
#include "markdown/markdown_import.h"
#include "source/book_compiler.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace tessel {

// True when the request reads Markdown: --from markdown, or a name ending in .md or .markdown.
bool reads_markdown(const ToolRequest& request);
// How the request asks a Markdown text to be imported.
ImportOptions import_options_of(const ToolRequest& request);

// The title of a book made from a Markdown file without a title heading: its name.
std::string title_from_file_name(const std::string& path);

// Reads, imports when it is Markdown, and compiles the input; reports every diagnostic and the
// stand-ins written. Nothing when it has errors ("...; no book written", or what `made` names).
std::optional<CompiledBook> compile_input(const ToolRequest& request, std::ostream& err,
                                          const char* made = "book");

// "1 error", "12 errors"
std::string errors_text(const Diagnostics& diagnostics);

// "12,345 of 49,999 bytes, 345 of 6,998 lines, 9 of 9 menu picks, 12 links", and ", code page
// 866" for a book in another page than 437
std::string book_summary(const Bytes& document, uint16_t code_page = default_code_page_number);

// The documents of volumes 2..N.
std::vector<Bytes> more_volume_documents(const CompiledBook& book);
// The summary line of a book of one volume; for several, a line naming the count and one
// summary line for each volume.
void write_book_summary(std::ostream& out, const std::string& name, const CompiledBook& book);
void write_volumes_summary(std::ostream& out, const std::string& name, const Bytes& first,
                           const std::vector<Bytes>& more_volumes,
                           uint16_t code_page = default_code_page_number);

} // namespace tessel
