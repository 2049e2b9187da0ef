#include "book/pe_volume_section.h"

#include "document/volume_area.h"
#include "support/little_endian.h"

#include <algorithm>
#include <vector>

namespace tessel {

namespace {

constexpr uint32_t initialised_data = 0x40;   // IMAGE_SCN_CNT_INITIALIZED_DATA
constexpr uint32_t uninitialised_data = 0x80; // IMAGE_SCN_CNT_UNINITIALIZED_DATA
constexpr uint32_t writable = 0x80000000;     // IMAGE_SCN_MEM_WRITE
constexpr size_t section_entry_size = 40;
constexpr size_t debug_entry_size = 28;
constexpr int security_directory = 4;
constexpr int debug_directory = 6;
constexpr uint64_t largest_offset = 0xFFFFFFFF;

uint32_t number_at(const Bytes& file, size_t at, int size) {
    return static_cast<uint32_t>(little_endian_at(file, at, size));
}

void write_number(Bytes& file, size_t at, uint32_t value) {
    put_little_endian(file, at, 4, value);
}

struct Section {
    size_t entry;
    uint32_t virtual_size, address, raw_size, raw_at, relocations_at, lines_at, flags;
};

// The PE file's headers as far as they can be trusted.
struct PeHeaders {
    size_t coff = 0;     // the COFF file header, after "PE\0\0"
    size_t optional = 0; // the optional header
    uint32_t file_alignment = 0, headers_size = 0;
    size_t checksum_at = 0, initialised_size_at = 0;
    std::optional<size_t> directories; // the data directories, where the header has them
    uint32_t directory_count = 0;
    std::vector<Section> sections;
};

std::optional<PeHeaders> headers_of(const Bytes& file, std::string& error) {
    if (!is_pe_file(file) || file.size() < 0x40) {
        error = "is not a PE program";
        return std::nullopt;
    }
    PeHeaders h;
    const uint32_t signature = number_at(file, 0x3C, 4);
    if (signature < 0x40 || signature > file.size() || file.size() - signature < 24 + 96 ||
        number_at(file, signature, 4) != 0x00004550) {
        error = "is not a PE program (no PE header where its DOS header points)";
        return std::nullopt;
    }
    h.coff = signature + 4;
    h.optional = h.coff + 20;
    const uint32_t magic = number_at(file, h.optional, 2);
    if (magic != 0x10B && magic != 0x20B) {
        error = "its PE optional header is of no kind this tool knows";
        return std::nullopt;
    }
    const bool wide = magic == 0x20B;
    const uint32_t optional_size = number_at(file, h.coff + 16, 2);
    const size_t count_at = h.optional + (wide ? 108 : 92);
    const size_t directories_at = h.optional + (wide ? 112 : 96);
    if (optional_size < (wide ? 112U : 96U) || optional_size > file.size() - h.optional) {
        error = "its PE optional header is too short or runs past the end of the file";
        return std::nullopt;
    }
    h.file_alignment = number_at(file, h.optional + 36, 4);
    h.headers_size = number_at(file, h.optional + 60, 4);
    h.checksum_at = h.optional + 64;
    h.initialised_size_at = h.optional + 8;
    h.directory_count = number_at(file, count_at, 4);
    const uint64_t directories_end =
        directories_at + uint64_t{std::min<uint32_t>(h.directory_count, 16)} * 8;
    if (directories_end <= h.optional + optional_size) {
        h.directories = directories_at;
    } else {
        h.directory_count = 0;
    }
    const size_t table = h.optional + optional_size;
    const uint32_t count = number_at(file, h.coff + 2, 2);
    if (table > file.size() || count * section_entry_size > file.size() - table ||
        h.headers_size > file.size() || table + count * section_entry_size > h.headers_size) {
        error = "its PE section table lies outside its headers or the file";
        return std::nullopt;
    }
    if (h.file_alignment == 0 || h.file_alignment > 0x10000 ||
        (h.file_alignment & (h.file_alignment - 1)) != 0) {
        error = "its PE file alignment is no power of two up to 64 KiB";
        return std::nullopt;
    }
    for (uint32_t k = 0; k < count; ++k) {
        const size_t e = table + k * section_entry_size;
        h.sections.push_back({e, number_at(file, e + 8, 4), number_at(file, e + 12, 4),
                              number_at(file, e + 16, 4), number_at(file, e + 20, 4),
                              number_at(file, e + 24, 4), number_at(file, e + 28, 4),
                              number_at(file, e + 36, 4)});
    }
    // Each section's addresses follow the last one's: an address names one section at most.
    for (size_t k = 1; k < h.sections.size(); ++k) {
        const Section& before = h.sections[k - 1];
        const uint64_t before_size =
            before.virtual_size != 0 ? before.virtual_size : before.raw_size;
        if (h.sections[k].address < uint64_t{before.address} + before_size) {
            error = "its PE sections are not in the order of their addresses, or lie over each "
                    "other";
            return std::nullopt;
        }
    }
    for (const Section& s : h.sections) {
        if (s.raw_size > 0 && (s.raw_at < h.headers_size || s.raw_at > file.size() ||
                               s.raw_size > file.size() - s.raw_at)) {
            error = "a PE section's raw data lies outside the file or over its headers";
            return std::nullopt;
        }
    }
    return h;
}

// The directory's RVA and size, where the header has it.
std::pair<uint32_t, uint32_t> directory(const Bytes& file, const PeHeaders& h, int index) {
    if (!h.directories || static_cast<uint32_t>(index) >= h.directory_count) {
        return {0, 0};
    }
    const size_t at = *h.directories + static_cast<size_t>(index) * 8;
    return {number_at(file, at, 4), number_at(file, at + 4, 4)};
}

// The file offset of the `length` bytes at `rva`, where a section's raw data holds them all.
std::optional<uint64_t> file_offset_of(const PeHeaders& h, uint64_t rva, uint64_t length) {
    for (const Section& s : h.sections) {
        const uint64_t held = std::min(s.raw_size, s.virtual_size);
        if (rva >= s.address && rva - s.address <= held && length <= held - (rva - s.address)) {
            return s.raw_at + (rva - s.address);
        }
    }
    return std::nullopt;
}

uint64_t aligned(uint64_t value, uint64_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

} // namespace

bool is_pe_file(const Bytes& file) {
    return file.size() >= 2 && file[0] == 'M' && file[1] == 'Z';
}

std::optional<size_t> pe_checksum_offset(const Bytes& file) {
    std::string ignored;
    const auto h = headers_of(file, ignored);
    if (!h) {
        return std::nullopt;
    }
    return h->checksum_at;
}

uint32_t pe_checksum(const Bytes& file, size_t checksum_offset) {
    uint64_t sum = 0;
    for (size_t i = 0; i < file.size(); i += 2) {
        if (i >= checksum_offset && i < checksum_offset + 4) {
            continue;
        }
        const uint32_t word = file[i] | (i + 1 < file.size() ? file[i + 1] << 8 : 0);
        sum += word;
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint32_t>(sum + file.size());
}

std::optional<VolumeSegment> pe_volume_section_of(const Bytes& file, size_t header_offset,
                                                  std::string& error) {
    const auto h = headers_of(file, error);
    if (!h) {
        return std::nullopt;
    }
    if (header_offset > file.size() || file.size() - header_offset < sizeof(VolumeHeader)) {
        error = "its volume header runs past the end of the file";
        return std::nullopt;
    }
    if (header_offset < h->headers_size) {
        error = "its volume header lies over the program's headers";
        return std::nullopt;
    }
    const uint64_t field = header_offset + bytes_from_here_offset;
    std::optional<uint64_t> bytes_rva;
    for (const Section& s : h->sections) {
        const uint64_t held = std::min(s.raw_size, s.virtual_size);
        if (s.raw_size > 0 && field >= s.raw_at && field + 4 <= s.raw_at + held) {
            const auto distance = static_cast<int32_t>(number_at(file, field, 4));
            bytes_rva = s.address + (field - s.raw_at) + static_cast<uint64_t>(distance);
        }
    }
    if (!bytes_rva) {
        error = "its volume header lies in no section the program loads";
        return std::nullopt;
    }
    for (size_t k = 0; k < h->sections.size(); ++k) {
        const Section& s = h->sections[k];
        if ((s.flags & writable) == 0 || s.address > *bytes_rva ||
            s.virtual_size < static_cast<uint32_t>(volume_bytes_size) ||
            *bytes_rva - s.address > s.virtual_size - uint64_t{volume_bytes_size}) {
            continue;
        }
        const uint64_t memory_size = aligned(s.virtual_size, h->file_alignment);
        if (memory_size >= pe_grown_mark) {
            error = "its volume section is larger than 2 GiB";
            return std::nullopt;
        }
        if (s.raw_size % h->file_alignment != 0 || s.raw_size > memory_size) {
            error = "its volume section's raw data is not a whole number of file alignments "
                    "within its size";
            return std::nullopt;
        }
        // As linked, the section has no raw data and is marked zero-initialised; with raw data
        // it is initialised data, and changing between the two gives back the same file.
        const bool empty = s.raw_size == 0;
        if (empty ? (s.raw_at != 0 || (s.flags & uninitialised_data) == 0 ||
                     (s.flags & initialised_data) != 0)
                  : ((s.flags & initialised_data) == 0 || (s.flags & uninitialised_data) != 0)) {
            error = "its volume section is marked neither as zero-initialised data without raw "
                    "data nor as initialised data with it";
            return std::nullopt;
        }
        // Where its raw data stands or would stand: after the raw data of the sections before
        // it, before that of the sections after it.
        uint64_t start = s.raw_at;
        if (empty) {
            start = aligned(h->headers_size, h->file_alignment);
            for (size_t j = 0; j < k; ++j) {
                if (h->sections[j].raw_size > 0) {
                    start = std::max<uint64_t>(
                        start, aligned(uint64_t{h->sections[j].raw_at} + h->sections[j].raw_size,
                                       h->file_alignment));
                }
            }
            if (start > file.size()) {
                error = "the sections before its volume section end past the end of the file";
                return std::nullopt;
            }
        }
        VolumeSegment found;
        found.windows = true;
        found.step = h->file_alignment;
        found.entry = s.entry;
        found.file_offset = start;
        found.file_size = s.raw_size;
        found.memory_size = memory_size;
        found.bytes_at = *bytes_rva - s.address;
        const uint32_t record = number_at(file, header_offset + linked_segment_size_offset, 4);
        found.grown = record != 0;
        found.linked_size = record & ~pe_grown_mark;
        if (found.grown && (record & pe_grown_mark) == 0) {
            error = "its volume header's record of the section as linked is not one that "
                    "tessel writes";
            return std::nullopt;
        }
        if (found.linked_size > found.file_size) {
            error = "its volume header records a segment larger than the segment";
            return std::nullopt;
        }
        // What follows the section's raw data moves when it grows: the header may not.
        if (header_offset + sizeof(VolumeHeader) > start) {
            error = "its volume header does not stand before its volume section in the file";
            return std::nullopt;
        }
        return found;
    }
    error = "its volume header points outside every writable section of the program";
    return std::nullopt;
}

bool resize_pe_volume_section(Bytes& file, const VolumeSegment& section, uint64_t size,
                              std::string& error) {
    const auto h = headers_of(file, error);
    if (!h) {
        return false;
    }
    if (size == section.file_size) {
        return true;
    }
    if (size > section.memory_size) {
        error = "its volumes would reach past the end of the program's volume section";
        return false;
    }
    if (size % h->file_alignment != 0) {
        error = "the volume section's raw data would not end at a file alignment";
        return false;
    }
    if (directory(file, *h, security_directory).second != 0) {
        error = "the program is signed: its signature would no longer hold once it is changed";
        return false;
    }
    const uint64_t old_end = section.file_offset + section.file_size;
    const uint64_t kept_end = section.file_offset + std::min(size, section.file_size);
    const bool growing = size > section.file_size;
    const uint64_t change = growing ? size - section.file_size : section.file_size - size;
    if (growing && change > largest_volume_growth) {
        error = volume_growth_too_large;
        return false;
    }
    if (old_end > file.size() || (growing && file.size() + change > largest_offset)) {
        error = "the book would be too large for its program file";
        return false;
    }
    // Each file offset of the headers stays (before the section's raw data), moves with what
    // follows it (at or after its end), or lies across the part inserted or taken away.
    const auto place = [&](uint64_t offset, uint64_t length, bool& move) {
        if (offset + length <= section.file_offset || (length == 0 && offset <= kept_end)) {
            move = false;
            return true;
        }
        move = offset >= old_end;
        if (!move) {
            error = "a part of the program file lies across the end of its volume section";
            return false;
        }
        // An offset that moves must stay one that its field can hold.
        if (growing && offset > largest_offset - change) {
            error = "a part of the program file has an offset too large to move";
            return false;
        }
        return true;
    };
    const auto moved = [&](uint64_t offset) {
        return static_cast<uint32_t>(growing ? offset + change : offset - change);
    };
    // The debugging directory's entries name their data by file offset too: where the
    // directory stands now, and once the bytes are inserted or taken away.
    std::optional<uint64_t> debug_now;
    uint64_t debug_then = 0;
    uint32_t debug_count = 0;
    if (const auto [rva, length] = directory(file, *h, debug_directory); length != 0) {
        debug_now = file_offset_of(*h, rva, length);
        debug_count = length / debug_entry_size;
        if (!debug_now) {
            error = "the program's debugging directory lies outside its sections' raw data";
            return false;
        }
        bool move = false;
        if (!place(*debug_now, length, move)) {
            return false;
        }
        debug_then = move ? moved(*debug_now) : *debug_now;
    }
    // Every change is checked before the first is made; the numbers are written where they
    // stand once the bytes are inserted or taken away.
    std::vector<std::pair<uint64_t, uint32_t>> writes;
    for (const Section& s : h->sections) {
        if (s.entry == section.entry) {
            continue;
        }
        bool move = false;
        if (s.raw_size > 0) {
            if (!place(s.raw_at, s.raw_size, move)) {
                return false;
            }
            if (move) {
                writes.emplace_back(s.entry + 20, moved(s.raw_at));
            }
        }
        for (const auto& [field, offset] : {std::pair<size_t, uint32_t>{24, s.relocations_at},
                                            std::pair<size_t, uint32_t>{28, s.lines_at}}) {
            if (offset != 0) {
                if (!place(offset, 1, move)) {
                    return false;
                }
                if (move) {
                    writes.emplace_back(s.entry + field, moved(offset));
                }
            }
        }
    }
    const uint32_t symbols_at = number_at(file, h->coff + 8, 4);
    if (symbols_at != 0) {
        bool move = false;
        if (!place(symbols_at, 1, move)) {
            return false;
        }
        if (move) {
            writes.emplace_back(h->coff + 8, moved(symbols_at));
        }
    }
    for (uint32_t k = 0; debug_now && k < debug_count; ++k) {
        const size_t entry = static_cast<size_t>(*debug_now) + k * debug_entry_size;
        const uint32_t data_at = number_at(file, entry + 24, 4);
        bool move = false;
        if (data_at != 0) {
            if (!place(data_at, number_at(file, entry + 16, 4), move)) {
                return false;
            }
            if (move) {
                writes.emplace_back(debug_then + k * debug_entry_size + 24, moved(data_at));
            }
        }
    }
    const uint32_t initialised = number_at(file, h->initialised_size_at, 4);
    if (growing ? initialised > largest_offset - change : initialised < change) {
        error = "the program's size of initialised data cannot follow its volume section";
        return false;
    }
    uint32_t flags = number_at(file, section.entry + 36, 4);
    if (size == 0) {
        flags = (flags & ~initialised_data) | uninitialised_data;
    } else {
        flags = (flags & ~uninitialised_data) | initialised_data;
    }
    // The headers stand before the section's raw data: their offsets do not change.
    write_number(file, h->initialised_size_at, moved(initialised));
    write_number(file, section.entry + 16, static_cast<uint32_t>(size));
    write_number(file, section.entry + 20,
                 size == 0 ? 0 : static_cast<uint32_t>(section.file_offset));
    write_number(file, section.entry + 36, flags);
    const auto at = file.begin() + static_cast<std::ptrdiff_t>(kept_end);
    if (growing) {
        file.insert(at, static_cast<size_t>(change), 0);
    } else {
        file.erase(at, at + static_cast<std::ptrdiff_t>(change));
    }
    for (const auto& [where, value] : writes) {
        write_number(file, static_cast<size_t>(where), value);
    }
    return true;
}

} // namespace tessel
