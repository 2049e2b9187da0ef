// `tessel extract BOOK [-o SOURCE] [--raw]`: a book's document back as a source text, or as its
// exact bytes.

#include "book/book_output.h"
#include "book/book_settings.h"
#include "book/uncarried_bytes.h"
#include "commands/commands.h"
#include "document/document_block.h"
#include "source/source_writer.h"
#include "support/number_text.h"

#include <ostream>

namespace tessel {

int run_extract(const ToolRequest& request, std::ostream& out, std::ostream& err) {
    std::string reason;
    auto contents = read_whole_file(request.input, reason, book_read_limit);
    if (!contents) {
        err << "tessel: " << request.input << ": cannot read: " << reason << '\n';
        return 1;
    }
    // A template without a settings record is still a book: its text and colours are there.
    auto image = locate_reader_parts(*contents, true, reason);
    bool has_settings = true;
    if (!image) {
        image = locate_reader_parts(std::move(*contents), false, reason);
        has_settings = false;
    }
    if (!image) {
        err << "tessel: " << request.input << ": " << reason << '\n';
        return 1;
    }
    const uint16_t stored_length = image->stored_length();
    if (stored_length <= 1 || stored_length > text_area_size) {
        err << "tessel: " << request.input << ": the block's stored length is "
            << with_thousands(stored_length) << "; a book's is 2 .. "
            << with_thousands(text_area_size) << ", so it holds no "
            << "document to extract\n";
        return 1;
    }
    const Bytes document = image->document();
    Bytes result;
    if (request.raw) {
        result = document;
    } else {
        const std::string source = write_source(document, read_book_settings(*image), has_settings);
        result.assign(source.begin(), source.end());
        for (const std::string& bytes : uncarried_bytes_of(*image)) {
            err << "tessel: " << request.input << ": the source cannot carry this: " << bytes
                << "; a book bound from it differs there\n";
        }
    }
    if (request.output.empty() || request.output == "-") {
        out.write(reinterpret_cast<const char*>(result.data()),
                  static_cast<std::streamsize>(result.size()));
        return out ? 0 : 1;
    }
    if (is_same_file(request.output, request.input)) {
        err << "tessel: " << request.output << ": is the book itself; choose another output name\n";
        return 1;
    }
    if (!write_file_replacing(request.output, result, 0644, reason)) {
        err << "tessel: " << request.output << ": cannot write: " << reason << '\n';
        return 1;
    }
    return 0;
}

} // namespace tessel
