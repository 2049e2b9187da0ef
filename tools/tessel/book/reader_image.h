#pragma once
// A reader's file as bytes, with the places of its document block, its settings record and its
// volume area (whole, or its header), found by their markers. A book is such a file too: every book
// can serve as a template.

#include "document/document_block.h"
#include "support/file_access.h"

#include <cstddef>
#include <optional>
#include <string>

namespace tessel {

struct ReaderImage {
    Bytes bytes;
    unsigned permissions = 0755;
    size_t block_offset = 0;               // where the 50,011-byte block starts
    std::optional<size_t> settings_offset; // where the settings record starts
    std::optional<size_t> volumes_offset;  // where the volume area starts, in a reader with one
    // where the volume header starts, in a reader whose zero-initialised data holds the volumes
    std::optional<size_t> volume_header_offset;

    bool has_volume_area() const { return volumes_offset || volume_header_offset; }

    uint8_t* block() { return bytes.data() + block_offset; }
    const uint8_t* block() const { return bytes.data() + block_offset; }
    uint8_t* settings() { return bytes.data() + *settings_offset; }
    const uint8_t* settings() const { return bytes.data() + *settings_offset; }

    uint16_t stored_length() const;
    // The document: text positions 1 .. stored length - 1 (none when the length is 0).
    Bytes document() const;
    // Writes the document into the text area, blanks after it, and sets the stored length.
    // The caller has checked that the document fits.
    void set_document(const Bytes& document);

    // Volumes 2..N as the volume area holds them (none in a book of one volume, or where the
    // area's count or lengths are out of bounds: `volume_fault` says so).
    std::vector<Bytes> more_volumes() const;
    // Writes volumes 2..N into the volume area, zeros after them, and sets the count; where the
    // volumes lie in the zero-initialised data, the file's image of that data first goes back to
    // what it was as linked and then reaches over the volumes written, and no further. The
    // caller has checked that the volumes fit; a file whose headers do not allow it is left
    // alone, with the reason returned.
    std::optional<std::string> set_more_volumes(const std::vector<Bytes>& volumes);
};

// The count of volumes after the first and the volume bytes as the reader sees them, or
// nothing and the reason in `error`.
struct CarriedVolumeCopy {
    uint8_t more_volumes = 0;
    Bytes volume_bytes;
};
std::optional<CarriedVolumeCopy> carried_volume_copy(const ReaderImage& image, std::string& error);

// Why the volume area of `image` cannot be read, or nothing.
std::optional<std::string> volume_fault(const ReaderImage& image);

// Every offset at which `pattern` occurs in `bytes`.
std::vector<size_t> find_all(const Bytes& bytes, const uint8_t* pattern, size_t pattern_size);

// Finds the block (exactly one image marker, with room for the whole block) and the settings
// record (exactly one settings marker outside the block; only when `need_settings`). On
// failure returns nothing and sets `error` to a message that names what was found.
std::optional<ReaderImage> locate_reader_parts(FileContents contents, bool need_settings,
                                               std::string& error);

} // namespace tessel
