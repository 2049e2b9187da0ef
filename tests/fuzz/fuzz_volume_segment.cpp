// Fuzz target: the ELF or PE headers of a book whose volumes lie in the reader's
// zero-initialised data, as `tessel` reads them and grows the writable segment (the volume
// section's raw data, in a Windows program) over the volumes.
//
// Input: a program file (ELF, or PE when it begins with "MZ"), whose first volume header marker
// (08h "VOLHEAD") names the volume bytes. When its headers lead to a writable segment, the volume
// bytes read from it are the size of the area, and a segment grown over as many bytes as the input
// is long loads the same volume bytes in front of the zeros and goes back to the very same file
// when it is taken back.

#include "book/reader_image.h"
#include "book/volume_segment.h"
#include "document/block_markers.h"
#include "document/volume_area.h"
#include "harness.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tessel::fuzz {

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Bytes file(data, data + size);
    const auto markers =
        find_all(file, volume_header_marker_bytes, sizeof volume_header_marker_bytes);
    if (markers.empty()) {
        return 0;
    }
    std::string error;
    const auto segment = volume_segment_of(file, markers.front(), error);
    if (!segment) {
        check(!error.empty(), "a refused file without a message");
        return 0;
    }
    check(segment->file_offset + segment->file_size <= file.size(), "a segment past the file");
    const Bytes bytes = volume_bytes_of(file, *segment, volume_bytes_size);
    check(bytes.size() == static_cast<size_t>(volume_bytes_size), "volume bytes of a wrong size");

    const uint64_t grown = grown_segment_size(*segment, segment->bytes_at + size);
    Bytes changed = file;
    if (!resize_volume_segment(changed, *segment, grown, error)) {
        check(!error.empty(), "a refused growth without a message");
        check(changed == file, "a refused growth changed the file");
        return 0;
    }
    check(changed.size() == file.size() + (grown - segment->file_size), "a growth of a wrong size");
    const auto again = volume_segment_of(changed, markers.front(), error);
    check(again && again->file_size == grown && again->bytes_at == segment->bytes_at,
          "the grown segment is not found again");
    check(volume_bytes_of(changed, *again, volume_bytes_size) == bytes,
          "the grown segment loads other volume bytes");
    check(resize_volume_segment(changed, *again, segment->file_size, error),
          "the grown segment cannot be taken back");
    check(changed == file, "the segment taken back is not the file it was");
    return 0;
}

} // namespace tessel::fuzz
