// Books of several volumes through the tool: a book of one volume is byte for byte what it
// always was, @volume and links across volumes, bind --raw with several documents, extract
// and info of every volume, and hostile volume tables refused.

#include "book/fingerprint.h"
#include "book/pe_volume_section.h"
#include "book/volume_segment.h"
#include "common/code_pages.h"
#include "document/block_markers.h"
#include "document/document_block.h"
#include "document/volume_area.h"
#include "tool_fixture.h"

#include <algorithm>

namespace tessel::tool_test {
namespace {

const std::string template_path = TESSEL_BINARY_DIR "/template/tessel-reader-template";

size_t offset_of(const Bytes& file, const uint8_t* marker, size_t size) {
    const auto at = std::search(file.begin(), file.end(), marker, marker + size);
    return static_cast<size_t>(at - file.begin());
}
size_t block_offset(const Bytes& file) {
    return offset_of(file, image_marker_bytes, sizeof image_marker_bytes) - image_marker_offset;
}
// The reader keeps its volumes in its zero-initialised data, found through their header.
size_t header_offset(const Bytes& file) {
    return offset_of(file, volume_header_marker_bytes, sizeof volume_header_marker_bytes);
}
Bytes slice(const Bytes& file, size_t at, size_t size) {
    return Bytes(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at + size));
}

class VolumesTest : public ToolTest {};

// The block and the settings record as the tool wrote them before books had volumes, by their
// SHA-256; the volume area stays the template's.
TEST_F(VolumesTest, ABookOfOneVolumeIsWhatItAlwaysWas) {
    struct Case {
        const char* source;
        const char* block_sha256;
        const char* settings_sha256;
    };
    const Case cases[] = {
        {"@title Golden\n@print file\n@colours 11\n@address Somewhere 1\n{b Contents}\n"
         "  {link 1 a}  Alpha\n  {link 2 b}  Beta\n{anchor a}{u Alpha} and {i more}\tafter a "
         "tab\n{anchor b}Beta, the end\n",
         "aa019f0b9a52d72f2fc203c642069f67650f3c52bd56f6e824895d74750e2efc",
         "a365c8cf350ee9a52546287152faff26334fe0235dde1e846207b9446d6b6d08"},
        {"Just text\nwithout a title, {b bold}\n",
         "4bb31ef952ec9a89123f2754a08ffd4d702168827f891a796b5a0b7a403d4cd3",
         "ecdda962881f1fb6621e5163a2d2ad1da360ec36294387c1e1d948b369dd1f05"},
    };
    std::string reason;
    const auto contents = read_whole_file(template_path, reason, book_read_limit);
    ASSERT_TRUE(contents) << template_path << ": " << reason;
    const Bytes& reader = contents->bytes;
    for (const Case& c : cases) {
        write("one.tsl", std::string(c.source));
        ASSERT_EQ(
            run({"bind", "-q", path("one.tsl"), "-o", path("book"), "--reader", template_path}), 0)
            << err_;
        const Bytes book = read("book");
        ASSERT_EQ(book.size(), reader.size());
        const size_t settings =
            offset_of(book, settings_marker_bytes, sizeof settings_marker_bytes);
        // Every byte outside the block and the record is the template's.
        Bytes rest = book;
        Bytes template_rest = reader;
        for (const auto& [at, size] : {std::pair{block_offset(book), sizeof(DocumentBlock)},
                                       std::pair{settings, sizeof(SettingsRecord)}}) {
            std::fill_n(rest.begin() + static_cast<long>(at), size, 0);
            std::fill_n(template_rest.begin() + static_cast<long>(at), size, 0);
        }
        EXPECT_TRUE(rest == template_rest) << c.source;
        EXPECT_EQ(sha256_hex(slice(book, block_offset(book), sizeof(DocumentBlock))),
                  c.block_sha256)
            << c.source;
        EXPECT_EQ(sha256_hex(slice(book, settings, sizeof(SettingsRecord))), c.settings_sha256)
            << c.source;
    }
}

const char three_volumes[] = "@title Three\n"
                             "{link 1 two}  to two\n"
                             "{link 2 three}  to three\n"
                             "@volume Second\n"
                             "{anchor two}Two, {link 3 back} back.\n"
                             "@volume\n"
                             "Three, line one\n"
                             "{anchor three}line two\n"
                             "{anchor back}line three\n";

TEST_F(VolumesTest, VolumesAndTheirLinksBindExtractAndBindAgain) {
    write("three.tsl", std::string(three_volumes));
    ASSERT_EQ(run({"bind", path("three.tsl"), "-o", path("book"), "--reader", template_path}), 0)
        << err_;
    EXPECT_NE(out_.find("3 volumes"), std::string::npos) << out_;
    // Links into another volume carry volume * 10,000 + line; within a volume, the line.
    const std::vector<std::pair<std::string, Bytes>> volumes = {
        {"1", bytes_of("#Three\r1\x0f"
                       "20001  to two\r2\x0f"
                       "30002  to three\r")},
        {"2", bytes_of("#Second\rTwo, 3\x0f"
                       "30003 back.\r")},
        {"3", bytes_of("Three, line one\rline two\rline three\r")},
    };
    for (const auto& [number, expected] : volumes) {
        ASSERT_EQ(run({"extract", "--raw", "--volume", number, path("book")}), 0) << err_;
        EXPECT_EQ(bytes_of(out_), expected) << "volume " << number;
    }
    ASSERT_EQ(run({"extract", path("book"), "-o", path("back.tsl")}), 0) << err_;
    const Bytes back = read("back.tsl");
    const std::string source(back.begin(), back.end());
    EXPECT_NE(source.find("\n@volume Second\n"), std::string::npos) << source;
    EXPECT_NE(source.find("\n@volume\n"), std::string::npos) << source;
    ASSERT_EQ(run({"bind", "-q", path("back.tsl"), "-o", path("again"), "--reader", template_path}),
              0)
        << err_;
    EXPECT_EQ(read("again"), read("book"));

    // bind --raw with the three documents makes the same volumes.
    write("v1", volumes[0].second);
    write("v2", volumes[1].second);
    write("v3", volumes[2].second);
    ASSERT_EQ(run({"bind", "--raw", path("v1"), path("v2"), path("v3"), "-o", path("raw"),
                   "--reader", template_path}),
              0)
        << err_;
    const Bytes raw = read("raw");
    const Bytes book = read("book");
    const size_t header = header_offset(book);
    ASSERT_EQ(header_offset(raw), header);
    EXPECT_EQ(slice(raw, header, raw.size() - header), slice(book, header, book.size() - header));

    ASSERT_EQ(run({"info", path("book")}), 0) << err_;
    EXPECT_NE(out_.find("Volumes:        3 of 64"), std::string::npos) << out_;
    EXPECT_NE(out_.find("Vol 2  Second: 27 bytes, 1 lines, 1 picks"), std::string::npos) << out_;
    EXPECT_NE(out_.find("Alt-2  volume 3, line 2"), std::string::npos) << out_;
}

// Every volume is in the book's one code page: its letters are bytes of 866 in every volume,
// and the source that extract writes names the page once and binds to the same book.
TEST_F(VolumesTest, VolumesShareTheBooksCodePage) {
    write("ru.tsl", std::string("@codepage 866\n@title Книга\nОдин\n@volume Том два\nДва\n"));
    ASSERT_EQ(run({"bind", path("ru.tsl"), "-o", path("book"), "--reader", template_path}), 0)
        << err_;
    EXPECT_NE(out_.find("2 volumes, code page 866"), std::string::npos) << out_;
    ASSERT_EQ(run({"extract", "--raw", "--volume", "2", path("book")}), 0) << err_;
    EXPECT_EQ(bytes_of(out_), bytes_of("#\x92\xAE\xAC \xA4\xA2\xA0\r\x84\xA2\xA0\r"));
    ASSERT_EQ(run({"extract", path("book"), "-o", path("back.tsl")}), 0) << err_;
    const Bytes back = read("back.tsl");
    const std::string source(back.begin(), back.end());
    EXPECT_EQ(source.rfind("@codepage 866\n", 0), 0u) << source;
    EXPECT_NE(source.find("\n@volume Том два\nДва\n"), std::string::npos) << source;
    ASSERT_EQ(run({"bind", "-q", path("back.tsl"), "-o", path("again"), "--reader", template_path}),
              0)
        << err_;
    EXPECT_EQ(read("again"), read("book"));
    ASSERT_EQ(run({"info", path("book")}), 0) << err_;
    EXPECT_NE(out_.find("Vol 2  Том два: 13 bytes"), std::string::npos) << out_;
}

TEST_F(VolumesTest, FaultsStandAtTheirVolumesLines) {
    struct Case {
        std::string source;
        std::string message;
    };
    const Case cases[] = {
        {"one\n@volume\n{link 1 #3}  past the end\n",
         "three.tsl:3:9: a link to line 3, but volume 2 has 1 lines"},
        {"one\n@volume\n@volume\nthree\n",
         "three.tsl:2:1: this volume is empty; a volume needs at least one character"},
        {"one\n@volume\n" + std::string(6999, '\n'),
         "three.tsl:7001:1: document line 6,999 starts here"},
    };
    for (const Case& c : cases) {
        write("three.tsl", c.source);
        EXPECT_EQ(run({"check", path("three.tsl")}), 1);
        EXPECT_NE(err_.find(c.message), std::string::npos) << err_;
    }
    std::string many = "one\n";
    for (int k = 2; k <= 65; ++k) {
        many += "@volume\nv\n";
    }
    write("three.tsl", many);
    EXPECT_EQ(run({"check", path("three.tsl")}), 1);
    EXPECT_NE(err_.find("three.tsl:128:1: volume 65 starts here; a book holds at most 64 volumes"),
              std::string::npos)
        << err_;
}

// A Markdown text of three chapters of 20,000 bytes each: volume 1 holds two, and the third
// starts volume 2 at its heading; the contents page's links lead into both volumes.
TEST_F(VolumesTest, MarkdownTooLargeForOneVolumeIsSplitAtAChapter) {
    std::string markdown = "# Big\n\n";
    for (const char* chapter : {"One", "Two", "Three"}) {
        markdown += std::string("## ") + chapter + "\n\n";
        for (int paragraph = 0; paragraph < 50; ++paragraph) {
            for (int word = 0; word < 80; ++word) {
                markdown += "word ";
            }
            markdown += "\n\n";
        }
    }
    write("big.md", markdown);
    ASSERT_EQ(run({"import", path("big.md"), "-o", path("big.tsl")}), 0) << err_;
    const Bytes imported = read("big.tsl");
    const std::string source(imported.begin(), imported.end());
    EXPECT_NE(source.find("@volume Three\n{anchor three}╔"), std::string::npos)
        << source.substr(0, 400);
    ASSERT_EQ(run({"bind", "-q", path("big.md"), "-o", path("book"), "--reader", template_path}), 0)
        << err_;
    ASSERT_EQ(run({"info", path("book")}), 0) << err_;
    EXPECT_NE(out_.find("Volumes:        2 of 64"), std::string::npos) << out_;
    EXPECT_NE(out_.find("Alt-3  volume 2, line 1"), std::string::npos) << out_;
}

// A text of a dozen volumes, far beyond what one parse of the text may hold: each chapter
// begins a volume, the menu picks and the contents page lead into them, and a link reference
// defined at the text's end serves its beginning.
TEST_F(VolumesTest, MarkdownOfADozenVolumesBindsWithItsContentsLeadingIntoThem) {
    std::string markdown = "# Long\n\nSee [the last chapter][last] first.\n\n";
    for (int chapter = 1; chapter <= 12; ++chapter) {
        markdown += "## Chapter " + std::to_string(chapter) + "\n\n";
        for (int paragraph = 0; paragraph < 100; ++paragraph) {
            for (int word = 0; word < 80; ++word) {
                markdown += word == 0 ? "word" : " word";
            }
            markdown += "\n\n";
        }
    }
    markdown += "[last]: #chapter-12\n";
    write("long.md", markdown);
    ASSERT_EQ(run({"import", path("long.md"), "-o", path("long.tsl")}), 0) << err_;
    const Bytes imported = read("long.tsl");
    const std::string source(imported.begin(), imported.end());
    EXPECT_NE(source.find(" chapter-12}] first."), std::string::npos) << source.substr(0, 800);
    EXPECT_NE(source.find("@volume Chapter 12\n{anchor chapter-12}"), std::string::npos);
    ASSERT_EQ(run({"bind", "-q", path("long.md"), "-o", path("book"), "--reader", template_path}),
              0)
        << err_;
    ASSERT_EQ(run({"info", path("book")}), 0) << err_;
    EXPECT_NE(out_.find("Volumes:        12 of 64"), std::string::npos) << out_;
    for (int volume = 2; volume <= 9; ++volume) {
        const std::string pick =
            "Alt-" + std::to_string(volume) + "  volume " + std::to_string(volume) + ", line 1";
        EXPECT_NE(out_.find(pick), std::string::npos) << pick << "\n" << out_;
    }
    EXPECT_NE(out_.find("Vol 12 Chapter 12:"), std::string::npos) << out_;
}

// A book whose volume area was written by hand: info, extract and verify refuse it.
TEST_F(VolumesTest, HostileVolumeTablesAreRefused) {
    write("three.tsl", std::string(three_volumes));
    ASSERT_EQ(run({"bind", "-q", path("three.tsl"), "-o", path("book"), "--reader", template_path}),
              0)
        << err_;
    const Bytes good = read("book");
    const size_t header = header_offset(good);
    const uint8_t second[] = "#Second";
    const size_t first = offset_of(good, second, sizeof second - 1) - 2;
    std::string error;
    const auto segment = volume_segment_of(good, header, error);
    ASSERT_TRUE(segment) << error;
    // The template is a 64-bit ELF program: its segment's file size at 32 in its entry.
    const size_t segment_entry = segment->entry;
    // The zero-initialised data section that moves with the segment's end: its type at 4 and
    // its file offset at 24 in its entry.
    const auto number = [&](size_t at, size_t size) {
        uint64_t value = 0;
        for (size_t i = size; i-- > 0;) {
            value = value << 8 | good[at + i];
        }
        return value;
    };
    size_t zero_data = 0;
    for (uint64_t k = 0; k < number(0x3C, 2); ++k) {
        const size_t entry = static_cast<size_t>(number(0x28, 8) + k * 64);
        if (number(entry + 4, 4) == 8 &&
            number(entry + 24, 8) >= segment->file_offset + segment->file_size) {
            zero_data = entry;
            break;
        }
    }
    ASSERT_NE(zero_data, 0U);
    // The stack's program header, which names no bytes of the file: its offset at 8 and its
    // file size at 32 in its entry.
    size_t stack_entry = 0;
    for (uint64_t k = 0; k < number(0x38, 2); ++k) {
        const size_t entry = static_cast<size_t>(number(0x20, 8) + k * 56);
        if (number(entry, 4) == 0x6474E551) {
            stack_entry = entry;
        }
    }
    ASSERT_NE(stack_entry, 0U);
    // Bound again with a larger book, the segment grows further than it was taken back.
    std::string more = three_volumes;
    more += "@volume\n";
    for (int line = 0; line < 40; ++line) {
        more += "A line of the fourth volume, long enough to grow the segment.\n";
    }
    write("more.tsl", more);
    struct Case {
        const char* what;
        std::vector<std::pair<size_t, uint8_t>> bytes;
        const char* message;
        bool bound_again = false;
    };
    const Case cases[] = {
        {"a count past the limit",
         {{header + more_volumes_offset, 64}},
         "the volume table names more than 64 volumes (it names 65)"},
        {"a stored length of 1",
         {{first, 1}, {first + 1, 0}},
         "volume 2: the document block holds no document"},
        {"a stored length above 50,000",
         {{first, 0x51}, {first + 1, 0xC3}},
         "volume 2: the stored length of the document block is above 50,000"},
        {"a count that runs into the zeros",
         {{header + more_volumes_offset, 3}},
         "volume 4: the document block holds no document"},
        {"a link into volume 5",
         {{first + 2 + 15, '5'}},
         "volume 2: a link of the volume leads into a volume the book does not have"},
        {"volume bytes far past the writable segment",
         {{header + bytes_from_here_offset + 3, 0x40}},
         "its volume header points outside every writable segment of the program"},
        {"volume bytes before the writable segment",
         {{header + bytes_from_here_offset + 3, 0xC0}},
         "its volume header points outside every writable segment of the program"},
        {"a segment as linked larger than the segment",
         {{header + linked_segment_size_offset + 3, 0x40}},
         "its volume header records a segment larger than the segment"},
        {"a writable segment that claims more of the file than there is",
         {{segment_entry + 32 + 5, 0x01}},
         "its volume header lies in no segment the program loads"},
        {"program headers outside the file",
         {{0x20 + 4, 0x01}},
         "its program or section header table lies outside the file"},
        {"volume bytes over the volume header",
         {{header + bytes_from_here_offset, static_cast<uint8_t>(-bytes_from_here_offset)},
          {header + bytes_from_here_offset + 1, 0xFF},
          {header + bytes_from_here_offset + 2, 0xFF},
          {header + bytes_from_here_offset + 3, 0xFF}},
         "its volume bytes lie over the program's headers"},
        {"a section header table over the volume header",
         {{0x28, static_cast<uint8_t>(header)},
          {0x29, static_cast<uint8_t>(header >> 8)},
          {0x2A, static_cast<uint8_t>(header >> 16)},
          {0x2B, static_cast<uint8_t>(header >> 24)},
          {0x2C, 0},
          {0x2D, 0},
          {0x2E, 0},
          {0x2F, 0}},
         "its volume header lies over the program's headers"},
        {"volume bytes far past the bytes the file holds of the segment",
         {{segment_entry + 40 + 3, 0x10}, {header + bytes_from_here_offset + 3, 0x02}},
         "its volume bytes lie too far past the bytes the file holds of its segment",
         true},
        {"a part whose end a growth would wrap round",
         {{stack_entry + 8, 0xF0},
          {stack_entry + 8 + 1, 0xFF},
          {stack_entry + 8 + 2, 0xFF},
          {stack_entry + 8 + 3, 0xFF},
          {stack_entry + 8 + 4, 0xFF},
          {stack_entry + 8 + 5, 0xFF},
          {stack_entry + 8 + 6, 0xFF},
          {stack_entry + 32 + 7, 0xFF}},
         "a part of the program file has an offset too large to move",
         true},
        {"zero-initialised data at an offset that a growth would wrap round",
         {{zero_data + 24 + 1, 0xFF},
          {zero_data + 24 + 2, 0xFF},
          {zero_data + 24 + 3, 0xFF},
          {zero_data + 24 + 4, 0xFF},
          {zero_data + 24 + 5, 0xFF},
          {zero_data + 24 + 6, 0xFF},
          {zero_data + 24 + 7, 0xFF}},
         "a part of the program file has an offset too large to move",
         true},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        for (const auto& [at, value] : c.bytes) {
            bad[at] = value;
        }
        write("bad", bad);
        const std::vector<std::vector<std::string>> read_commands = {
            {"info", path("bad")},
            {"extract", path("bad")},
            {"verify", path("bad"), "--against", template_path},
        };
        const std::vector<std::vector<std::string>> bind_command = {
            {"bind", "-q", path("more.tsl"), "-o", path("again"), "--reader", path("bad")},
        };
        const auto& commands = c.bound_again ? bind_command : read_commands;
        for (const auto& command : commands) {
            EXPECT_EQ(run(command), 1) << c.what << ", " << command[0];
            EXPECT_NE((err_ + out_).find(c.message), std::string::npos)
                << c.what << ": " << err_ << out_;
        }
    }
}

} // namespace
} // namespace tessel::tool_test

