#include "book/reader_image.h"

#include "document/block_markers.h"
#include "support/number_text.h"

#include <algorithm>

namespace tessel {

uint16_t ReaderImage::stored_length() const {
    return static_cast<uint16_t>(block()[0] | (block()[1] << 8));
}

Bytes ReaderImage::document() const {
    const int length = std::min<int>(stored_length(), text_area_size + 1);
    if (length <= 1) {
        return {};
    }
    const uint8_t* text = block() + text_area_offset;
    return Bytes(text, text + length - 1);
}

void ReaderImage::set_document(const Bytes& document) {
    uint8_t* text = block() + text_area_offset;
    std::copy(document.begin(), document.end(), text);
    std::fill(text + document.size(), text + text_area_size, static_cast<uint8_t>(' '));
    const size_t length = document.size() + 1;
    block()[0] = static_cast<uint8_t>(length & 0xFF);
    block()[1] = static_cast<uint8_t>(length >> 8);
}

std::vector<size_t> find_all(const Bytes& bytes, const uint8_t* pattern, size_t pattern_size) {
    std::vector<size_t> found;
    auto from = bytes.begin();
    for (;;) {
        const auto at = std::search(from, bytes.end(), pattern, pattern + pattern_size);
        if (at == bytes.end()) {
            return found;
        }
        found.push_back(static_cast<size_t>(at - bytes.begin()));
        from = at + 1;
    }
}

std::optional<ReaderImage> locate_reader_parts(FileContents contents, bool need_settings,
                                               std::string& error) {
    const auto markers = find_all(contents.bytes, image_marker_bytes, sizeof image_marker_bytes);
    if (markers.size() != 1) {
        error = "found " + with_thousands(markers.size()) +
                " block markers (05h \"ZZZZZ\"); a reader file holds exactly one" +
                (markers.empty() ? " (is it a Tessel reader?)" : "");
        return std::nullopt;
    }
    const size_t marker = markers.front();
    if (marker < image_marker_offset ||
        marker - image_marker_offset + sizeof(DocumentBlock) > contents.bytes.size()) {
        error = "the block marker at byte " + with_thousands(marker) +
                " has no room for a whole document block of 50,011 bytes";
        return std::nullopt;
    }
    ReaderImage image;
    image.block_offset = marker - image_marker_offset;
    image.permissions = contents.permissions;
    if (need_settings) {
        const auto records =
            find_all(contents.bytes, settings_marker_bytes, sizeof settings_marker_bytes);
        std::vector<size_t> outside;
        for (const size_t at : records) {
            const bool before = at + sizeof(SettingsRecord) <= image.block_offset;
            const bool after = at >= image.block_offset + sizeof(DocumentBlock);
            if ((before || after) && at + sizeof(SettingsRecord) <= contents.bytes.size()) {
                outside.push_back(at);
            }
        }
        if (outside.size() != 1) {
            error = "found " + with_thousands(outside.size()) +
                    " settings records (07h \"SETTING\"); a reader file holds exactly one";
            return std::nullopt;
        }
        image.settings_offset = outside.front();
    }
    image.bytes = std::move(contents.bytes);
    return image;
}

} // namespace tessel
