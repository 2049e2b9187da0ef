// `tessel bind SOURCE -o BOOK` and `tessel check SOURCE`: a source text (or a Markdown text)
// compiled into a book.

#include "book/book_output.h"
#include "commands/book_input.h"
#include "commands/commands.h"

#include <ostream>

namespace tessel {

int run_bind(const ToolRequest& request, std::ostream& out, std::ostream& err) {
    const std::string reader = reader_path_for(request.reader);
    if (!output_path_allowed(request.output, reader, request.input, err)) {
        return 1;
    }
    const auto book = compile_input(request, err);
    if (!book) {
        return 1;
    }
    auto image = load_reader(reader, true, err);
    if (!image) {
        return 1;
    }
    image->set_document(book->document);
    apply_book_settings(*image, book->settings);
    if (!write_book(*image, request.output, err)) {
        return 1;
    }
    if (!request.quiet) {
        out << request.output << ": " << book_summary(book->document) << '\n';
    }
    return 0;
}

int run_check(const ToolRequest& request, std::ostream& out, std::ostream& err) {
    const auto book = compile_input(request, err);
    if (!book) {
        return 1;
    }
    out << request.input << ": " << book_summary(book->document) << '\n';
    return 0;
}

} // namespace tessel
