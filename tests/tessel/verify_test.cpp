// `tessel verify` by a table of files against a template, the machine of a program file, and
// the command line of templates by target.

#include "book/fingerprint.h"
#include "book/program_machine.h"
#include "document/document_block.h"
#include "tool_fixture.h"

#include <algorithm>
#include <sys/stat.h>

namespace tessel::tool_test {
namespace {

// The block's six-byte marker starts two bytes in, at 37, the byte that the verdict on a file cut
// inside the block names. The value has to follow the number of bytes make_reader writes ahead of
// the block.
constexpr size_t block_at = 35; // where make_reader puts the block
// Three bytes of program code lie between block and record. The offsets in the table's verdicts
// hang on this sum: it comes to 50,049, so the code byte at settings_at - 2 is the 50,047 that the
// table expects.
constexpr size_t settings_at = block_at + sizeof(DocumentBlock) + 3;

// bound_book leaves its template behind as "reader" in the test's folder. The tests compare
// against that file or derive another template from it, so they call bound_book before they touch
// it.
class VerifyTest : public ToolTest {
  protected:
    // A book of a short document bound into the fake reader.
    Bytes bound_book() {
        const std::string reader = make_reader();
        write("doc", std::string("#Harbour\rHigh water 06:12\r"));
        // EXPECT and not ASSERT, because an ASSERT macro returns without a value and so cannot
        // stand in a function that returns Bytes.
        EXPECT_EQ(run({"bind", "--raw", path("doc"), "-o", path("book"), "--reader", reader}), 0)
            << err_;
        return read("book");
    }
};

// One way to alter a good book and what verify must say about it. The change gets the whole vector
// by reference, so it can lengthen or cut the file as well as alter bytes.
struct VerifyCase {
    const char* what;
    void (*change)(Bytes& book);
    int status;
    const char* verdict; // a part of the verdict
};

const VerifyCase verify_cases[] = {
    {"a freshly bound book", [](Bytes&) {}, 0, "a Tessel reader for x86_64, the same as "},
    {"a text byte changed", [](Bytes& b) { b[block_at + text_area_offset + 3] ^= 1; }, 0,
     "only the document and its settings differ"},
    {"a byte after the document changed",
     [](Bytes& b) { b[block_at + text_area_offset + 40000] = 'Q'; }, 0,
     "only the document and its settings differ"},
    {"the stored length changed", [](Bytes& b) { b[block_at] = 9; }, 0,
     "only the document and its settings differ"},
    {"the colour defaults changed", [](Bytes& b) { b[block_at + colour_defaults_offset] = 0x1F; },
     0, "only the document and its settings differ"},
    {"the settings record changed",
     [](Bytes& b) {
         b[settings_at + setting_bytes_offset] = 1;
         b[settings_at + address_line_offset + 2] = 'X';
     },
     0, "only the document and its settings differ"},
    {"a byte of program code changed", [](Bytes& b) { b[30] ^= 0x20; }, 1,
     "the program code differs from every Tessel reader known here: the closest is "},
    {"a byte of code after the block changed", [](Bytes& b) { b[settings_at - 2] = '!'; }, 1,
     "first different at offset 50,047, in 1 byte"},
    {"a byte added at the end", [](Bytes& b) { b.push_back(0); }, 1,
     "first different at offset 50,114"},
    {"truncated in the block", [](Bytes& b) { b.resize(block_at + 1000); }, 1,
     "not a Tessel book: the block marker at byte 37 has no room for a whole document block"},
    {"truncated after the block, before its settings", [](Bytes& b) { b.resize(settings_at + 20); },
     1, "first different at offset 50,069"},
    {"an ELF program without a block",
     [](Bytes& b) { b[block_at + image_marker_offset + 1] = 'Y'; }, 1,
     "not a Tessel book: found 0 block markers"},
    {"not an ELF program", [](Bytes& b) { b[1] = 'X'; }, 1,
     "not a Tessel book: not an ELF program"},
    {"a program for another machine", [](Bytes& b) { b[18] = 183; }, 1,
     "(an ELF program for aarch64, and no Tessel reader for aarch64 is known here)"},
};

TEST_F(VerifyTest, ATableOfFilesAgainstTheirTemplate) {
    const Bytes book = bound_book();
    for (const VerifyCase& c : verify_cases) {
        // Each case starts from a fresh copy; otherwise the changes would pile up and a later
        // verdict would report an earlier difference.
        Bytes changed = book;
        c.change(changed);
        write("changed", changed);
        EXPECT_EQ(run({"verify", path("changed"), "--against", path("reader")}), c.status)
            << c.what << ": " << out_ << err_;
        // The verdict is looked for in out_, not err_: a book that fails the comparison is still a
        // result, and only the status tells it from a match.
        EXPECT_NE(out_.find(c.verdict), std::string::npos) << c.what << ": " << out_ << err_;
        // rfind with position 0 can match only at the start, so this checks that the output begins
        // with the file's path.
        EXPECT_EQ(out_.rfind(path("changed") + ": ", 0), 0u) << c.what << ": " << out_;
    }
}

// A reader whose program holds a run of zero bytes after its settings record, as a real one
// holds its own state and the C library's: room for a part laid somewhere else.
constexpr size_t zeros_at = settings_at + sizeof(SettingsRecord) + 3;

const VerifyCase moved_part_cases[] = {
    {"the record moved into the zeros",
     [](Bytes& b) {
         std::copy_n(b.begin() + settings_at, sizeof(SettingsRecord), b.begin() + zeros_at);
         std::fill_n(b.begin() + settings_at, sizeof(SettingsRecord), 0);
     },
     1, "first different at offset 50,049"},
    {"a second copy of the record in the zeros",
     [](Bytes& b) {
         std::copy_n(b.begin() + settings_at, sizeof(SettingsRecord), b.begin() + zeros_at);
     },
     1, "first different at offset 50,114"},
    {"a copy of the record's marker alone in the zeros",
     [](Bytes& b) { std::copy_n(b.begin() + settings_at, 8, b.begin() + zeros_at); }, 1,
     "first different at offset 50,114"},
    {"the block moved three bytes on",
     [](Bytes& b) {
         std::copy_backward(b.begin() + block_at, b.begin() + block_at + sizeof(DocumentBlock),
                            b.begin() + block_at + sizeof(DocumentBlock) + 3);
         std::fill_n(b.begin() + block_at, 3, 0);
     },
     1, "the program code differs from every Tessel reader known here"},
    {"the record blanked in its place, the zeros kept",
     [](Bytes& b) { std::fill_n(b.begin() + settings_at, sizeof(SettingsRecord), 0); }, 1,
     "first different at offset 50,049"},
};

TEST_F(VerifyTest, ABlockOrRecordCountsOnlyAtTheTemplatesPlaces) {
    make_reader();
    Bytes reader = read("reader");
    reader.insert(reader.end(), 96, 0);
    write("reader", reader);
    write("doc", std::string("#Harbour\rHigh water 06:12\r"));
    ASSERT_EQ(run({"bind", "--raw", path("doc"), "-o", path("book"), "--reader", path("reader")}),
              0)
        << err_;
    const Bytes book = read("book");
    ASSERT_EQ(run({"verify", path("book"), "--against", path("reader")}), 0) << out_;
    for (const VerifyCase& c : moved_part_cases) {
        Bytes changed = book;
        c.change(changed);
        write("changed", changed);
        EXPECT_EQ(run({"verify", path("changed"), "--against", path("reader")}), c.status)
            << c.what << ": " << out_ << err_;
        EXPECT_NE(out_.find(c.verdict), std::string::npos) << c.what << ": " << out_ << err_;
    }
}

TEST_F(VerifyTest, NoBookIsSetUidSetGidOrStickyAndVerifySaysWhenOneIs) {
    const struct {
        unsigned mode;
        std::vector<std::string> faults;
    } cases[] = {
        {04755, {"is set-uid: "}},
        {02755, {"is set-gid: "}},
        {01755, {"is sticky: "}},
        {07755, {"is set-uid: ", "is set-gid: ", "is sticky: "}},
        {0755, {}},
    };
    const std::string reader = make_reader();
    write("doc", std::string("#Harbour\rHigh water 06:12\r"));
    write("source.tsl", std::string("@title Harbour\nHigh water 06:12\n"));
    for (const auto& c : cases) {
        ::chmod(reader.c_str(), c.mode);
        for (const std::vector<std::string>& bind :
             {std::vector<std::string>{"bind", "--raw", path("doc")},
              std::vector<std::string>{"bind", path("source.tsl")}}) {
            std::vector<std::string> arguments = bind;
            arguments.insert(arguments.end(), {"-o", path("book"), "--reader", reader});
            ASSERT_EQ(run(arguments), 0) << err_;
            struct stat status {};
            ASSERT_EQ(::stat(path("book").c_str(), &status), 0);
            EXPECT_EQ(status.st_mode & 07777, 0755u) << std::oct << c.mode << " " << bind[1];
        }
        ::chmod(path("book").c_str(), c.mode);
        EXPECT_EQ(run({"verify", path("book"), "--against", reader}), c.faults.empty() ? 0 : 1)
            << std::oct << c.mode << ": " << out_;
        EXPECT_NE(out_.find("only the document and its settings differ"), std::string::npos);
        const std::string verify_out = out_;
        EXPECT_EQ(run({"info", path("book")}), 0) << err_;
        for (const std::string& fault : c.faults) {
            EXPECT_NE(verify_out.find("\n" + path("book") + " " + fault), std::string::npos)
                << std::oct << c.mode << ": " << verify_out;
            EXPECT_NE(out_.find("Permissions:    " + path("book") + " " + fault), std::string::npos)
                << std::oct << c.mode << ": " << out_;
        }
        if (c.faults.empty()) {
            EXPECT_EQ(verify_out.find(" is s"), std::string::npos) << verify_out;
            EXPECT_EQ(out_.find("Permissions:"), std::string::npos) << out_;
        }
    }
}

TEST_F(VerifyTest, TheClosestTemplateIsNamedWithTheFirstDifference) {
    Bytes book = bound_book();
    // The count in the verdict is of differing bytes, not of the span between them: offsets 20 and
    // 25 give "2 bytes", not 6.
    book[20] = 'K'; // a byte of code
    book[25] = 'K';
    write("changed", book);
    EXPECT_EQ(run({"verify", path("changed"), "--against", path("reader")}), 1);
    EXPECT_NE(out_.find("the closest is " + path("reader") +
                        " (x86_64), first different at offset 20, in 2 bytes"),
              std::string::npos)
        << out_;
}

TEST_F(VerifyTest, ABookForAnotherMachineIsGenuineAgainstThatMachinesTemplate) {
    make_reader();
    Bytes reader = read("reader");
    // Byte 18 is the low byte of the ELF machine number. The rest of the fake reader stays as it
    // was, so the machine alone sets this template apart from the x86-64 one.
    reader[18] = 183; // aarch64
    write("aarch64-reader", reader);
    write("doc", std::string("Sails\r"));
    ASSERT_EQ(
        run({"bind", "--raw", path("doc"), "-o", path("book"), "--reader", path("aarch64-reader")}),
        0)
        << err_;
    EXPECT_EQ(run({"verify", path("book"), "--against", path("aarch64-reader")}), 0) << out_;
    EXPECT_NE(out_.find("a Tessel reader for aarch64, the same as"), std::string::npos) << out_;
    // Against the x86-64 template it is a program for a machine with no template here.
    EXPECT_EQ(run({"verify", path("book"), "--against", make_reader("x86")}), 1) << out_;
}

TEST_F(VerifyTest, AgainstAnotherTemplateTheCodeDiffers) {
    const Bytes book = bound_book();
    Bytes other = read("reader");
    // Offset 22 lies before the block, in bytes that are compared. The document bound into the
    // book differs from this template as well, but it is blanked and must not be reported.
    other[22] = 'Z'; // another build's code
    write("other-reader", other);
    EXPECT_EQ(run({"verify", path("book"), "--against", path("other-reader")}), 1) << out_;
    EXPECT_NE(out_.find("first different at offset 22"), std::string::npos) << out_;
}

TEST_F(VerifyTest, AReaderThatIsNoReaderIsRefused) {
    // The book is a good one, so the failure can only come from the template.
    bound_book();
    write("plain", std::string("plain text"));
    EXPECT_EQ(run({"verify", path("book"), "--against", path("plain")}), 1);
    EXPECT_NE(err_.find(path("plain") + ": not a reader to compare with: found 0 block markers"),
              std::string::npos)
        << err_;
    // No verdict may be printed when there is nothing valid to compare with; the message goes to
    // err_ alone.
    EXPECT_EQ(out_, "");
}

TEST_F(VerifyTest, TheFingerprintBlanksTheDocumentAndSettingsOnly) {
    const Bytes book = bound_book();
    std::string error;
    const auto image = locate_reader_parts({book, 0755}, true, error);
    ASSERT_TRUE(image) << error;
    const Bytes code = program_code_bytes(*image);
    ASSERT_EQ(code.size(), book.size());
    for (size_t i = 0; i < book.size(); ++i) {
        const bool in_block = i >= block_at && i < block_at + sizeof(DocumentBlock);
        const bool marker = i >= block_at + 2 && i < block_at + 8;
        const bool in_record =
            i >= settings_at + setting_bytes_offset && i < settings_at + sizeof(SettingsRecord);
        const bool blanked = (in_block && !marker) || in_record;
        ASSERT_EQ(code[i], blanked ? 0 : book[i]) << "byte " << i;
    }
    EXPECT_EQ(sha256_hex(bytes_of("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST_F(VerifyTest, TheFingerprintFileRoundTrips) {
    const FingerprintRecord record{std::string(64, 'a'), "armhf", "1.0.0", {4096, 123456789012}};
    const std::string text = fingerprint_file_text(record);
    EXPECT_EQ(text, "sha256 " + record.sha256 +
                        "\ntarget armhf\nversion 1.0.0\nblock 4096\nsettings 123456789012\n");
    const auto back = read_fingerprint_text(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sha256, record.sha256);
    EXPECT_EQ(back->target, "armhf");
    EXPECT_EQ(back->version, "1.0.0");
    EXPECT_EQ(back->places.block_offset, 4096u);
    EXPECT_EQ(back->places.settings_offset, 123456789012u);
    const auto without_record =
        read_fingerprint_text(fingerprint_file_text({record.sha256, "x86_64", "5", {40, {}}}));
    ASSERT_TRUE(without_record);
    EXPECT_EQ(without_record->places.block_offset, 40u);
    EXPECT_FALSE(without_record->places.settings_offset);
    const std::string sha = "sha256 " + record.sha256 + "\n";
    for (const std::string& bad : {"sha256 " + std::string(63, 'a') + "\nblock 1\n",
                                   "sha256 " + std::string(64, 'A') + "\nblock 1\n", sha,
                                   sha + "block\n", sha + "block -1\n", sha + "block 1x\n",
                                   sha + "block 1\nsettings \n", sha + "block 1234567890123\n"}) {
        EXPECT_FALSE(read_fingerprint_text(bad)) << bad;
    }
}

// An ELF header of CLASS (1: 32-bit, 2: 64-bit), byte order DATA and MACHINE, with FLAGS.
Bytes elf_header(uint8_t elf_class, uint8_t data, uint16_t machine, uint32_t flags = 0) {
    Bytes header(64, 0);
    header[0] = 0x7F;
    header[1] = 'E';
    header[2] = 'L';
    header[3] = 'F';
    header[4] = elf_class;
    header[5] = data;
    // The machine number is stored low byte first whatever DATA says: 183 becomes B7h 00h. The
    // big-endian case therefore differs from the x86-64 one in byte 5 alone.
    header[18] = static_cast<uint8_t>(machine & 0xFF);
    header[19] = static_cast<uint8_t>(machine >> 8);
    for (int i = 0; i < 4; ++i) {
        // Offset 36 is where a 32-bit header keeps its flags; 0x05000400 is stored as 00 04 00 05.
        // A 64-bit header has them elsewhere, so the 64-bit cases leave FLAGS at 0.
        header[36 + static_cast<size_t>(i)] = static_cast<uint8_t>(flags >> (8 * i));
    }
    return header;
}

// A 32-bit x86 program with the multiboot header's three words at AT, the checksum off by
// CHECKSUM_ERROR.
Bytes multiboot_program(size_t at, uint32_t checksum_error = 0) {
    Bytes file = elf_header(1, 1, 3);
    file.resize(std::max<size_t>(file.size(), at + 12) + 64, 0);
    const uint32_t magic = 0x1BADB002;
    const uint32_t flags = 0x00010003;
    const uint32_t words[3] = {magic, flags, -(magic + flags) + checksum_error};
    for (size_t word = 0; word < 3; ++word) {
        for (size_t i = 0; i < 4; ++i) {
            file[at + 4 * word + i] = static_cast<uint8_t>(words[word] >> (8 * i));
        }
    }
    return file;
}

TEST(ProgramMachine, ReadFromTheElfHeader) {
    const char* pc = "a PC with no operating system, 32-bit x86 multiboot";
    const char* not_multiboot =
        "an ELF program for 32-bit x86 that a multiboot loader cannot start";
    Bytes cut_short = elf_header(2, 1, 62);
    cut_short.resize(60);
    const struct {
        Bytes file;
        const char* target;
        const char* what;
    } cases[] = {
        {elf_header(2, 1, 62), "x86_64", "x86-64"},
        {elf_header(2, 1, 183), "aarch64", "64-bit ARM"},
        {elf_header(1, 1, 40, 0x05000400), "armhf", "32-bit ARM, hard float"},
        {elf_header(1, 1, 40, 0x05000200), "", "an ELF program for 32-bit ARM with soft float"},
        {elf_header(2, 1, 243), "riscv64", "64-bit RISC-V"},
        {elf_header(1, 1, 243), "", "an ELF program for machine 243 (32-bit)"},
        {elf_header(1, 1, 3), "", not_multiboot},
        {multiboot_program(4096), "pc", pc},
        {multiboot_program(64), "pc", pc},
        {multiboot_program(8192 - 12), "pc", pc},
        {multiboot_program(8192), "", not_multiboot},
        {multiboot_program(4098), "", not_multiboot},
        {multiboot_program(4096, 1), "", not_multiboot},
        {elf_header(2, 2, 62), "", "an ELF program that is not little-endian 32- or 64-bit"},
        {cut_short, "", "an ELF program cut short in its header"},
        {bytes_of("#!/bin/sh\necho this is no book, but it is long enough for a header\n"), "",
         "not an ELF program"},
    };
    for (const auto& c : cases) {
        const ProgramMachine machine = machine_of_program(c.file);
        EXPECT_EQ(machine.target, c.target) << c.what;
        EXPECT_EQ(machine.what, c.what);
    }
}

// Uses the fixture unchanged; the separate name only groups the command-line tests in the results.
class TargetArgumentsTest : public ToolTest {};

TEST_F(TargetArgumentsTest, UsageErrors) {
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"bind", "s.tsl", "-o", "b", "--target", "aarch64", "--reader", "r"},
         "--target and --all-targets exclude --reader"},
        {{"bind", "s.tsl", "-o", "d", "--all-targets", "--reader", "r"},
         "--target and --all-targets exclude --reader"},
        {{"bind", "s.tsl", "-o", "d", "--all-targets", "--target", "armhf"},
         "--target and --all-targets exclude each other"},
        {{"bind", "s.tsl", "-o", "b", "--target", "mips"},
         "unknown target 'mips' (the targets: x86_64, aarch64, armhf, riscv64, pc, "
         "windows-x86_64)"},
        {{"info", "b", "--target", "armhf"}, "--target and --all-targets apply to bind only"},
        {{"bind", "s.tsl", "-o", "b", "--against", "r"}, "--against applies to verify only"},
        {{"verify", "b", "-o", "x"}, "verify writes no file: -o does not apply"},
        {{"verify"}, "verify needs a file"},
        {{"targets", "x86_64"}, "'targets' takes no arguments"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.arguments), 2) << c.message;
        EXPECT_EQ(err_, "tessel: " + std::string(c.message) + " (try 'tessel --help')\n");
    }
}

} // namespace
} // namespace tessel::tool_test
