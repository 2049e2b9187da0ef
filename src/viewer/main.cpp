// tessel-reader: shows the book its own file carries, full-screen in the terminal.

#include "common/code_pages.h"
#include "document/document_index.h"
#include "document/volume_table.h"
#include "platform/terminal/mapped_volume_pages.h"
#include "platform/terminal/terminal_command_line.h"
#include "platform/terminal/terminal_platform.h"
#include "viewer/viewer.h"

#include <cstdio>
#include <string>

namespace {

void report_volume_fault(const char* name, const tessel::VolumeCheck& check) {
    using namespace tessel;
    std::fprintf(stderr, "%s: this book cannot be shown: ", name);
    switch (check.fault) {
    case VolumeFault::too_many_volumes:
        std::fprintf(stderr, "%s (it names %u)\n", describe_volume_fault(check.fault),
                     static_cast<unsigned>(check.count));
        return;
    case VolumeFault::document_fault:
        std::fprintf(stderr, "volume %u: %s", static_cast<unsigned>(check.volume),
                     describe_block_fault(check.block_fault));
        if (check.block_fault == BlockFault::too_many_lines) {
            std::fprintf(stderr, " (it has %u lines)", static_cast<unsigned>(check.lines));
        }
        std::fprintf(stderr, "\n");
        return;
    default:
        std::fprintf(stderr, "volume %u: %s\n", static_cast<unsigned>(check.volume),
                     describe_volume_fault(check.fault));
        return;
    }
}

} // namespace

int main(int argc, char** argv) {
    using namespace tessel;
    const char* name = program_name(argc, argv);
    const DocumentBlock& block = carried_document_block();
    uint32_t lines = 0;
    BlockFault fault = check_document_block(block, lines);
    if (fault != BlockFault::none) {
        std::fprintf(stderr, "%s: this book cannot be shown: %s", name,
                     describe_block_fault(fault));
        if (fault == BlockFault::too_many_lines) {
            std::fprintf(stderr, " (it has %u lines)\n", static_cast<unsigned>(lines));
        } else {
            std::fprintf(stderr, " (it is %u)\n", static_cast<unsigned>(stored_length_of(block)));
        }
        return 1;
    }
    const VolumeArea& area = carried_volume_area();
    VolumeTable volumes;
    MappedVolumePages pages;
    const VolumeCheck check = check_volumes(block, area, volumes, &pages);
    if (check.fault != VolumeFault::none) {
        report_volume_fault(name, check);
        return 1;
    }
    TerminalPlatform terminal(argc, argv,
                              code_page_or_437(code_page_number_of(carried_settings_record())));
    std::string why;
    if (!terminal.check_terminal(why)) {
        std::fprintf(stderr, "%s: %s\n", name, why.c_str());
        return 1;
    }
    int exit_code =
        run_viewer(terminal.platform(), block, carried_settings_record(), &area, volumes);
    terminal.finish();
    return exit_code;
}
