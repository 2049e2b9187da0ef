#include "book/reader_image.h"

#include "document/block_markers.h"
#include "document/volume_area.h"
#include "document/volume_table.h"
#include "support/number_text.h"

#include <cstring>
#include <memory>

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
    // The reader's own check, on copies of the block and the area.
    auto block = std::make_unique<DocumentBlock>();
    std::memcpy(block.get(), image.block(), sizeof(DocumentBlock));
    auto area = std::make_unique<VolumeArea>();
    std::memcpy(area.get(), image.bytes.data() + *image.volumes_offset, sizeof(VolumeArea));
    auto table = std::make_unique<VolumeTable>();
    const VolumeCheck check = check_volumes(*block, *area, *table);
    switch (check.fault) {
    case VolumeFault::none:
        return std::nullopt;
    case VolumeFault::too_many_volumes:
        return std::string(describe_volume_fault(check.fault)) + " (it names " +
               std::to_string(check.count) + ")";
    case VolumeFault::document_fault:
        return "volume " + std::to_string(check.volume) + ": " +
               describe_block_fault(check.block_fault) +
               (check.block_fault == BlockFault::too_many_lines
                    ? " (it has " + with_thousands(check.lines) + " lines)"
                    : std::string());
    default:
        return "volume " + std::to_string(check.volume) + ": " + describe_volume_fault(check.fault);
    }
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