namespace tessel::tool_test {
namespace {

// A small Windows program laid out as a linker lays one out: its headers (file alignment 200h),
// a data section holding the volume header, the zero-initialised volume section with no raw
// data, an import-like section after it holding the debugging directory and the data that the
// directory names, and a symbol table after all of them.
struct PeFixture {
    Bytes file;
    static constexpr size_t coff = 0x84, optional = 0x98, sections = 0x188;
    static constexpr size_t data = sections, volumes = sections + 40, imports = sections + 80;
    static constexpr size_t header = 0x210;      // the volume header, in the data section
    static constexpr size_t debug_entry = 0x400; // the debugging directory, in the imports
    uint32_t at(size_t offset) const {
        return static_cast<uint32_t>(file[offset] | file[offset + 1] << 8 | file[offset + 2] << 16 |
                                     file[offset + 3] << 24);
    }
    void put(size_t offset, uint32_t value) {
        for (size_t i = 0; i < 4; ++i) {
            file[offset + i] = static_cast<uint8_t>(value >> (8 * i));
        }
    }
    PeFixture() : file(0x620, 0) {
        file[0] = 'M';
        file[1] = 'Z';
        put(0x3C, 0x80);
        put(0x80, 0x00004550);
        put(coff, 0x8664 | 3 << 16);           // the machine, three sections
        put(coff + 8, 0x600);                  // the symbol table
        put(coff + 12, 1);                     // of one symbol
        put(coff + 16, 0xF0);                  // the optional header's size
        put(optional, 0x20B);                  // PE32+
        put(optional + 8, 0x400);              // the size of initialised data
        put(optional + 32, 0x1000);            // the section alignment
        put(optional + 36, 0x200);             // the file alignment
        put(optional + 56, 0x306000);          // the image's size
        put(optional + 60, 0x200);             // the headers' size
        put(optional + 108, 16);               // data directories
        put(optional + 112 + 6 * 8, 0x305000); // the debugging directory
        put(optional + 112 + 6 * 8 + 4, 28);
        const auto section = [this](size_t entry, const char* name, uint32_t size, uint32_t address,
                                    uint32_t raw_size, uint32_t raw_at, uint32_t flags) {
            std::copy(name, name + std::char_traits<char>::length(name), file.begin() + entry);
            put(entry + 8, size);
            put(entry + 12, address);
            put(entry + 16, raw_size);
            put(entry + 20, raw_at);
            put(entry + 36, flags);
        };
        section(data, ".data", 0x100, 0x1000, 0x200, 0x200, 0xC0000040);
        section(volumes, ".volumes", 0x3010F0, 0x2000, 0, 0, 0xC0000080);
        section(imports, ".idata", 0x100, 0x305000, 0x200, 0x400, 0xC0000040);
        std::copy(std::begin(volume_header_marker_bytes), std::end(volume_header_marker_bytes),
                  file.begin() + header);
        // From the header's field (RVA 101Ch) to the volume section's start.
        put(header + bytes_from_here_offset, 0x2000 - 0x101C);
        put(debug_entry + 16, 0x20);     // the debugging data's size
        put(debug_entry + 20, 0x305020); // its address
        put(debug_entry + 24, 0x420);    // and where the file holds it
        for (size_t i = 0x420; i < 0x440; ++i) {
            file[i] = static_cast<uint8_t>(i);
        }
        file[0x600] = 'S';
    }
};

// A Windows reader as small as can be: the PE headers (an x86-64 console program), a data
// section with the volume header, the settings record and the document block, the volume
// section without raw data, an import-like section after it, and a checksum.
Bytes small_windows_reader() {
    PeFixture pe;
    Bytes& f = pe.file;
    f.assign(0xCA00, 0);
    f[0] = 'M';
    f[1] = 'Z';
    pe.put(0x3C, 0x80);
    pe.put(0x80, 0x00004550);
    pe.put(PeFixture::coff, 0x8664 | 3 << 16);
    pe.put(PeFixture::coff + 16, 0xF0);
    pe.put(PeFixture::optional, 0x20B);
    pe.put(PeFixture::optional + 8, 0xC800);
    pe.put(PeFixture::optional + 32, 0x1000);
    pe.put(PeFixture::optional + 36, 0x200);
    pe.put(PeFixture::optional + 56, 0x311000);
    pe.put(PeFixture::optional + 60, 0x200);
    pe.put(PeFixture::optional + 68, 3); // a console program
    pe.put(PeFixture::optional + 108, 16);
    const auto section = [&pe](size_t entry, const char* name, uint32_t size, uint32_t address,
                               uint32_t raw_size, uint32_t raw_at, uint32_t flags) {
        std::copy(name, name + std::char_traits<char>::length(name), pe.file.begin() + entry);
        pe.put(entry + 8, size);
        pe.put(entry + 12, address);
        pe.put(entry + 16, raw_size);
        pe.put(entry + 20, raw_at);
        pe.put(entry + 36, flags);
    };
    section(PeFixture::data, ".data", 0xC600, 0x1000, 0xC600, 0x200, 0xC0000040);
    section(PeFixture::volumes, ".volumes", 0x3010F0, 0xE000, 0, 0, 0xC0000080);
    section(PeFixture::imports, ".idata", 0x100, 0x310000, 0x200, 0xC800, 0xC0000040);
    // The volume header at 200h, its field at RVA 100Ch; the volume bytes at RVA E000h.
    std::copy(std::begin(volume_header_marker_bytes), std::end(volume_header_marker_bytes),
              f.begin() + 0x200);
    pe.put(0x200 + bytes_from_here_offset, 0xE000 - 0x100C);
    // The settings record: the marker, the delivered settings, no address line.
    std::copy(std::begin(settings_marker_bytes), std::end(settings_marker_bytes),
              f.begin() + 0x220);
    f[0x220 + setting_bytes_offset + 3] = 1;
    f[0x220 + setting_bytes_offset + 4] = 1;
    std::fill(f.begin() + 0x220 + address_line_offset, f.begin() + 0x220 + code_page_offset, ' ');
    f[0x220 + code_page_offset] = default_code_page_number & 0xFF;
    f[0x220 + code_page_offset + 1] = default_code_page_number >> 8;
    Bytes block(sizeof(DocumentBlock), ' ');
    block[0] = 1;
    block[1] = 0;
    std::copy(std::begin(image_marker_bytes), std::end(image_marker_bytes), block.begin() + 2);
    block[colour_defaults_offset] = 0x70;
    block[colour_defaults_offset + 1] = 0x9F;
    block[colour_defaults_offset + 2] = 0x9E;
    std::copy(block.begin(), block.end(), f.begin() + 0x260);
    for (size_t i = 0xC800; i < 0xCA00; ++i) {
        f[i] = static_cast<uint8_t>(i * 7);
    }
    pe.put(PeFixture::optional + 64, 1);
    pe.put(PeFixture::optional + 64, pe_checksum(f, PeFixture::optional + 64));
    return f;
}

// A book of three volumes bound into a Windows reader: its volume section gets one file
// alignment of raw data, the section after it moves, the checksum is the book's; info and
// extract read the volumes as from a Linux book, verify takes it for the reader's, and a book
// of one volume bound into it is the one bound into the reader.
TEST_F(VolumesTest, AWindowsReadersVolumeSectionGrowsWithItsVolumes) {
    const Bytes reader = small_windows_reader();
    write("reader.exe", reader);
    write("three.tsl", std::string(three_volumes));
    ASSERT_EQ(run({"bind", "-q", path("three.tsl"), "-o", path("book.exe"), "--reader",
                   path("reader.exe")}),
              0)
        << err_;
    PeFixture book;
    book.file = read("book.exe");
    ASSERT_EQ(book.file.size(), reader.size() + 0x200);
    EXPECT_EQ(book.at(PeFixture::volumes + 16), 0x200U);
    EXPECT_EQ(book.at(PeFixture::volumes + 20), 0xC800U);
    EXPECT_EQ(book.at(PeFixture::imports + 20), 0xCA00U);
    EXPECT_EQ(Bytes(book.file.begin() + 0xCA00, book.file.end()),
              Bytes(reader.begin() + 0xC800, reader.end()));
    EXPECT_EQ(book.at(PeFixture::optional + 64), pe_checksum(book.file, PeFixture::optional + 64));
    ASSERT_EQ(
        run({"bind", "-q", path("three.tsl"), "-o", path("linux"), "--reader", template_path}), 0)
        << err_;
    // The volumes as info lists them and extract writes them; the readers' address lines differ.
    const struct {
        const char* command;
        const char* from;
        const char* to;
    } reads[] = {{"info", "Volumes:", "Code page:"}, {"extract", "@epson-codes", ""}};
    for (const auto& r : reads) {
        const auto part = [&r](const std::string& text) {
            const size_t from = text.find(r.from);
            if (from == std::string::npos) {
                return text;
            }
            return text.substr(from, *r.to ? text.find(r.to, from) - from : std::string::npos);
        };
        ASSERT_EQ(run({r.command, path("linux")}), 0) << err_;
        const std::string linux_out = part(out_);
        ASSERT_EQ(run({r.command, path("book.exe")}), 0) << err_;
        EXPECT_EQ(part(out_), linux_out) << r.command;
    }
    EXPECT_EQ(run({"verify", path("book.exe"), "--against", path("reader.exe")}), 0)
        << out_ << err_;
    write("one.tsl", std::string("@title One\nA line\n"));
    ASSERT_EQ(run({"bind", "-q", path("one.tsl"), "-o", path("from-reader.exe"), "--reader",
                   path("reader.exe")}),
              0)
        << err_;
    ASSERT_EQ(run({"bind", "-q", path("one.tsl"), "-o", path("from-book.exe"), "--reader",
                   path("book.exe")}),
              0)
        << err_;
    EXPECT_EQ(read("from-book.exe"), read("from-reader.exe"));
    EXPECT_EQ(read("from-reader.exe").size(), reader.size());
}

// The volume section given raw data and taken back: the raw data and every file offset of what
// follows move by the growth, the section becomes initialised data and back, and the program
// taken back is the very same file.
TEST(PeVolumeSection, GrowsOverTheVolumesAndIsTakenBack) {
    const PeFixture linked;
    std::string error;
    const auto section = volume_segment_of(linked.file, PeFixture::header, error);
    ASSERT_TRUE(section) << error;
    EXPECT_TRUE(section->windows);
    EXPECT_EQ(section->file_offset, 0x400U);
    EXPECT_EQ(section->file_size, 0U);
    EXPECT_EQ(section->bytes_at, 0U);
    EXPECT_FALSE(section->grown);
    // 1,000 bytes of volumes take two steps of the file alignment.
    const uint64_t size = grown_segment_size(*section, 1000);
    EXPECT_EQ(size, 0x400U);
    PeFixture grown = linked;
    ASSERT_TRUE(resize_volume_segment(grown.file, *section, size, error)) << error;
    const struct {
        const char* what;
        size_t at;
        uint32_t value;
    } fields[] = {
        {"the volume section's raw size", PeFixture::volumes + 16, 0x400},
        {"the volume section's raw data", PeFixture::volumes + 20, 0x400},
        {"the volume section is initialised data", PeFixture::volumes + 36, 0xC0000040},
        {"the imports' raw data", PeFixture::imports + 20, 0x800},
        {"the data that the debugging directory names", 0x800 + 24, 0x820},
        {"the symbol table", PeFixture::coff + 8, 0xA00},
        {"the size of initialised data", PeFixture::optional + 8, 0x800},
        {"the data section stays", PeFixture::data + 20, 0x200},
    };
    ASSERT_EQ(grown.file.size(), linked.file.size() + 0x400);
    for (const auto& f : fields) {
        EXPECT_EQ(grown.at(f.at), f.value) << f.what;
    }
    EXPECT_EQ(Bytes(grown.file.begin() + 0x820, grown.file.begin() + 0x840),
              Bytes(linked.file.begin() + 0x420, linked.file.begin() + 0x440));
    EXPECT_EQ(grown.file[0xA00], 'S');
    const auto again = volume_segment_of(grown.file, PeFixture::header, error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->file_offset, 0x400U);
    EXPECT_EQ(again->file_size, 0x400U);
    ASSERT_TRUE(resize_volume_segment(grown.file, *again, 0, error)) << error;
    EXPECT_EQ(grown.file, linked.file);
}

// Windows programs whose volume section cannot grow soundly, each refused with its message
// before anything of the file is changed.
TEST(PeVolumeSection, HostileLayoutsAreRefused) {
    const struct {
        const char* what;
        std::vector<std::pair<size_t, uint32_t>> words;
        const char* message;
    } cases[] = {
        {"no PE header where the DOS header points",
         {{0x3C, 0x1000}},
         "is not a PE program (no PE header where its DOS header points)"},
        {"an optional header that runs past the end of the file",
         {{PeFixture::coff + 16, 0xF000 | 3 << 16}},
         "its PE optional header is too short or runs past the end of the file"},
        {"a file alignment of no power of two",
         {{PeFixture::optional + 36, 0x300}},
         "its PE file alignment is no power of two up to 64 KiB"},
        {"a section table past the headers' size",
         {{PeFixture::optional + 60, 0x100}},
         "its PE section table lies outside its headers or the file"},
        {"a section's raw data past the end of the file",
         {{PeFixture::imports + 16, 0x10000}},
         "a PE section's raw data lies outside the file or over its headers"},
        {"a section's raw data over the headers",
         {{PeFixture::imports + 20, 0x100}},
         "a PE section's raw data lies outside the file or over its headers"},
        {"sections whose addresses lie over each other",
         {{PeFixture::imports + 12, 0x3000}},
         "its PE sections are not in the order of their addresses, or lie over each other"},
        {"volume bytes outside every writable section",
         {{PeFixture::header + bytes_from_here_offset, 0x400000}},
         "its volume header points outside every writable section of the program"},
        {"a volume section without raw data that points into the file",
         {{PeFixture::volumes + 20, 0x400}},
         "its volume section is marked neither as zero-initialised data without raw data nor as "
         "initialised data with it"},
        {"a volume section with raw data marked zero-initialised",
         {{PeFixture::volumes + 16, 0x200}, {PeFixture::volumes + 20, 0x400}},
         "its volume section is marked neither as zero-initialised data without raw data nor as "
         "initialised data with it"},
        {"a volume section whose raw data is not whole file alignments",
         {{PeFixture::volumes + 16, 0x100},
          {PeFixture::volumes + 20, 0x400},
          {PeFixture::volumes + 36, 0xC0000040}},
         "its volume section's raw data is not a whole number of file alignments within its "
         "size"},
        {"a record of the section as linked that tessel does not write",
         {{PeFixture::header + linked_segment_size_offset, 0x200}},
         "its volume header's record of the section as linked is not one that tessel writes"},
        {"a section whose raw data lies across where the volumes go",
         {{PeFixture::imports + 20, 0x300}},
         "a part of the program file lies across the end of its volume section"},
        {"debugging data across where the volumes go",
         {{PeFixture::debug_entry + 24, 0x3F0}},
         "a part of the program file lies across the end of its volume section"},
        {"debugging data at an offset that a growth would wrap round",
         {{PeFixture::debug_entry + 24, 0xFFFFFFF0}},
         "a part of the program file has an offset too large to move"},
        {"a debugging directory outside the sections' raw data",
         {{PeFixture::optional + 112 + 6 * 8, 0x9000}},
         "the program's debugging directory lies outside its sections' raw data"},
        {"volume bytes far into a section much larger than the volumes",
         {{PeFixture::volumes + 8, 0x7000000},
          {PeFixture::header + bytes_from_here_offset, 0x2000 - 0x101C + 0x4000000},
          {PeFixture::imports + 12, 0x7100000}},
         "its volume bytes lie too far past the bytes the file holds of its segment"},
        {"a signed program",
         {{PeFixture::optional + 112 + 4 * 8, 0x600}, {PeFixture::optional + 112 + 4 * 8 + 4, 8}},
         "the program is signed: its signature would no longer hold once it is changed"},
        {"a size of initialised data that a growth would wrap round",
         {{PeFixture::optional + 8, 0xFFFFFF00}},
         "the program's size of initialised data cannot follow its volume section"},
    };
    for (const auto& c : cases) {
        PeFixture bad;
        for (const auto& [at, value] : c.words) {
            bad.put(at, value);
        }
        std::string error;
        const auto section = volume_segment_of(bad.file, PeFixture::header, error);
        if (section) {
            Bytes changed = bad.file;
            const uint64_t size = grown_segment_size(*section, section->bytes_at + 0x100);
            EXPECT_FALSE(resize_volume_segment(changed, *section, size, error)) << c.what;
            EXPECT_EQ(changed, bad.file) << c.what;
        }
        EXPECT_EQ(error, c.message) << c.what;
    }
    // A volume header that stands after the volume section's raw data would move as it grows.
    PeFixture moved;
    std::copy(moved.file.begin() + PeFixture::header, moved.file.begin() + PeFixture::header + 20,
              moved.file.begin() + 0x440);
    // Its field at RVA 30504Ch, in the imports.
    moved.put(0x440 + bytes_from_here_offset, 0x2000 - 0x30504C);
    std::string error;
    EXPECT_FALSE(volume_segment_of(moved.file, 0x440, error));
    EXPECT_EQ(error, "its volume header does not stand before its volume section in the file");
}

} // namespace
} // namespace tessel::tool_test
