// Books for Windows: the machine read from a PE header, and verify, info and extract of a book
// whose reader is a Windows program.

#include "book/program_machine.h"
#include "document/block_markers.h"
#include "document/document_block.h"
#include "tool_fixture.h"

#include <algorithm>

namespace tessel::tool_test {
namespace {

// The DOS header ("MZ", the PE header's offset at 3Ch), the PE signature, the file header's
// machine and the optional header's magic and subsystem: the parts the tool reads.
Bytes pe_header(uint16_t machine, uint16_t magic, uint16_t subsystem) {
    Bytes header(256, 0);
    header[0] = 'M';
    header[1] = 'Z';
    constexpr size_t pe = 0x80;
    header[0x3C] = pe;
    header[pe] = 'P';
    header[pe + 1] = 'E';
    const auto put = [&header](size_t at, uint16_t value) {
        header[at] = static_cast<uint8_t>(value & 0xFF);
        header[at + 1] = static_cast<uint8_t>(value >> 8);
    };
    put(pe + 4, machine);
    put(pe + 24, magic);
    put(pe + 24 + 68, subsystem);
    return header;
}

constexpr uint16_t x86_64 = 0x8664;
constexpr uint16_t magic_64 = 0x20B;
constexpr uint16_t console = 3;

TEST(ProgramMachine, ReadFromThePeHeader) {
    Bytes cut_short = pe_header(x86_64, magic_64, console);
    cut_short.resize(0x90);
    Bytes no_signature = pe_header(x86_64, magic_64, console);
    no_signature[0x81] = 'X';
    const struct {
        Bytes file;
        const char* target;
        const char* what;
    } cases[] = {
        {pe_header(x86_64, magic_64, console), "windows-x86_64", "Windows on x86-64"},
        {pe_header(x86_64, magic_64, 2), "",
         "a Windows program for x86-64 that is not a console program"},
        {pe_header(0x014C, 0x10B, console), "", "a Windows program for 32-bit x86"},
        {pe_header(0xAA64, magic_64, console), "", "a Windows program for machine 43620"},
        {cut_short, "", "a DOS program, or a Windows program cut short in its header"},
        {no_signature, "", "a DOS program, or a Windows program cut short in its header"},
    };
    for (const auto& c : cases) {
        const ProgramMachine machine = machine_of_program(c.file);
        EXPECT_EQ(machine.target, c.target) << c.what;
        EXPECT_EQ(machine.what, c.what);
    }
}

class WindowsBookTest : public ToolTest {
  protected:
    // The fake reader with a Windows program's headers in place of its ELF identification,
    // and a book of a short document bound into it.
    void SetUp() override {
        ToolTest::SetUp();
        Bytes reader = read_back(make_reader("elf-reader"));
        reader.erase(reader.begin(), reader.begin() + 20);
        const Bytes header = pe_header(x86_64, magic_64, console);
        reader.insert(reader.begin(), header.begin(), header.end());
        write("reader.exe", reader);
        write("doc", std::string("#Harbour\rHigh water 06:12\r"));
        ASSERT_EQ(run({"bind", "--raw", path("doc"), "-o", path("book.exe"), "--reader",
                       path("reader.exe")}),
                  0)
            << err_;
    }
    Bytes read_back(const std::string& file) const {
        return read(file.substr(file.rfind('/') + 1));
    }
};

struct WindowsVerifyCase {
    const char* what;
    void (*change)(Bytes& book);
    int status;
    const char* verdict; // a part of the verdict
};

size_t settings_of(const Bytes& book) {
    return static_cast<size_t>(std::search(book.begin(), book.end(),
                                           std::begin(settings_marker_bytes),
                                           std::end(settings_marker_bytes)) -
                               book.begin());
}

const WindowsVerifyCase windows_verify_cases[] = {
    {"the book as bound", [](Bytes&) {}, 0, "a Tessel reader for windows-x86_64, the same as "},
    {"a byte of code in the headers changed", [](Bytes& b) { b[0x40] ^= 1; }, 1,
     "the program code differs from every Tessel reader known here: the closest is "},
    {"the settings record moved one byte on",
     [](Bytes& b) {
         const size_t at = settings_of(b);
         std::rotate(b.begin() + static_cast<long>(at),
                     b.begin() + static_cast<long>(at + sizeof(SettingsRecord)),
                     b.begin() + static_cast<long>(at + sizeof(SettingsRecord) + 1));
     },
     1, "the program code differs"},
    {"not a PE program: its signature broken", [](Bytes& b) { b[0x80] = 'Q'; }, 1,
     "not a Tessel book: a DOS program, or a Windows program cut short in its header"},
};

TEST_F(WindowsBookTest, VerifyATableOfBooksAgainstTheirTemplate) {
    for (const WindowsVerifyCase& c : windows_verify_cases) {
        Bytes book = read("book.exe");
        c.change(book);
        write("changed.exe", book);
        EXPECT_EQ(run({"verify", path("changed.exe"), "--against", path("reader.exe")}), c.status)
            << c.what << ": " << out_ << err_;
        EXPECT_NE(out_.find(c.verdict), std::string::npos) << c.what << ": " << out_;
    }
}

TEST_F(WindowsBookTest, InfoNamesTheMachineAndExtractGivesTheDocumentBack) {
    ASSERT_EQ(run({"info", path("book.exe")}), 0) << err_;
    EXPECT_NE(out_.find("Machine:        windows-x86_64 (Windows on x86-64)\n"), std::string::npos)
        << out_;
    ASSERT_EQ(run({"extract", path("book.exe"), "--raw", "-o", path("back")}), 0) << err_;
    EXPECT_EQ(read("back"), read("doc"));
}

} // namespace
} // namespace tessel::tool_test
