#include "book/marker_check.h"

#include "document/block_markers.h"
#include "document/document_block.h"
#include "support/number_text.h"

#include <algorithm>
#include <cstring>

namespace tessel {

namespace {

// The address line's bytes as the record stores them: the length byte, the characters, then
// the blank that follows the shorter lines.
Bytes stored_address_line(const Bytes& address) {
    // The length byte and the trailing blank take part in the search, since a marker may include
    // bytes beside the typed characters. A line of full capacity has no blank after it.
    const bool blank_after = address.size() < static_cast<size_t>(address_line_capacity);
    Bytes stored(1 + address.size() + (blank_after ? 1 : 0), ' ');
    stored[0] = static_cast<uint8_t>(address.size());
    for (size_t i = 0; i < address.size(); ++i) {
        stored[1 + i] = address[i];
    }
    return stored;
}

// The part of the book a byte offset lies in, for the messages.
std::string place_in_book(const ReaderImage& book, size_t at) {
    const size_t block = book.block_offset;
    // Offsets are 0-based but messages count from 1, so offset 0 reads "byte 1".
    std::string place = "byte " + with_thousands(at + 1);
    if (at >= block + text_area_offset && at < block + colour_defaults_offset) {
        return place + " (text position " + with_thousands(at - block - text_area_offset + 1) + ")";
    }
    if (at >= block + colour_defaults_offset && at < block + sizeof(DocumentBlock)) {
        return place + " (the colour defaults)";
    }
    if (book.settings_offset && at >= *book.settings_offset &&
        at < *book.settings_offset + sizeof(SettingsRecord)) {
        return place + " (the settings record)";
    }
    return place;
}

std::string places(const ReaderImage& book, const std::vector<size_t>& found) {
    std::string text;
    for (const size_t at : found) {
        text += (text.empty() ? "" : ", ") + place_in_book(book, at);
    }
    return text;
}

} // namespace

std::optional<size_t> marker_in_address_line(const Bytes& address) {
    const Bytes stored = stored_address_line(address);
    // The block marker is tried first, so its place is returned even if a settings marker begins
    // earlier in the line.
    for (const auto& [marker, size] :
         {std::pair{image_marker_bytes, sizeof image_marker_bytes},
          std::pair{settings_marker_bytes, sizeof settings_marker_bytes}}) {
        const auto found = find_all(stored, marker, size);
        if (!found.empty()) {
            return found.front();
        }
    }
    return std::nullopt;
}

std::string address_marker_message(size_t at) {
    const std::string what = "the bytes of a marker (05h \"ZZZZZ\" or 07h \"SETTING\") by which a "
                             "book's parts are found in its file; a book cannot hold them";
    // Index 0 is the length byte, so a change of length is enough to break up the marker. At a
    // later index the characters themselves must be parted.
    if (at == 0) {
        return "this address line's length byte and its characters make " + what +
               ": make the line longer or shorter";
    }
    return "these characters are " + what + ": put something between";
}

std::optional<std::string> marker_fault_of_book(const ReaderImage& book) {
    const auto blocks = find_all(book.bytes, image_marker_bytes, sizeof image_marker_bytes);
    if (blocks.size() != 1) {
        return "the book would hold " + with_thousands(blocks.size()) +
               " block markers (05h \"ZZZZZ\"), at " + places(book, blocks) +
               "; a book holds exactly one, so nothing was written";
    }
    // A book without a known settings record is not searched for one.
    if (!book.settings_offset) {
        return std::nullopt;
    }
    std::vector<size_t> records;
    for (const size_t at :
         find_all(book.bytes, settings_marker_bytes, sizeof settings_marker_bytes)) {
        // A candidate that shares even one byte with the document block is not counted, so
        // document text may spell the settings marker. One that ends exactly where the block
        // starts is outside.
        const bool in_block = at + sizeof(SettingsRecord) > book.block_offset &&
                              at < book.block_offset + sizeof(DocumentBlock);
        // A marker too near the end of the file for a whole record does not count either.
        if (!in_block && at + sizeof(SettingsRecord) <= book.bytes.size()) {
            records.push_back(at);
        }
    }
    if (records.size() != 1) {
        return "the book would hold " + with_thousands(records.size()) +
               " settings records (07h \"SETTING\"), at " + places(book, records) +
               "; a book holds exactly one, so nothing was written";
    }
    return std::nullopt;
}

} // namespace tessel
