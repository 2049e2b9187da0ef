#include "book/reader_image.h"

#include "book/volume_segment.h"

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
    // The stored length is one more than the document's, so 6 means five bytes, and 0 and 1 both
    // mean empty. The cap keeps a damaged length from reading past the text area.
    const int length = std::min<int>(stored_length(), text_area_size + 1);
    if (length <= 1) {
        return {};
    }
    const uint8_t* text = block() + text_area_offset;
    return Bytes(text, text + length - 1);
}

// The document must fit in the text area; the caller checks this beforehand.
void ReaderImage::set_document(const Bytes& document) {
    uint8_t* text = block() + text_area_offset;
    std::copy(document.begin(), document.end(), text);
    // Blanks overwrite what a longer earlier document left behind.
    std::fill(text + document.size(), text + text_area_size, static_cast<uint8_t>(' '));
    const size_t length = document.size() + 1;
    block()[0] = static_cast<uint8_t>(length & 0xFF);
    block()[1] = static_cast<uint8_t>(length >> 8);
}

std::optional<CarriedVolumeCopy> carried_volume_copy(const ReaderImage& image, std::string& error) {
    CarriedVolumeCopy copy;
    if (image.volumes_offset) {
        const uint8_t* area = image.bytes.data() + *image.volumes_offset;
        copy.more_volumes = area[more_volumes_offset];
        copy.volume_bytes.assign(area + volume_bytes_offset,
                                 area + volume_bytes_offset + volume_bytes_size);
        return copy;
    }
    if (!image.volume_header_offset) {
        copy.volume_bytes.assign(volume_bytes_size, 0);
        return copy;
    }
    const auto segment = volume_segment_of(image.bytes, *image.volume_header_offset, error);
    if (!segment) {
        return std::nullopt;
    }
    copy.more_volumes = image.bytes[*image.volume_header_offset + more_volumes_offset];
    copy.volume_bytes = volume_bytes_of(image.bytes, *segment, volume_bytes_size);
    return copy;
}

std::vector<Bytes> ReaderImage::more_volumes() const {
    std::vector<Bytes> volumes;
    std::string error;
    const auto copy = carried_volume_copy(*this, error);
    if (!has_volume_area() || !copy || volume_fault(*this)) {
        return volumes;
    }
    const uint8_t* at = copy->volume_bytes.data();
    for (int k = 0; k < copy->more_volumes; ++k) {
        const size_t length = static_cast<size_t>(at[0] | (at[1] << 8));
        volumes.emplace_back(at + 2, at + 1 + length);
        at += 1 + length;
    }
    return volumes;
}

namespace {

// The volumes as the area stores them.
Bytes stored_volumes(const std::vector<Bytes>& volumes) {
    Bytes stored;
    for (const Bytes& volume : volumes) {
        const size_t length = volume.size() + 1;
        stored.push_back(static_cast<uint8_t>(length & 0xFF));
        stored.push_back(static_cast<uint8_t>(length >> 8));
        stored.insert(stored.end(), volume.begin(), volume.end());
    }
    return stored;
}

void write_word(Bytes& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    }
}

} // namespace

