#include "platform/console_program_name.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

TEST(ConsoleProgramName, TheNameWithoutFolderOrExe) {
    const struct {
        const char* started_as; // nullptr: no first argument
        const char* name;
    } cases[] = {
        {"C:\\Books\\tides.exe", "tides"},
        {"tides.EXE", "tides"},
        {"./charts.exe", "charts"},
        {"Z:\\tmp\\harbour guide.Exe", "harbour guide"},
        {"D:book.exe", "book"},
        {"notes", "notes"},
        {".exe", ".exe"},
        {"C:\\Books\\", "tessel-reader"},
        {"", "tessel-reader"},
        {nullptr, "tessel-reader"},
    };
    for (const auto& c : cases) {
        char* argv[] = {const_cast<char*>(c.started_as), nullptr};
        EXPECT_EQ(console_program_name(c.started_as ? 1 : 0, argv), c.name)
            << (c.started_as ? c.started_as : "(none)");
    }
}

} // namespace
} // namespace tessel
