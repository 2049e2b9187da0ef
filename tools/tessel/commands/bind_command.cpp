// `tessel bind SOURCE -o BOOK` and `tessel check SOURCE`: a source text (or a Markdown text)
// compiled into a book.

#include "book/book_output.h"
#include "commands/book_input.h"
#include "commands/book_targets.h"
#include "commands/commands.h"

#include <ostream>

namespace tessel {

int run_bind(const ToolRequest& request, std::ostream& out, std::ostream& err) {
    const auto outputs = book_outputs(request, err);
    if (!outputs || !book_outputs_allowed(*outputs, request.input, err)) {
        return 1;
    }
    const auto book = compile_input(request, err);
    if (!book) {
        return 1;
    }
    std::vector<ReaderImage> images;
    for (const BookOutput& output : *outputs) {
        auto image = load_reader(output.reader, true, err);
        if (!image) {
            return 1;
        }
        image->set_document(book->document);
        if (!set_book_volumes(*image, more_volume_documents(*book), output.reader, err)) {
            return 1;
        }
        apply_book_settings(*image, book->settings);
        images.push_back(std::move(*image));
    }
    if (!write_books(images, *outputs, request, err)) {
        return 1;
    }
    if (!request.quiet) {
        for (const BookOutput& output : *outputs) {
            write_book_summary(out, output.book, *book);
        }
    }
    return 0;
}

int run_check(const ToolRequest& request, std::ostream& out, std::ostream& err) {
    const auto book = compile_input(request, err);
    if (!book) {
        return 1;
    }
    write_book_summary(out, request.input, *book);
    return 0;
}

} // namespace tessel