std::optional<std::string> ReaderImage::set_more_volumes(const std::vector<Bytes>& volumes) {
    const Bytes stored = stored_volumes(volumes);
    if (stored.size() > static_cast<size_t>(volume_bytes_size)) {
        return std::string("the volumes do not fit in the volume area");
    }
    if (volumes_offset) {
        uint8_t* area = bytes.data() + *volumes_offset;
        uint8_t* at = area + volume_bytes_offset;
        std::fill(at, at + volume_bytes_size, static_cast<uint8_t>(0));
        std::copy(stored.begin(), stored.end(), at);
        area[more_volumes_offset] = static_cast<uint8_t>(volumes.size());
        return std::nullopt;
    }
    if (!volume_header_offset) {
        return std::string("this reader has no volume area");
    }
    const size_t header = *volume_header_offset;
    std::string error;
    auto segment = volume_segment_of(bytes, header, error);
    Bytes changed = bytes;
    // The raw data of a PE program's sections after the volume section moves as it grows: the
    // block and the settings record must stand before it.
    if (segment && segment->windows &&
        (block_offset + sizeof(DocumentBlock) > segment->file_offset ||
         (settings_offset && *settings_offset + sizeof(SettingsRecord) > segment->file_offset))) {
        return std::string("the document block or the settings record stands after the volume "
                           "section in the file");
    }
    // Back to the segment as linked, then as far as the volumes reach.
    if (segment && segment->grown) {
        if (!resize_volume_segment(changed, *segment, segment->linked_size, error)) {
            return error;
        }
        write_word(changed, header + linked_segment_size_offset, 0);
        segment = volume_segment_of(changed, header, error);
    }
    if (segment && !stored.empty()) {
        const uint64_t needed = segment->bytes_at + stored.size();
        const uint64_t size = grown_segment_size(*segment, needed);
        if (size != segment->file_size) {
            if (!resize_volume_segment(changed, *segment, size, error)) {
                return error;
            }
            write_word(changed, header + linked_segment_size_offset, linked_size_record(*segment));
            segment = volume_segment_of(changed, header, error);
        }
    }
    if (!segment) {
        return error;
    }
    const uint64_t held =
        segment->file_size > segment->bytes_at
            ? std::min<uint64_t>(volume_bytes_size, segment->file_size - segment->bytes_at)
            : 0;
    if (held < stored.size()) {
        return std::string("the volumes would reach past the end of the program's writable "
                           "segment");
    }
    const auto at =
        changed.begin() + static_cast<std::ptrdiff_t>(segment->file_offset + segment->bytes_at);
    std::fill(at, at + static_cast<std::ptrdiff_t>(held), static_cast<uint8_t>(0));
    std::copy(stored.begin(), stored.end(), at);
    changed[header + more_volumes_offset] = static_cast<uint8_t>(volumes.size());
    bytes = std::move(changed);
    return std::nullopt;
}

std::optional<std::string> volume_fault(const ReaderImage& image) {
    if (!image.has_volume_area()) {
        return std::nullopt;
    }
    std::string error;
    const auto copy = carried_volume_copy(image, error);
    if (!copy) {
        return error;
    }
    // The reader's own check, on copies of the block and the volumes.
    auto block = std::make_unique<DocumentBlock>();
    std::memcpy(block.get(), image.block(), sizeof(DocumentBlock));
    auto table = std::make_unique<VolumeTable>();
    const VolumeCheck check =
        check_volumes(*block, {copy->more_volumes, copy->volume_bytes.data()}, *table);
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
        // Steps one byte past the start of the match, not past its end, so overlapping matches are
        // found too.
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
    // The volume header: the first outside the block. Settings markers in the volumes the
    // file's writable segment holds are document, not a record.
    std::optional<std::pair<size_t, size_t>> split_volumes;
    if (!image.volumes_offset) {
        for (const size_t at : find_all(contents.bytes, volume_header_marker_bytes,
                                        sizeof volume_header_marker_bytes)) {
            const bool before = at + sizeof(VolumeHeader) <= image.block_offset;
            const bool after = at >= image.block_offset + sizeof(DocumentBlock);
            if ((before || after) && at + sizeof(VolumeHeader) <= contents.bytes.size() &&
                !image.volume_header_offset) {
                image.volume_header_offset = at;
            }
        }
        std::string ignored;
        if (image.volume_header_offset) {
            if (const auto segment =
                    volume_segment_of(contents.bytes, *image.volume_header_offset, ignored)) {
                const size_t begin = segment->file_offset + segment->bytes_at;
                split_volumes = {begin, segment->file_offset + segment->file_size};
            }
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
            const bool in_split_volumes =
                split_volumes && at >= split_volumes->first && at < split_volumes->second;
            if ((before || after) && !in_volumes && !in_split_volumes &&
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
