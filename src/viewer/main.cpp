// tessel-reader: shows the book its own file carries, full-screen in the terminal.

#include "common/code_pages.h"
#include "document/document_index.h"
#include "platform/block_check.h"
#include "platform/terminal/mapped_volume_pages.h"
#include "platform/terminal/terminal_command_line.h"
#include "platform/terminal/terminal_platform.h"
#include "viewer/viewer.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    using namespace tessel;
    const char* name = program_name(argc, argv);
    const DocumentBlock& block = carried_document_block();
    if (!block_can_be_shown(block, name)) {
        return 1;
    }
    const CarriedVolumes area = carried_volumes();
    VolumeTable volumes;
    MappedVolumePages pages;
    if (!volumes_can_be_shown(block, area, volumes, &pages, name)) {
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
