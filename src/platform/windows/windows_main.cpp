// tessel-reader.exe: shows the book its own file carries, full-screen in the Windows console.

#include "common/code_pages.h"
#include "platform/block_check.h"
#include "platform/windows/windows_platform.h"
#include "platform/windows/working_set_volume_pages.h"
#include "viewer/viewer.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    using namespace tessel;
    const std::string name = console_program_name(argc, argv);
    const DocumentBlock& block = carried_document_block();
    if (!block_can_be_shown(block, name.c_str())) {
        return 1;
    }
    const CarriedVolumes area = carried_volumes();
    VolumeTable volumes;
    WorkingSetVolumePages pages;
    if (!volumes_can_be_shown(block, area, volumes, &pages, name.c_str())) {
        return 1;
    }
    WindowsPlatform console(argc, argv,
                            code_page_or_437(code_page_number_of(carried_settings_record())));
    std::string why;
    if (!console.check_console(why)) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), why.c_str());
        return 1;
    }
    const int exit_code =
        run_viewer(console.platform(), block, carried_settings_record(), &area, volumes);
    console.finish();
    return exit_code;
}
