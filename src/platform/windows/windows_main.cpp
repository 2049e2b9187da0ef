// tessel-reader.exe: shows the book its own file carries, full-screen in the Windows console.

#include "document/document_index.h"
#include "platform/windows/windows_platform.h"
#include "viewer/viewer.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    using namespace tessel;
    const std::string name = console_program_name(argc, argv);
    const DocumentBlock& block = carried_document_block();
    uint32_t lines = 0;
    BlockFault fault = check_document_block(block, lines);
    if (fault != BlockFault::none) {
        std::fprintf(stderr, "%s: this book cannot be shown: %s", name.c_str(),
                     describe_block_fault(fault));
        if (fault == BlockFault::too_many_lines) {
            std::fprintf(stderr, " (it has %u lines)\n", static_cast<unsigned>(lines));
        } else {
            std::fprintf(stderr, " (it is %u)\n", static_cast<unsigned>(stored_length_of(block)));
        }
        return 1;
    }
    WindowsPlatform console(argc, argv);
    std::string why;
    if (!console.check_console(why)) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), why.c_str());
        return 1;
    }
    const int exit_code = run_viewer(console.platform(), block, carried_settings_record());
    console.finish();
    return exit_code;
}
