#pragma once
// The writable segment of an ELF reader (or the volume section of a Windows one) whose
// zero-initialised data holds the volume bytes: found through the volume header, and made to reach
// in the file over as many of the volume bytes as a book needs. Zero-initialised bytes written as
// zeros mean the same to the program, so a segment grown by zeros and volumes loads as the reader
// did, with the volumes in place.

#include "support/file_access.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tessel {

// In a PE program (a Windows .exe) the part that grows is the section of the volume bytes
// (book/pe_volume_section.h): its raw data in the file stands for the segment's file image.
// A reader holds its other zero-initialised data before the volume bytes: far less than this.
// A segment or section that would grow by more, to reach them, is not a reader's.
inline constexpr uint64_t largest_volume_growth = uint64_t{16} << 20;
inline constexpr const char* volume_growth_too_large =
    "its volume bytes lie too far past the bytes the file holds of its segment";

struct VolumeSegment {
    bool windows = false;     // a PE section, else an ELF segment
    uint64_t step = 16;       // the growth step that keeps what follows aligned
    bool wide = false;        // ELF64, else ELF32
    size_t entry = 0;         // where its program header (section header) stands in the file
    uint64_t file_offset = 0; // p_offset (where the section's raw data stands or would stand)
    uint64_t file_size = 0;   // p_filesz (SizeOfRawData)
    uint64_t memory_size = 0; // p_memsz (VirtualSize, to the file alignment)
    uint64_t bytes_at = 0;    // where the volume bytes start, from the segment's start
    uint32_t linked_size = 0; // the file size as linked, by the header's record
    bool grown = false;       // whether the header records a size as linked (else it is so)
};

// What the volume header records of `segment` before it grows: its file size as linked, which
// an ELF segment never has 0 of; a PE section has none as linked, so the record is its raw size
// with the top bit set.
uint32_t linked_size_record(const VolumeSegment& segment);

// The segment of the volume header at `header_offset` in `file` (the section, in a PE
// program); on a file whose headers or
// volume header point anywhere but into such a segment, nothing and a message in `error`.
std::optional<VolumeSegment> volume_segment_of(const Bytes& file, size_t header_offset,
                                               std::string& error);

// The `size` volume bytes as the program sees them: those the file holds, zeros after.
Bytes volume_bytes_of(const Bytes& file, const VolumeSegment& segment, size_t size);

// The file size that covers the first `needed` bytes of the segment: the segment's own when it
// does already, else grown in steps that keep what follows aligned, at most its memory size.
uint64_t grown_segment_size(const VolumeSegment& segment, uint64_t needed);

// Gives the segment the file size `size` (at least what it holds before the volume bytes, at
// most its memory size) by inserting zeros at its file end or taking bytes away there, and
// moves what follows: the program headers and sections after it and the section header table.
// Refuses, with a message, a file in which anything else the program loads follows the segment
// or a part lies across its end. In a PE program, the section's raw data and what follows it
// in the file (book/pe_volume_section.h), where what the program loads may follow.
bool resize_volume_segment(Bytes& file, const VolumeSegment& segment, uint64_t size,
                           std::string& error);

} // namespace tessel
