// `tessel bind --raw DOCUMENT [DOCUMENT...] -o BOOK`: the first document's bytes go into the
// text area exactly as they are, the others into the volume area as volumes 2..N.

#include "book/book_output.h"
#include "book/book_settings.h"
#include "book/document_limits.h"
#include "commands/book_input.h"
#include "commands/book_targets.h"
#include "commands/commands.h"
#include "document/document_block.h"

#include <ostream>

namespace tessel {

int run_bind_raw(const ToolRequest& request, std::ostream& out, std::ostream& err) {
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
    std::vector<Bytes> more_volumes;
    for (const std::string& input : request.more_inputs) {
        const auto volume = read_whole_file(input, reason, document_read_limit);
        if (!volume) {
            err << "tessel: " << input << ": cannot read: " << reason << '\n';
            return 1;
        }
        if (const auto fault = document_limit_fault(volume->bytes)) {
            err << "tessel: " << input << ": " << *fault << '\n';
            return 1;
        }
        more_volumes.push_back(volume->bytes);
    }
    const auto outputs = book_outputs(request, err);
    if (!outputs || !book_outputs_allowed(*outputs, request.input, err)) {
        return 1;
    }
    // The settings record is written when the template has one; a template without it still
    // takes the text and the colours. The settings are those of a book bound from a source
    // without directives, whatever the template (the guide, say) carries: colours 70h/9Fh/9Eh
    // unless given, printing not offered, print defaults on.
    BookSettings settings;
    if (request.colours) {
        settings.colours = {(*request.colours)[0], (*request.colours)[1], (*request.colours)[2]};
    }
    std::vector<ReaderImage> books;
    for (const BookOutput& output : *outputs) {
        auto contents = read_whole_file(output.reader, reason, book_read_limit);
        if (!contents) {
            err << "tessel: " << output.reader << ": cannot read the reader: " << reason << '\n';
            return 1;
        }
        auto book = locate_reader_parts(*contents, true, reason);
        if (!book) {
            book = locate_reader_parts(std::move(*contents), false, reason);
        }
        if (!book) {
            err << "tessel: " << output.reader << ": " << reason << '\n';
            return 1;
        }
        book->set_document(document->bytes);
        if (!set_book_volumes(*book, more_volumes, output.reader, err)) {
            return 1;
        }
        if (const auto fault = volume_fault(*book)) {
            err << "tessel: " << request.input << ": " << *fault << '\n';
            return 1;
        }
        apply_book_settings(*book, settings);
        books.push_back(std::move(*book));
    }
    if (!write_books(books, *outputs, request, err)) {
        return 1;
    }
    if (!request.quiet) {
        for (const BookOutput& output : *outputs) {
            write_volumes_summary(out, output.book, document->bytes, more_volumes);
        }
    }
    return 0;
}

} // namespace tessel
