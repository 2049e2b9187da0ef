// `tessel bind --raw DOCUMENT -o BOOK`: the document's bytes go into the text area exactly as
// they are.

#include "book/book_output.h"
#include "book/document_limits.h"
#include "commands/commands.h"
#include "document/document_block.h"

#include <ostream>

namespace tessel {

int run_bind_raw(const ToolRequest& request, std::ostream&, std::ostream& err) {
    std::string reason;
    const auto document = read_whole_file(request.input, reason, document_read_limit);
    if (!document) {
        err << "tessel: " << request.input << ": cannot read: " << reason << '\n';
        return 1;
    }
    if (const auto fault = document_limit_fault(document->bytes)) {
        err << "tessel: " << request.input << ": " << *fault << '\n';
        return 1;
    }
    const std::string reader = reader_path_for(request.reader);
    if (!output_path_allowed(request.output, reader, request.input, err)) {
        return 1;
    }
    auto book = load_reader(reader, false, err);
    if (!book) {
        return 1;
    }
    book->set_document(document->bytes);
    if (request.colours) {
        uint8_t* defaults = book->block() + colour_defaults_offset;
        for (int i = 0; i < 3; ++i) {
            defaults[i] = (*request.colours)[static_cast<size_t>(i)];
        }
    }
    return write_book(*book, request.output, err) ? 0 : 1;
}

} // namespace tessel
