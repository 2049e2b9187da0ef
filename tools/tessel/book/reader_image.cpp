#include "book/reader_image.h"

#include "book/number_text.h"
#include "document/block_markers.h"
#include "document/volume_area.h"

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

std::vector<Bytes> ReaderImage::more_volumes() const {
    std::vector<Bytes> volumes;
    if (!volumes_offset || volume_fault(*this)) {
        return volumes;
    }
    const uint8_t* area = bytes.data() + *volumes_offset;
    const uint8_t* at = area + volume_bytes_offset;
    for (int k = 0; k < area[more_volumes_offset]; ++k) {
        const size_t length = static_cast<size_t>(at[0] | (at[1] << 8));
        volumes.emplace_back(at + 2, at + 1 + length);
        at += 1 + length;
    }
    return volumes;
}

void ReaderImage::set_more_volumes(const std::vector<Bytes>& volumes) {
    uint8_t* area = bytes.data() + *volumes_offset;
    uint8_t* at = area + volume_bytes_offset;
    std::fill(at, at + volume_bytes_size, static_cast<uint8_t>(0));
    area[more_volumes_offset] = static_cast<uint8_t>(volumes.size());
    for (const Bytes& volume : volumes) {
        const size_t length = volume.size() + 1;
        at[0] = static_cast<uint8_t>(length & 0xFF);
        at[1] = static_cast<uint8_t>(length >> 8);
        std::copy(volume.begin(), volume.end(), at + 2);
        at += 2 + volume.size();
    }
}

std::optional<std::string> volume_fault(const ReaderImage& image) {
    if (!image.volumes_offset) {
        return std::nullopt;
    }
    const uint8_t* area = image.bytes.data() + *image.volumes_offset;
    const int count = area[more_volumes_offset];
    if (count > most_volumes - 1) {
        return "the volume table names " + std::to_string(count + 1) +
               " volumes; a book holds at most 64";
    }
    size_t place = 0;
    for (int k = 0; k < count; ++k) {
        const uint8_t* at = area + volume_bytes_offset + place;
        if (place + 2 > static_cast<size_t>(volume_bytes_size)) {
            return "volume " + std::to_string(k + 2) + " runs past the end of the volume area";
        }
        const size_t length = static_cast<size_t>(at[0] | (at[1] << 8));
        if (length <= 1 || length > static_cast<size_t>(text_area_size)) {
            return "volume " + std::to_string(k + 2) + " has a stored length of " +
                   std::to_string(length) + "; it must be 2 .. 50,000";
        }
        if (place + 1 + length > static_cast<size_t>(volume_bytes_size)) {
            return "volume " + std::to_string(k + 2) + " runs past the end of the volume area";
        }
        place += 1 + length;
    }
    return std::nullopt;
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
    const auto volume_markers =
        find_all(contents.bytes, volume_marker_bytes, sizeof volume_marker_bytes);
    for (const size_t at : volume_markers) {
        const bool before = at + sizeof(VolumeArea) <= image.block_offset;
        const bool after = at >= image.block_offset + sizeof(DocumentBlock);
        if ((before || after) && at + sizeof(VolumeArea) <= contents.bytes.size() &&
            !image.volumes_offset) {
            image.volumes_offset = at;
        }
    }
    if (need_settings) {
        const auto records =
            find_all(contents.bytes, settings_marker_bytes, sizeof settings_marker_bytes);
        std::vector<size_t> outside;
        for (const size_t at : records) {
            const bool before = at + sizeof(SettingsRecord) <= image.block_offset;
            const bool after = at >= image.block_offset + sizeof(DocumentBlock);
            const bool in_volumes = image.volumes_offset && at >= *image.volumes_offset &&
                                    at < *image.volumes_offset + sizeof(VolumeArea);
            if ((before || after) && !in_volumes &&
                at + sizeof(SettingsRecord) <= contents.bytes.size()) {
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
