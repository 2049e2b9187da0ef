// The command line a multiboot loader passes (the program's own name first): the words after
// it are the reader's arguments.

#include "platform/pc/boot_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessel::pc {
namespace {

std::vector<std::string> arguments_of(const char* line) {
    BootCommandLine command_line(line);
    std::vector<std::string> words;
    for (int n = 1; n <= command_line.argument_count(); ++n) {
        words.emplace_back(command_line.argument(n).view());
    }
    return words;
}

TEST(BootCommandLine, WordsAfterTheProgramsName) {
    const std::string long_word(300, '7');
    const struct {
        const char* line;
        std::vector<std::string> arguments;
    } cases[] = {
        {nullptr, {}},
        {"", {}},
        {"/boot/book.elf", {}},
        {"/boot/book.elf 11", {"11"}},
        {"  book.elf \t $0B   x  ", {"$0B", "x"}},
        {"(hd0,msdos1)/book.elf -3", {"-3"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(arguments_of(c.line), c.arguments) << (c.line ? c.line : "(none)");
    }
    const std::string line = "book.elf " + long_word;
    EXPECT_EQ(arguments_of(line.c_str()), std::vector<std::string>{long_word.substr(0, 255)});
    EXPECT_EQ(BootCommandLine("book.elf 5").argument(2).length(), 0);
    EXPECT_EQ(BootCommandLine("book.elf 5").argument(0).length(), 0);
}

} // namespace
} // namespace tessel::pc
