// tessel-reader on a PC with no operating system: started by a multiboot loader (GRUB, or
// QEMU's -kernel), it shows the book its own file carries until Esc, then blanks the screen
// and halts.

#include "common/code_pages.h"
#include "document/document_index.h"
#include "document/volume_table.h"
#include "platform/pc/code_page_font.h"
#include "platform/pc/pc_platform.h"
#include "platform/pc/port_io.h"
#include "viewer/viewer.h"

#include <cstdint>

namespace {

// What a multiboot loader hands over: its magic value, and the information record whose
// flag bit 2 says that the command line's address is given.
constexpr uint32_t loader_magic = 0x2BADB002;
constexpr uint32_t command_line_given = 0x04;

struct MultibootInformation {
    uint32_t flags;
    uint32_t lower_memory;
    uint32_t upper_memory;
    uint32_t boot_device;
    uint32_t command_line;
};

const char* loader_command_line(uint32_t magic, const MultibootInformation* information) {
    if (magic != loader_magic || information == nullptr ||
        !(information->flags & command_line_given)) {
        return nullptr;
    }
    return reinterpret_cast<const char*>(static_cast<uintptr_t>(information->command_line));
}

// Why the book this file carries cannot be shown, or an empty text when it can: volume 1 is
// the document block, volumes 2..N are checked in the volume area and entered in `volumes`.
tessel::ShortString book_fault(const tessel::DocumentBlock& block,
                               const tessel::CarriedVolumes& area, tessel::VolumeTable& volumes) {
    using namespace tessel;
    uint32_t lines = 0;
    const BlockFault fault = check_document_block(block, lines);
    if (fault != BlockFault::none) {
        return ShortString(describe_block_fault(fault));
    }
    const VolumeCheck check = check_volumes(block, area, volumes);
    if (check.fault == VolumeFault::none) {
        return ShortString();
    }
    ShortString text;
    if (check.fault != VolumeFault::too_many_volumes) {
        text.append("volume ");
        text.append(decimal_text(check.volume));
        text.append(": ");
    }
    text.append(check.fault == VolumeFault::document_fault ? describe_block_fault(check.block_fault)
                                                           : describe_volume_fault(check.fault));
    return text;
}

} // namespace

extern "C" [[noreturn]] void tessel_pc_main(uint32_t magic,
                                            const MultibootInformation* information) {
    using namespace tessel;
    pc::PcPlatform machine(loader_command_line(magic, information));
    Console& console = machine.platform().console;
    const DocumentBlock& block = carried_document_block();
    const CarriedVolumes area = carried_volumes();
    VolumeTable volumes;
    const ShortString fault = book_fault(block, area, volumes);
    if (fault.length() != 0) {
        ShortString message("tessel-reader: this book cannot be shown: ");
        message.append(fault);
        console.write_text(message);
    } else {
        const SettingsRecord& settings = carried_settings_record();
        pc::load_code_page_font(code_page_or_437(code_page_number_of(settings)), machine.screen());
        run_viewer(machine.platform(), block, settings, &area, volumes);
        // After Esc the screen is blank with the cursor at the top; after a colour scheme
        // number it refused, its message stays above the line.
        if (console.cursor_column() != 1) {
            console.write_text("\r\n");
        }
        console.write_text("The book is closed: the machine may be switched off.");
    }
    pc::halt_for_good();
}
