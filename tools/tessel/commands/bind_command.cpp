// `tessel bind SOURCE -o BOOK` and `tessel check SOURCE`: a source text compiled into a book.

#include "book/book_output.h"
#include "book/document_shape.h"
#include "book/number_text.h"
#include "commands/book_targets.h"
#include "commands/commands.h"
#include "source/book_compiler.h"

#include <ostream>

namespace tessel {

namespace {

// Reads and compiles the source and reports its diagnostics; nothing when it has errors.
std::optional<CompiledBook> compiled(const std::string& path, std::ostream& err) {
    std::string reason;
    const auto source = read_whole_file(path, reason, source_read_limit);
    if (!source) {
        err << "tessel: " << path << ": cannot read: " << reason << '\n';
        return std::nullopt;
    }
    Diagnostics diagnostics;
    CompiledBook book = compile_source(source->bytes, diagnostics);
    diagnostics.print(err, path);
    if (diagnostics.has_errors()) {
        err << "tessel: " << path << ": " << diagnostics.error_count()
            << (diagnostics.error_count() == 1 ? " error" : " errors") << "; no book written\n";
        return std::nullopt;
    }
    return book;
}

} // namespace

int run_bind(const ToolRequest& request, std::ostream&, std::ostream& err) {
    const auto outputs = book_outputs(request, err);
    if (!outputs || !book_outputs_allowed(*outputs, request.input, err)) {
        return 1;
    }
    const auto book = compiled(request.input, err);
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
        apply_book_settings(*image, book->settings);
        images.push_back(std::move(*image));
    }
    return write_books(images, *outputs, request, err) ? 0 : 1;
}

int run_check(const ToolRequest& request, std::ostream& out, std::ostream& err) {
    const auto book = compiled(request.input, err);
    if (!book) {
        return 1;
    }
    const DocumentShape shape = shape_of_document(book->document);
    out << request.input << ": " << with_thousands(book->document.size()) << " of 49,999 bytes, "
        << with_thousands(shape.line_count()) << " of 6,998 lines, " << shape.picks.size()
        << " of 9 menu picks, " << shape.markers.size()
        << (shape.markers.size() == 1 ? " link" : " links") << '\n';
    return 0;
}

} // namespace tessel
