#include "book/volume_segment.h"

#include "book/pe_volume_section.h"

#include "document/volume_area.h"
#include "support/little_endian.h"

#include <algorithm>

namespace tessel {

namespace {

constexpr uint32_t load_segment = 1; // PT_LOAD
constexpr uint32_t writable = 2;     // PF_W
constexpr uint32_t no_bits = 8;      // SHT_NOBITS
// No reader's segment comes near this; larger numbers are not trusted.
constexpr uint64_t largest_number = uint64_t{1} << 40;

// Where the fields this code reads stand, for either width.
struct Layout {
    int word;             // 8 or 4
    size_t program_table; // e_phoff
    size_t section_table; // e_shoff
    size_t program_entry_size_at, program_count_at, section_entry_size_at, section_count_at;
    size_t program_entry, section_entry; // entry sizes
    size_t type_at, flags_at, offset_at, address_at, file_size_at, memory_size_at;
    size_t section_type_at, section_offset_at, section_size_at;
};

constexpr Layout wide_layout{8, 0x20, 0x28, 0x36, 0x38, 0x3A, 0x3C, 56, 64,
                             0, 4,    8,    16,   32,   40,   4,    24, 32};
constexpr Layout narrow_layout{4, 0x1C, 0x20, 0x2A, 0x2C, 0x2E, 0x30, 32, 40,
                               0, 24,   4,    8,    16,   20,   4,    16, 20};

struct Segment {
    uint32_t type, flags;
    uint64_t offset, address, file_size, memory_size;
};

// The ELF file's tables as far as they can be trusted.
struct ElfTables {
    const Layout* layout = nullptr;
    uint64_t program_table = 0, program_count = 0;
    uint64_t section_table = 0, section_count = 0;
};

std::optional<ElfTables> tables_of(const Bytes& file, std::string& error) {
    if (file.size() < 64 || file[0] != 0x7F || file[1] != 'E' || file[2] != 'L' || file[3] != 'F' ||
        (file[4] != 1 && file[4] != 2) || file[5] != 1) {
        error = "is not a little-endian ELF program";
        return std::nullopt;
    }
    ElfTables tables;
    tables.layout = file[4] == 2 ? &wide_layout : &narrow_layout;
    const Layout& l = *tables.layout;
    tables.program_table = little_endian_at(file, l.program_table, l.word);
    tables.section_table = little_endian_at(file, l.section_table, l.word);
    tables.program_count = little_endian_at(file, l.program_count_at, 2);
    tables.section_count = little_endian_at(file, l.section_count_at, 2);
    const bool program_fits =
        little_endian_at(file, l.program_entry_size_at, 2) == l.program_entry &&
        tables.program_table <= file.size() &&
        tables.program_count * l.program_entry <= file.size() - tables.program_table;
    const bool sections_fit =
        tables.section_count == 0 ||
        (little_endian_at(file, l.section_entry_size_at, 2) == l.section_entry &&
         tables.section_table <= file.size() &&
         tables.section_count * l.section_entry <= file.size() - tables.section_table);
    if (!program_fits || !sections_fit) {
        error = "its program or section header table lies outside the file";
        return std::nullopt;
    }
    // The tables are changed in place: none may lie over the file header or over another.
    const uint64_t header_end = l.word == 8 ? 64 : 52;
    const uint64_t program_end = tables.program_table + tables.program_count * l.program_entry;
    const uint64_t section_end = tables.section_table + tables.section_count * l.section_entry;
    const bool apart =
        tables.program_table >= header_end &&
        (tables.section_count == 0 ||
         (tables.section_table >= header_end &&
          (section_end <= tables.program_table || tables.section_table >= program_end)));
    if (!apart) {
        error = "its program and section header tables lie over each other";
        return std::nullopt;
    }
    return tables;
}

Segment segment_at(const Bytes& file, const Layout& l, size_t entry) {
    return {static_cast<uint32_t>(little_endian_at(file, entry + l.type_at, 4)),
            static_cast<uint32_t>(little_endian_at(file, entry + l.flags_at, 4)),
            little_endian_at(file, entry + l.offset_at, l.word),
            little_endian_at(file, entry + l.address_at, l.word),
            little_endian_at(file, entry + l.file_size_at, l.word),
            little_endian_at(file, entry + l.memory_size_at, l.word)};
}

size_t program_entry(const ElfTables& t, uint64_t k) {
    return static_cast<size_t>(t.program_table + k * t.layout->program_entry);
}

size_t section_entry(const ElfTables& t, uint64_t k) {
    return static_cast<size_t>(t.section_table + k * t.layout->section_entry);
}

} // namespace

std::optional<VolumeSegment> volume_segment_of(const Bytes& file, size_t header_offset,
                                               std::string& error) {
    if (is_pe_file(file)) {
        return pe_volume_section_of(file, header_offset, error);
    }
    const auto tables = tables_of(file, error);
    if (!tables) {
        return std::nullopt;
    }
    const Layout& l = *tables->layout;
    if (header_offset > file.size() || file.size() - header_offset < sizeof(VolumeHeader)) {
        error = "its volume header runs past the end of the file";
        return std::nullopt;
    }
    // The tables are changed in place when the segment grows: the volume header may not lie
    // over them, or a change to them would change where the header points.
    const auto over_header = [&](uint64_t from, uint64_t length) {
        return length > 0 && from < header_offset + sizeof(VolumeHeader) &&
               header_offset < from + length;
    };
    if (over_header(0, l.word == 8 ? 64 : 52) ||
        over_header(tables->program_table, tables->program_count * l.program_entry) ||
        over_header(tables->section_table, tables->section_count * l.section_entry)) {
        error = "its volume header lies over the program's headers";
        return std::nullopt;
    }
    const uint64_t field = header_offset + bytes_from_here_offset;
    const auto distance = static_cast<int32_t>(little_endian_at(file, field, 4));
    std::optional<uint64_t> bytes_address;
    for (uint64_t k = 0; k < tables->program_count; ++k) {
        const Segment s = segment_at(file, l, program_entry(*tables, k));
        if (s.type == load_segment && s.offset <= field && s.file_size <= file.size() &&
            s.offset <= file.size() - s.file_size && field + 4 <= s.offset + s.file_size &&
            s.address < largest_number) {
            bytes_address = s.address + (field - s.offset) + static_cast<uint64_t>(distance);
        }
    }
    if (!bytes_address) {
        error = "its volume header lies in no segment the program loads";
        return std::nullopt;
    }
    for (uint64_t k = 0; k < tables->program_count; ++k) {
        const size_t entry = program_entry(*tables, k);
        const Segment s = segment_at(file, l, entry);
        if (s.type != load_segment || (s.flags & writable) == 0 || s.address > *bytes_address ||
            s.memory_size > largest_number || s.file_size > s.memory_size ||
            s.file_size > file.size() || s.offset > file.size() - s.file_size ||
            *bytes_address - s.address > s.memory_size - volume_bytes_size ||
            s.memory_size < static_cast<uint64_t>(volume_bytes_size)) {
            continue;
        }
        VolumeSegment found;
        found.wide = l.word == 8;
        found.entry = entry;
        found.file_offset = s.offset;
        found.file_size = s.file_size;
        found.memory_size = s.memory_size;
        found.bytes_at = *bytes_address - s.address;
        found.linked_size = static_cast<uint32_t>(
            little_endian_at(file, header_offset + linked_segment_size_offset, 4));
        found.grown = found.linked_size != 0;
        if (found.linked_size > found.file_size) {
            error = "its volume header records a segment larger than the segment";
            return std::nullopt;
        }
        // The volumes are written over the bytes the file holds of them: those may not be
        // the file's headers, its tables or the volume header.
        if (found.file_size > found.bytes_at) {
            const uint64_t start = found.file_offset + found.bytes_at;
            const uint64_t end =
                found.file_offset +
                std::min<uint64_t>(found.file_size, found.bytes_at + volume_bytes_size);
            const auto over = [&](uint64_t from, uint64_t length) {
                return length > 0 && from < end && start < from + length;
            };
            if (over(0, l.word == 8 ? 64 : 52) ||
                over(tables->program_table, tables->program_count * l.program_entry) ||
                over(tables->section_table, tables->section_count * l.section_entry) ||
                over(header_offset, sizeof(VolumeHeader))) {
                error = "its volume bytes lie over the program's headers";
                return std::nullopt;
            }
        }
        return found;
    }
    error = "its volume header points outside every writable segment of the program";
    return std::nullopt;
}

Bytes volume_bytes_of(const Bytes& file, const VolumeSegment& segment, size_t size) {
    Bytes bytes(size, 0);
    if (segment.file_size > segment.bytes_at) {
        const uint64_t held = std::min<uint64_t>(size, segment.file_size - segment.bytes_at);
        const auto from =
            file.begin() + static_cast<std::ptrdiff_t>(segment.file_offset + segment.bytes_at);
        std::copy(from, from + static_cast<std::ptrdiff_t>(held), bytes.begin());
    }
    return bytes;
}

bool resize_volume_segment(Bytes& file, const VolumeSegment& segment, uint64_t size,
                           std::string& error) {
    if (segment.windows) {
        return resize_pe_volume_section(file, segment, size, error);
    }
    const auto tables = tables_of(file, error);
    if (!tables) {
        return false;
    }
    const Layout& l = *tables->layout;
    if (size == segment.file_size) {
        return true;
    }
    if (size > segment.memory_size) {
        error = "its volumes would reach past the end of the program's writable segment";
        return false;
    }
    const uint64_t old_end = segment.file_offset + segment.file_size;
    const uint64_t kept_end = segment.file_offset + std::min(size, segment.file_size);
    const bool growing = size > segment.file_size;
    const uint64_t change = growing ? size - segment.file_size : segment.file_size - size;
    const uint64_t limit = segment.wide ? ~uint64_t{0} : uint64_t{0xFFFFFFFF};
    if (growing && change > largest_volume_growth) {
        error = volume_growth_too_large;
        return false;
    }
    if (growing && file.size() + change > limit) {
        error = "the book would be too large for its program file";
        return false;
    }
    const auto across = [&]() {
        error = "a part of the program file lies across the end of its writable segment";
        return false;
    };
    const auto too_far = [&]() {
        error = "a part of the program file has an offset too large to move";
        return false;
    };
    // A part that moves with the end must keep an offset its header's field can hold, and an
    // end that does not wrap round, or taking the segment back would not find it again.
    const auto movable = [&](uint64_t offset, uint64_t length = 0) {
        return !growing || (offset <= limit - change && length <= ~uint64_t{0} - change - offset) ||
               too_far();
    };
    // A part of the file [offset, offset + length) stays where it is, moves with the end, or
    // lies across the part that is inserted or taken away.
    const auto moves = [&](uint64_t offset, uint64_t length, bool& move) {
        if (length > ~uint64_t{0} - offset) {
            return too_far();
        }
        if (offset + length <= kept_end) {
            move = false;
            return true;
        }
        move = offset >= old_end;
        return move ? movable(offset, length) : across();
    };
    // Every change is checked before the first is made.
    for (int pass = 0; pass < 2; ++pass) {
        const bool apply = pass == 1;
        for (uint64_t k = 0; k < tables->program_count; ++k) {
            const size_t entry = program_entry(*tables, k);
            if (entry == segment.entry) {
                continue;
            }
            const Segment s = segment_at(file, l, entry);
            bool move = false;
            if (s.type == load_segment && s.file_size > 0 && s.offset + s.file_size > kept_end) {
                error = "another loaded segment follows the writable segment in the file";
                return false;
            }
            if (!moves(s.offset, s.file_size, move)) {
                return false;
            }
            if (apply && move) {
                put_little_endian(file, entry + l.offset_at, l.word,
                                  growing ? s.offset + change : s.offset - change);
            }
        }
        for (uint64_t k = 0; k < tables->section_count; ++k) {
            const size_t entry = section_entry(*tables, k);
            const uint64_t offset = little_endian_at(file, entry + l.section_offset_at, l.word);
            const bool empty = little_endian_at(file, entry + l.section_type_at, 4) == no_bits;
            const uint64_t length =
                empty ? 0 : little_endian_at(file, entry + l.section_size_at, l.word);
            // A section of zero-initialised data holds no bytes of the file: it moves only
            // when it stands after the segment's end.
            bool move = offset >= old_end;
            if (!empty && (offset > file.size() || length > file.size() - offset)) {
                error = "a section of the program lies outside the file";
                return false;
            }
            if (!empty && !moves(offset, length, move)) {
                return false;
            }
            if (empty && move && !movable(offset)) {
                return false;
            }
            if (apply && move) {
                put_little_endian(file, entry + l.section_offset_at, l.word,
                                  growing ? offset + change : offset - change);
            }
        }
        bool move_sections = false;
        if (tables->section_count > 0 &&
            !moves(tables->section_table, tables->section_count * l.section_entry, move_sections)) {
            return false;
        }
        bool move_programs = false;
        if (!moves(tables->program_table, tables->program_count * l.program_entry, move_programs)) {
            return false;
        }
        if (move_programs) {
            return across();
        }
        if (apply) {
            if (move_sections) {
                put_little_endian(file, l.section_table, l.word,
                                  growing ? tables->section_table + change
                                          : tables->section_table - change);
            }
            put_little_endian(file, segment.entry + l.file_size_at, l.word, size);
        }
    }
    const auto at = file.begin() + static_cast<std::ptrdiff_t>(kept_end);
    if (growing) {
        file.insert(at, static_cast<size_t>(change), 0);
    } else {
        file.erase(at, at + static_cast<std::ptrdiff_t>(change));
    }
    return true;
}

uint32_t linked_size_record(const VolumeSegment& segment) {
    return static_cast<uint32_t>(segment.file_size) | (segment.windows ? pe_grown_mark : 0);
}

uint64_t grown_segment_size(const VolumeSegment& segment, uint64_t needed) {
    if (needed <= segment.file_size) {
        return segment.file_size;
    }
    const uint64_t growth =
        (needed - segment.file_size + segment.step - 1) / segment.step * segment.step;
    return std::min(segment.file_size + growth, segment.memory_size);
}

} // namespace tessel
