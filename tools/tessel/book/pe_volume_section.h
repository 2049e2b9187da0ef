#pragma once
// The section of a Windows reader (a PE .exe) that holds the volume bytes: zero-initialised, it
// has no raw data in the file as linked, and the loader fills with zeros whatever of its virtual
// size its raw data does not cover. `tessel` gives it as much raw data as a book's volumes
// need, in steps of the file's alignment, and moves the raw data of the sections after it,
// with every file offset the headers give of what follows (the sections' raw data, the
// debugging directory's data, the symbol table), and the size of initialised data. The
// checksum, which follows every byte of the book, is written with the book (book_output.h).
// volume_segment.h calls these for a PE file; the `VolumeSegment` describes the section.

#include "book/volume_segment.h"

namespace tessel {

// The top bit of the volume header's record of the section as linked: the record is there.
constexpr uint32_t pe_grown_mark = 0x80000000;

// Whether `file` begins as a PE program does ("MZ").
bool is_pe_file(const Bytes& file);

std::optional<VolumeSegment> pe_volume_section_of(const Bytes& file, size_t header_offset,
                                                  std::string& error);

bool resize_pe_volume_section(Bytes& file, const VolumeSegment& section, uint64_t size,
                              std::string& error);

// Where the file's checksum stands, when it is a PE program whose headers the file holds.
std::optional<size_t> pe_checksum_offset(const Bytes& file);

// The PE checksum of `file`: its 16-bit words summed with the carries folded back, the
// checksum field taken as zero, plus the file's length.
uint32_t pe_checksum(const Bytes& file, size_t checksum_offset);

} // namespace tessel
