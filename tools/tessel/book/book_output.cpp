#include "book/book_output.h"

#include "book/marker_check.h"
#include "book/pe_volume_section.h"

#include <ostream>

namespace tessel {

std::string reader_path_for(const std::string& requested) {
    if (!requested.empty()) {
        return requested;
    }
    const std::string folder = folder_of_running_program();
    // An empty folder becomes ".", since "/tessel-reader" alone would point to the root folder.
    return (folder.empty() ? std::string(".") : folder) + "/tessel-reader";
}

bool output_path_allowed(const std::string& output, const std::string& reader,
                         const std::string& input, std::ostream& err) {
    if (is_same_file(output, reader)) {
        err << "tessel: " << output << ": is the reader file " << reader
            << " itself; a book is always a new file and the reader is never changed\n";
        return false;
    }
    if (is_same_file(output, input)) {
        err << "tessel: " << output << ": is the input file itself; choose another output name\n";
        return false;
    }
    return true;
}

std::optional<ReaderImage> load_reader(const std::string& path, bool need_settings,
                                       std::ostream& err) {
    std::string reason;
    auto contents = read_whole_file(path, reason, book_read_limit);
    if (!contents) {
        err << "tessel: " << path << ": cannot read the reader: " << reason << '\n';
        return std::nullopt;
    }
    auto image = locate_reader_parts(std::move(*contents), need_settings, reason);
    if (!image) {
        err << "tessel: " << path << ": " << reason << '\n';
    }
    return image;
}

bool set_book_volumes(ReaderImage& book, const std::vector<Bytes>& more_volumes,
                      const std::string& reader, std::ostream& err) {
    if (!book.has_volume_area()) {
        if (more_volumes.empty()) {
            return true;
        }
        err << "tessel: " << reader << ": this reader has no volume area; it carries a book of "
            << "one volume only\n";
        return false;
    }
    if (const auto fault = book.set_more_volumes(more_volumes)) {
        err << "tessel: " << reader << ": " << *fault << '\n';
        return false;
    }
    return true;
}

bool write_book(const ReaderImage& book, const std::string& path, std::ostream& err) {
    std::string reason;
    if (const auto fault = marker_fault_of_book(book)) {
        err << "tessel: " << path << ": " << *fault << '\n';
        return false;
    }
    // A Windows program whose checksum is set gets the checksum of the book's bytes.
    const Bytes* bytes = &book.bytes;
    Bytes summed;
    if (const auto checksum = pe_checksum_offset(book.bytes);
        checksum && (book.bytes[*checksum] | book.bytes[*checksum + 1] | book.bytes[*checksum + 2] |
                     book.bytes[*checksum + 3]) != 0) {
        summed = book.bytes;
        const uint32_t sum = pe_checksum(summed, *checksum);
        for (size_t i = 0; i < 4; ++i) {
            summed[*checksum + i] = static_cast<uint8_t>(sum >> (8 * i));
        }
        bytes = &summed;
    }
    if (!write_file_replacing(path, *bytes, executable_permissions(book.permissions), reason)) {
        err << "tessel: " << path << ": cannot write the book: " << reason << '\n';
        return false;
    }
    return true;
}

} // namespace tessel
