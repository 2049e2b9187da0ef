#include "book/fingerprint.h"

#include "book/pe_volume_section.h"
#include "book/volume_segment.h"
#include "document/document_block.h"
#include "document/volume_area.h"

#include <algorithm>
#include <nettle/sha2.h>
#include <sstream>

namespace tessel {

namespace {

// Sets bytes [begin, end) of `bytes` to zero, as far as the file reaches.
void blank(Bytes& bytes, size_t begin, size_t end) {
    begin = std::min(begin, bytes.size());
    end = std::min(end, bytes.size());
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(begin),
              bytes.begin() + static_cast<std::ptrdiff_t>(end), 0);
}

// A decimal offset of at most 12 digits.
std::optional<size_t> offset_in(const std::string& text) {
    if (text.empty() || text.size() > 12 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return static_cast<size_t>(std::stoull(text));
}

} // namespace

BookPlaces places_of(const ReaderImage& image) {
    return {image.block_offset, image.settings_offset, image.volumes_offset,
            image.volume_header_offset};
}

Bytes program_code_bytes(const Bytes& file, const BookPlaces& places) {
    Bytes code = file;
    if (places.volume_header_offset) {
        // The file as the template was, where its headers allow it; else as it is, which
        // then differs from the template.
        const size_t header = *places.volume_header_offset;
        std::string error;
        const auto segment = volume_segment_of(code, header, error);
        if (segment && segment->grown) {
            Bytes linked = code;
            if (resize_volume_segment(linked, *segment, segment->linked_size, error)) {
                code = std::move(linked);
            }
        }
        blank(code, header + more_volumes_offset, header + bytes_from_here_offset);
        blank(code, header + linked_segment_size_offset, header + sizeof(VolumeHeader));
    }
    // A Windows program's checksum follows every byte of the book.
    if (const auto checksum = pe_checksum_offset(code)) {
        blank(code, *checksum, *checksum + 4);
    }
    const size_t block = places.block_offset;
    blank(code, block, block + image_marker_offset);
    blank(code, block + text_area_offset, block + sizeof(DocumentBlock));
    if (places.settings_offset) {
        const size_t record = *places.settings_offset;
        blank(code, record + setting_bytes_offset, record + sizeof(SettingsRecord));
    }
    if (places.volumes_offset) {
        const size_t area = *places.volumes_offset;
        blank(code, area + more_volumes_offset, area + sizeof(VolumeArea));
    }
    return code;
}

Bytes program_code_bytes(const ReaderImage& image) {
    return program_code_bytes(image.bytes, places_of(image));
}

std::string sha256_hex(const Bytes& bytes) {
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, bytes.size(), bytes.data());
    uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&context, sizeof digest, digest);
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    // The high half comes first, so 0x9F becomes "9f".
    for (const uint8_t byte : digest) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

std::string fingerprint_of(const ReaderImage& image) {
    return sha256_hex(program_code_bytes(image));
}

std::string fingerprint_file_text(const FingerprintRecord& record) {
    std::string text = "sha256 " + record.sha256 + "\ntarget " + record.target + "\nversion " +
                       record.version + "\nblock " + std::to_string(record.places.block_offset) +
                       "\n";
    if (record.places.settings_offset) {
        text += "settings " + std::to_string(*record.places.settings_offset) + "\n";
    }
    if (record.places.volumes_offset) {
        text += "volumes " + std::to_string(*record.places.volumes_offset) + "\n";
    }
    if (record.places.volume_header_offset) {
        text += "volume-header " + std::to_string(*record.places.volume_header_offset) + "\n";
    }
    return text;
}

std::optional<FingerprintRecord> read_fingerprint_text(const std::string& text) {
    FingerprintRecord record;
    std::optional<size_t> block;
    bool offsets_fine = true;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value = space == line.npos ? std::string() : line.substr(space + 1);
        if (key == "sha256") {
            record.sha256 = value;
        } else if (key == "target") {
            record.target = value;
        } else if (key == "version") {
            record.version = value;
        } else if (key == "block") {
            block = offset_in(value);
            offsets_fine = offsets_fine && block;
        } else if (key == "settings") {
            record.places.settings_offset = offset_in(value);
            offsets_fine = offsets_fine && record.places.settings_offset;
        } else if (key == "volumes") {
            record.places.volumes_offset = offset_in(value);
            offsets_fine = offsets_fine && record.places.volumes_offset;
        } else if (key == "volume-header") {
            record.places.volume_header_offset = offset_in(value);
            offsets_fine = offsets_fine && record.places.volume_header_offset;
        }
    }
    const bool well_formed = record.sha256.size() == 64 &&
                             std::all_of(record.sha256.begin(), record.sha256.end(), [](char c) {
                                 return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                             });
    if (!well_formed || !block || !offsets_fine) {
        return std::nullopt;
    }
    record.places.block_offset = *block;
    return record;
}

} // namespace tessel
