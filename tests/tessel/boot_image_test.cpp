// `tessel boot-image`: the GRUB menu that starts a book, and the files it refuses.

#include "book/boot_image.h"
#include "tool_fixture.h"

#include <filesystem>

namespace tessel::tool_test {
namespace {

std::string menu_with(const std::string& title) {
    return "# Starts the book at once: it is the only entry.\n"
           "set timeout=0\n"
           "set default=0\n"
           "menuentry " +
           title +
           " {\n"
           "    multiboot /boot/book.elf\n"
           "    boot\n"
           "}\n";
}

TEST(BootMenu, NamedByTheHeaderLine) {
    const struct {
        const char* document;
        const char* title;
    } cases[] = {
        {"#Harbour charts\rText\r", "'Harbour charts'"},
        {"f  Spaced out  \rText\r", "'Spaced out'"},
        {"pThe captain's log\r", "'The captain'\\''s log'"},
        {"#Caf\x82 \x01 bells\r", "'Caf    bells'"},
        {"#   \rText\r", "'Tessel book'"},
        {"No header line\r", "'Tessel book'"},
        {"", "'Tessel book'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(boot_menu_text(bytes_of(c.document)), menu_with(c.title)) << c.document;
    }
}

class BootImageTest : public ToolTest {};

TEST_F(BootImageTest, RefusesWhatIsNoPcBook) {
    const std::string reader = make_reader();
    write("script", "#!/bin/sh\necho this is no book, but it is long enough for a header\n");
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    } cases[] = {
        {{"boot-image", reader}, 2, "tessel: boot-image needs -o IMAGE (try 'tessel --help')\n"},
        {{"boot-image", reader, "-o", path("a.iso")},
         1,
         "tessel: " + reader +
             ": not a book for a PC with no operating system (x86-64); bind one with --target "
             "pc\n"},
        {{"boot-image", path("script"), "-o", path("a.iso")},
         1,
         "tessel: " + path("script") +
             ": not a book for a PC with no operating system (not an ELF program); bind one "
             "with --target pc\n"},
        {{"boot-image", path("missing"), "-o", path("a.iso")},
         1,
         "tessel: " + path("missing") + ": cannot read: No such file or directory\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.arguments), c.status) << c.message;
        EXPECT_EQ(err_, c.message);
        EXPECT_FALSE(std::filesystem::exists(path("a.iso")));
    }
}

} // namespace
} // namespace tessel::tool_test
