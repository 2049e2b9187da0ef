// `tessel bind --raw DOCUMENT -o BOOK`: the document's bytes go into the text area exactly as
// they are.

#include "book/book_output.h"
#include "book/document_limits.h"
#include "commands/book_targets.h"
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
    const auto outputs = book_outputs(request, err);
    if (!outputs || !book_outputs_allowed(*outputs, request.input, err)) {
        return 1;
    }
    std::vector<ReaderImage> books;
    for (const BookOutput& output : *outputs) {
        auto book = load_reader(output.reader, false, err);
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
        books.push_back(std::move(*book));
    }
    return write_books(books, *outputs, request, err) ? 0 : 1;
}

} // namespace tessel
