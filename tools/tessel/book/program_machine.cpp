#include "book/program_machine.h"

#include "book/reader_templates.h"
#include "support/little_endian.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace tessel {

namespace {

// The target `name` of the list of targets, with the machine in its words.
ProgramMachine machine_named(const char* name) {
    const TargetFacts* facts = target_facts(name);
    return {name, facts != nullptr ? facts->words : name};
}

// The parts of the ELF identification and header that tell the machine.
constexpr size_t class_offset = 4;
constexpr size_t data_offset = 5;
constexpr size_t machine_offset = 18;
constexpr size_t flags_offset_32 = 36; // e_flags of a 32-bit header
constexpr size_t header_size_32 = 52;
constexpr size_t header_size_64 = 64;
constexpr uint8_t class_32 = 1;
constexpr uint8_t class_64 = 2;
constexpr uint8_t little_endian = 1;

constexpr uint16_t machine_x86_64 = 62;
constexpr uint16_t machine_aarch64 = 183;
constexpr uint16_t machine_arm = 40;
constexpr uint16_t machine_riscv = 243;
constexpr uint16_t machine_i386 = 3;
constexpr uint32_t arm_hard_float_flag = 0x400;

// The parts of a Windows program's headers that tell the machine: the DOS header's "MZ" and
// the offset of the PE signature, then the file header's machine and the optional header's
// magic and subsystem.
constexpr size_t pe_offset_field = 0x3C;
constexpr size_t pe_machine_offset = 4; // after the signature "PE\0\0"
constexpr size_t pe_optional_header_offset = 24;
constexpr size_t pe_subsystem_offset = 68; // within the optional header
constexpr uint16_t pe_machine_x86_64 = 0x8664;
constexpr uint16_t pe_machine_i386 = 0x014C;
constexpr uint16_t pe_magic_64 = 0x20B;
constexpr uint16_t pe_subsystem_console = 3;

bool is_windows_program(const Bytes& file) {
    return file.size() >= pe_offset_field + 4 && file[0] == 'M' && file[1] == 'Z';
}

ProgramMachine machine_of_windows_program(const Bytes& file) {
    const size_t pe = little_endian_at(file, pe_offset_field, 4);
    const size_t optional = pe + pe_optional_header_offset;
    if (pe > file.size() ||
        file.size() - pe < pe_optional_header_offset + pe_subsystem_offset + 2 || file[pe] != 'P' ||
        file[pe + 1] != 'E' || file[pe + 2] != 0 || file[pe + 3] != 0) {
        return {"", "a DOS program, or a Windows program cut short in its header"};
    }
    const uint16_t machine =
        static_cast<uint16_t>(little_endian_at(file, pe + pe_machine_offset, 2));
    const uint16_t magic = static_cast<uint16_t>(little_endian_at(file, optional, 2));
    const uint16_t subsystem =
        static_cast<uint16_t>(little_endian_at(file, optional + pe_subsystem_offset, 2));
    if (machine == pe_machine_x86_64 && magic == pe_magic_64) {
        if (subsystem != pe_subsystem_console) {
            return {"", "a Windows program for x86-64 that is not a console program"};
        }
        return machine_named("windows-x86_64");
    }
    if (machine == pe_machine_i386) {
        return {"", "a Windows program for 32-bit x86"};
    }
    return {"", "a Windows program for machine " + std::to_string(machine)};
}

// A multiboot program: the header's magic number on a 4-byte boundary in the file's first
// 8 KiB, with the checksum that makes it and the flags add up to zero.
constexpr uint32_t multiboot_magic = 0x1BADB002;
constexpr size_t multiboot_search_bytes = 8192;

bool has_multiboot_header(const Bytes& file) {
    const size_t end = std::min(file.size(), multiboot_search_bytes);
    for (size_t at = 0; at + 12 <= end; at += 4) {
        if (little_endian_at(file, at, 4) == multiboot_magic &&
            static_cast<uint32_t>(multiboot_magic + little_endian_at(file, at + 4, 4) +
                                  little_endian_at(file, at + 8, 4)) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

ProgramMachine machine_of_program(const Bytes& file) {
    if (is_windows_program(file)) {
        return machine_of_windows_program(file);
    }
    const bool elf = file.size() >= header_size_32 && file[0] == 0x7F && file[1] == 'E' &&
                     file[2] == 'L' && file[3] == 'F';
    if (!elf) {
        return {"", "not an ELF program"};
    }
    const uint8_t elf_class = file[class_offset];
    if (file[data_offset] != little_endian || (elf_class != class_32 && elf_class != class_64)) {
        return {"", "an ELF program that is not little-endian 32- or 64-bit"};
    }
    if (elf_class == class_64 && file.size() < header_size_64) {
        return {"", "an ELF program cut short in its header"};
    }
    const uint16_t machine = static_cast<uint16_t>(little_endian_at(file, machine_offset, 2));
    if (elf_class == class_64) {
        switch (machine) {
        case machine_x86_64:
            return machine_named("x86_64");
        case machine_aarch64:
            return machine_named("aarch64");
        case machine_riscv:
            return machine_named("riscv64");
        default:
            break;
        }
    } else if (machine == machine_i386) {
        if (has_multiboot_header(file)) {
            return machine_named("pc");
        }
        return {"", "an ELF program for 32-bit x86 that a multiboot loader cannot start"};
    } else if (machine == machine_arm) {
        if (little_endian_at(file, flags_offset_32, 4) & arm_hard_float_flag) {
            return machine_named("armhf");
        }
        return {"", "an ELF program for 32-bit ARM with soft float"};
    }
    return {"", "an ELF program for machine " + std::to_string(machine) + " (" +
                    std::to_string(elf_class == class_64 ? 64 : 32) + "-bit)"};
}

} // namespace tessel
