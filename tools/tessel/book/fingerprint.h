#pragma once
// The fingerprint of a reader's file: the SHA-256 of the file with every byte that binding a
// book may change blanked to zeros: the document block's stored length, text area and colour
// defaults, the settings record after its marker, and the volume area after its marker (volumes
// 2..N are document, never code), each at its offset in the reader's file. Where the volumes
// lie in the zero-initialised data, the header's count and record of the segment as linked are
// blanked, and the bytes by which the book's file reaches over the volumes are left out: the
// file is taken as it was before they were written. A Windows program's checksum, which
// follows the book's bytes, is blanked too.
// Two files with the same fingerprint at the same places carry the same program code; they
// differ at most in their document and its settings. Beyond the checksum and the volumes'
// segment or section, nothing here depends on the kind of program file (ELF of any width, a PE
// .exe…): a template is described by where its block and its record lie.

#include "book/reader_image.h"

#include <optional>
#include <string>

namespace tessel {

// Where a reader's file holds what binding may change, by byte offsets in the file.
struct BookPlaces {
    size_t block_offset = 0;               // the document block's first byte
    std::optional<size_t> settings_offset; // the settings record's first byte, where it has one
    std::optional<size_t> volumes_offset =
        std::nullopt; // the volume area's first byte, where it has one
    std::optional<size_t> volume_header_offset =
        std::nullopt; // the volume header's first byte, where it has one
};

BookPlaces places_of(const ReaderImage& image);

// `file` with the parts a book may change at `places` set to zero; the markers stay. A file
// too short for a part has what it holds of it blanked.
Bytes program_code_bytes(const Bytes& file, const BookPlaces& places);
Bytes program_code_bytes(const ReaderImage& image);

// The SHA-256 of `bytes` as 64 lower-case hexadecimal digits.
std::string sha256_hex(const Bytes& bytes);

// The fingerprint of the file: sha256_hex(program_code_bytes(image)).
std::string fingerprint_of(const ReaderImage& image);

// The fingerprint file written beside each template when it is built:
//   sha256 HEX
//   target TARGET
//   version VERSION
//   block OFFSET
//   settings OFFSET     (no line when the template has no settings record)
//   volumes OFFSET      (no line when the template has no volume area)
//   volume-header OFFSET (no line when the template has no volume header)
// with the offsets in decimal.
struct FingerprintRecord {
    std::string sha256;
    std::string target;
    std::string version;
    BookPlaces places;
};
std::string fingerprint_file_text(const FingerprintRecord& record);
// Nothing when the text lacks a well-formed sha256 or block line, or has a malformed offset.
std::optional<FingerprintRecord> read_fingerprint_text(const std::string& text);

} // namespace tessel
