// `tessel extract BOOK [-o SOURCE] [--raw [--volume N]]`: a book's document back as a source
// text with an @volume line before each later volume, or one volume's exact bytes.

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
    if (const auto fault = volume_fault(*image)) {
        err << "tessel: " << request.input << ": " << *fault << "; the reader refuses this book\n";
        return 1;
    }
    const Bytes document = image->document();
    const std::vector<Bytes> more_volumes = image->more_volumes();
    Bytes result;
    if (request.raw && request.volume > 1) {
        if (request.volume > more_volumes.size() + 1) {
            err << "tessel: " << request.input << ": the book has " << more_volumes.size() + 1
                << (more_volumes.empty() ? " volume" : " volumes") << ", no volume "
                << request.volume << '\n';
            return 1;
        }
        result = more_volumes[request.volume - 2];
    } else if (request.raw) {
        result = document;
    } else {
        const std::string source =
            write_source(document, read_book_settings(*image), has_settings, more_volumes);
        result.assign(source.begin(), source.end());
        for (const std::string& bytes : uncarried_bytes_of(*image)) {
            err << "tessel: " << request.input << ": the source cannot carry this: " << bytes
                << "; a book bound from it differs there\n";
        }
        // Written all the same, for its text: a book of nothing but TABs or odd bytes takes
        // more source than the limit, which `extract --raw` and `bind --raw` do not.
        if (result.size() > source_read_limit.most_bytes) {
            err << "tessel: " << request.input << ": the source has "
                << with_thousands(result.size()) << " bytes, more than the "
                << with_thousands(source_read_limit.most_bytes)
                << " that a book source may have: bind refuses it; extract --raw --volume N "
                   "writes each volume for bind --raw\n";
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
