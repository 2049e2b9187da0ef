// The terminal platform's small decisions: the size check, raw modes, the escape wait, the
// command line and the program's name, glyphs; and that the platform refuses what is not a
// terminal.

#include "platform/terminal/glyphs.h"
#include "platform/terminal/raw_mode.h"
#include "platform/terminal/terminal_command_line.h"
#include "platform/terminal/terminal_keyboard.h"
#include "platform/terminal/terminal_platform.h"
#include "platform/terminal/terminal_size.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace tessel {
namespace {

// Checks the small functions that turn plain values into the terminal platform's settings, none of
// which needs a terminal, and then a TerminalPlatform whose standard input is /dev/null. Inputs
// are mostly taken at their limits and just past them. Where a function gives a reason for
// refusing, it writes it into the caller's string.
TEST(TerminalSetup, SizeCheck) {
    std::string why;
    EXPECT_TRUE(terminal_size_fits(80, 24, why));
    EXPECT_TRUE(terminal_size_fits(200, 300, why));
    // A size that fits leaves the string as it was.
    EXPECT_EQ(why, "");
    EXPECT_FALSE(terminal_size_fits(70, 20, why));
    EXPECT_EQ(why, "the terminal is 70x20; the reader needs at least 80 columns and 24 rows");
    EXPECT_FALSE(terminal_size_fits(80, 23, why));
    EXPECT_EQ(why, "the terminal is 80x23; the reader needs at least 80 columns and 24 rows");
    EXPECT_FALSE(terminal_size_fits(79, 50, why));
    EXPECT_EQ(rows_used(24), 24);
    EXPECT_EQ(rows_used(255), 255);
    // Rows past 255 are not used, although a taller terminal is accepted.
    EXPECT_EQ(rows_used(300), 255);
}

TEST(TerminalSetup, RawModes) {
    termios cooked{};
    // The flags that raw mode must clear are all set here, along with some that it must leave
    // alone.
    cooked.c_iflag = ICRNL | IXON | ISTRIP | BRKINT | IUTF8;
    cooked.c_oflag = OPOST | ONLCR;
    cooked.c_lflag = ICANON | ECHO | ISIG | IEXTEN | ECHOE;
    cooked.c_cflag = CS7 | PARENB | CREAD;
    // With these two values a read gives up after half a second with nothing; raw mode must
    // replace them with a read that waits for at least one byte.
    cooked.c_cc[VMIN] = 0;
    cooked.c_cc[VTIME] = 5;
    termios raw = raw_modes_from(cooked);
    EXPECT_EQ(raw.c_iflag & (ICRNL | IXON | ISTRIP | BRKINT), 0u);
    EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    // CSIZE covers all the size bits, so this fails if CS7 is left or parity stays on.
    EXPECT_EQ(raw.c_cflag & (CSIZE | PARENB), static_cast<tcflag_t>(CS8));
    EXPECT_EQ(raw.c_cc[VMIN], 1);
    EXPECT_EQ(raw.c_cc[VTIME], 0);
    // Output goes as written (a line feed adds no carriage return); the rest is left.
    EXPECT_EQ(raw.c_oflag & OPOST, 0u);
    EXPECT_NE(raw.c_iflag & IUTF8, 0u);
    // Without CREAD the line receives nothing, so the raw modes have to be built from the given
    // ones.
    EXPECT_NE(raw.c_cflag & CREAD, 0u);
}

TEST(TerminalSetup, EscapeWait) {
    EXPECT_EQ(escape_wait_from(nullptr), 50);
    EXPECT_EQ(escape_wait_from(""), 50);
    EXPECT_EQ(escape_wait_from("25"), 25);
    // Numbers are brought into the range 10 to 1000; text that is not wholly a number, such as
    // "30ms", gives the default of 50.
    EXPECT_EQ(escape_wait_from("0"), 10);
    EXPECT_EQ(escape_wait_from("-5"), 10);
    EXPECT_EQ(escape_wait_from("5000"), 1000);
    EXPECT_EQ(escape_wait_from("fast"), 50);
    EXPECT_EQ(escape_wait_from("30ms"), 50);
}

TEST(TerminalSetup, CommandLineArguments) {
    std::string long_argument(300, 'x');
    char program[] = "tessel-reader";
    char colour[] = "$0F";
    char* argv[] = {program, colour, long_argument.data(), nullptr};
    TerminalCommandLine command_line(3, argv);
    EXPECT_EQ(command_line.argument_count(), 2);
    EXPECT_EQ(command_line.argument(1), ShortString("$0F"));
    // The 300 characters are cut to the 255 that a ShortString can hold.
    EXPECT_EQ(command_line.argument(2).length(), 255);
    // Asking past the last argument, or for number 0, the program itself, gives an empty string.
    EXPECT_EQ(command_line.argument(3), ShortString());
    EXPECT_EQ(command_line.argument(0), ShortString());
    // The same array with a count of 1: the count decides, not the entries that follow.
    TerminalCommandLine alone(1, argv);
    EXPECT_EQ(alone.argument_count(), 0);
}

TEST(TerminalSetup, GlyphsInUtf8) {
    // Four bytes are the longest form and leave no room for a closing zero, so the strings below
    // are built with a length.
    char bytes[4];
    EXPECT_EQ(encode_utf8(U'A', bytes), 1);
    EXPECT_EQ(encode_utf8(U'é', bytes), 2);
    EXPECT_EQ(std::string(bytes, 2), "é");
    EXPECT_EQ(encode_utf8(U'☺', bytes), 3);
    EXPECT_EQ(std::string(bytes, 3), "☺");
    EXPECT_EQ(encode_utf8(U'\U0001F600', bytes), 4);
}

TEST(TerminalSetup, ProgramName) {
    struct Case {
        const char* first_argument;
        const char* name;
    };
    const Case cases[] = {
        {"./mybook", "mybook"},
        {"/usr/local/bin/guide", "guide"},
        {"tessel-reader", "tessel-reader"},
        {"", "tessel-reader"},
        {"/", "tessel-reader"},
    };
    for (const Case& c : cases) {
        char* argv[] = {const_cast<char*>(c.first_argument), nullptr};
        EXPECT_STREQ(program_name(1, argv), c.name) << c.first_argument;
    }
    // A program can be started with no arguments at all, and then argv must not be read.
    EXPECT_STREQ(program_name(0, nullptr), "tessel-reader");
}

// Standard input replaced by a file that is not a terminal, for one test.
class NotATerminalInput {
  public:
    // Keeps a second descriptor for the real input, since dup2 closes the one it replaces.
    NotATerminalInput() : saved_(dup(STDIN_FILENO)) {
        int null_device = open("/dev/null", O_RDONLY);
        dup2(null_device, STDIN_FILENO);
        close(null_device);
    }
    ~NotATerminalInput() {
        dup2(saved_, STDIN_FILENO);
        close(saved_);
    }

  private:
    int saved_;
};

TEST(TerminalSetup, RefusesWhatIsNotATerminal) {
    char program[] = "tessel-reader";
    char* argv[] = {program, nullptr};
    std::string why;
    {
        // Declared before the platform and so destroyed after it: the platform is gone by the time
        // the real input returns.
        NotATerminalInput not_a_terminal;
        TerminalPlatform terminal(1, argv);
        EXPECT_FALSE(terminal.check_terminal(why));
        // Called here although the check failed and nothing was started.
        terminal.finish();
    }
    EXPECT_EQ(why, "standard input and output must be a terminal");
}

} // namespace
} // namespace tessel
