// Round trips: any book's document, extracted and bound again, is the same byte for byte; a
// source bound, extracted and bound again gives the same book.

#include "book/document_limits.h"
#include "document/document_block.h"
#include "document/link_target.h"
#include "document/volume_area.h"
#include "source/book_compiler.h"
#include "source/source_writer.h"
#include "tool_fixture.h"

#include <algorithm>
#include <random>

namespace tessel::tool_test {
namespace {

// The source `extract` writes for a document compiles back to exactly that document.
void expect_round_trip(const Bytes& document, const std::string& what) {
    const std::string source = write_source(document, BookSettings{}, true);
    Diagnostics diagnostics;
    const CompiledBook book = compile_source(bytes_of(source), diagnostics);
    std::ostringstream messages;
    diagnostics.print(messages, "extracted");
    ASSERT_FALSE(diagnostics.has_errors()) << what << "\nsource:\n" << source << messages.str();
    ASSERT_EQ(book.document, document) << what << "\nsource:\n" << source;
}

TEST(RoundTrip, OddDocumentsComeBackByteForByte) {
    const std::vector<std::string> cases = {
        "\x0f",   // a marker without digits, at the end
        "\x0f\r", // a marker without digits
        "x\x0f"
        "0\r", // line 0
        "\x0f"
        "007\r\r\r\r\r\r\r", // leading zeros
        "1\x0f"
        "99999\r", // beyond the line count
        "1\x0f"
        "1234567\r", // more digits than the reader reads
        "1\x0f"
        "1\r", // a valid link, to its own line
        "2\x0f"
        "2\r9\x0f"
        "1x\r", // labels of every kind
        "\x04 stray off\x05\x11\r",
        "\x03\x03"
        "a\x04\x04\r",
        "\x06\x05\x10\x11\r", // empty groups
        "\x06"
        "a\x04\r",        // mismatched on and off
        "\x06{}\\\x05\r", // markup characters inside a group
        "\x06"
        "a\\\x05\r", // a backslash right before a group's end
        "a\\\x06"
        "b\x05\\\r",
        "\\{\\}\\\\\\@\r",
        "#T", // a header line without its CR
        "#",
        "p",
        "#\r",
        "f\r\r",
        "#\tT \x03\x0f\x06 \r\x0f"
        "1\r",           // a title with codes shown as glyphs
        "# T \rbody \r", // blanks at both ends of the title
        "@x\r@\r\\@\r",  // lines that begin with '@'
        " \r  \r\t\r",   // blank and TAB lines
        "no line end",
        "ends with a blank ",
        "\r",
        "\r\r\r",
        std::string("\x00\x01\x07\x0a\x0b\x0c\x0e\x1b\x7f\xff\xa0\xe1\r", 13),
        "Pizza: capital letters make no header line\r",
        "x\x0f"
        "2\r\r", // a valid link to an empty last line
        "x{join}\r",
        "a\\", // a backslash before {join}
    };
    for (const std::string& c : cases) {
        expect_round_trip(bytes_of(c), "case '" + c + "'");
    }
}

TEST(RoundTrip, RandomDocumentsComeBackByteForByte) {
    // Bytes with a meaning of their own come often, so that they meet in every order.
    const std::vector<uint8_t> favourites = {13,  13,  13,  15,  15,  '1', '2', '0', '9',  3,
                                             4,   5,   6,   16,  17,  9,   '{', '}', '\\', '@',
                                             '#', 'f', 'p', ' ', ' ', 0,   255, 'a', 'Z',  7};
    std::mt19937 random(20240601);
    for (int round = 0; round < 3000; ++round) {
        const size_t length = 1 + random() % 120;
        Bytes document;
        for (size_t i = 0; i < length; ++i) {
            document.push_back(random() % 3 == 0 ? static_cast<uint8_t>(random() % 256)
                                                 : favourites[random() % favourites.size()]);
        }
        if (document_limit_fault(document)) {
            continue;
        }
        expect_round_trip(document, "round " + std::to_string(round));
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
}

// The largest book there is: 64 volumes of 49,999 bytes, the first line of each a link to the
// next volume (the last's to the first), the others text with box glyphs (three bytes of UTF-8
// each in a source), accents and bold, so that the book's source is some megabytes.
std::vector<Bytes> full_volumes() {
    const std::string glyphs = "\xB0\xB1\xB2\xC4\xBF\x82\xAB"; // ░▒▓─┐é½
    std::vector<Bytes> volumes;
    for (uint32_t k = 1; k <= most_volumes; ++k) {
        std::string text = "1\x0f" + std::to_string(link_number_of(k % most_volumes + 1, 2, k)) +
                           " the next volume\r";
        for (uint32_t line = 2;; ++line) {
            const std::string more = "Line " + std::to_string(line) + " of " + std::to_string(k) +
                                     ": " + glyphs + glyphs + " \x06bold\x07 " + glyphs + glyphs +
                                     glyphs + " words\r";
            if (text.size() + more.size() > most_document_characters) {
                break;
            }
            text += more;
        }
        text.resize(most_document_characters, 'x');
        volumes.emplace_back(text.begin(), text.end());
    }
    return volumes;
}

class BookRoundTripTest : public ToolTest {
  protected:
    // Binds `arguments` (and -o, --reader), extracts the book, binds the source again: the two
    // books are the same byte for byte, and extract had nothing to say.
    void expect_book_round_trip(const std::string& reader, std::vector<std::string> arguments,
                                const std::string& what) {
        arguments.insert(arguments.end(), {"-o", path("one"), "--reader", reader});
        ASSERT_EQ(run(arguments), 0) << what << ": " << err_;
        ASSERT_EQ(run({"extract", path("one"), "-o", path("one.tsl")}), 0) << what << ": " << err_;
        EXPECT_EQ(err_, "") << what;
        ASSERT_EQ(run({"bind", path("one.tsl"), "-o", path("two"), "--reader", reader}), 0)
            << what << ": " << err_;
        const Bytes source = read("one.tsl");
        EXPECT_EQ(read("one"), read("two")) << what << ", extracted as:\n"
                                            << std::string(source.begin(), source.end());
    }
};

constexpr const char* sample_source = "@title A {tab}small book ☺\n"
                                      "@print file\n"
                                      "@colours normal 1F highlight 1C bar 30\n"
                                      "@address Small Press, 1 Lane\n"
                                      "@epson-codes off\n"
                                      "Menu: {link 1 one}, {b {link 2 two}}, {b 3}{link #5}\n"
                                      "{anchor one}One: é ½ ░▒▓ ┌─┐ • \\{b\\} {u under} {i+}\n"
                                      "still italic{i-}\t{byte 0 7}\n"
                                      "{anchor two}Two {link 4 one} back\n"
                                      "last line{join}\n";

TEST_F(BookRoundTripTest, SourceBoundExtractedAndBoundAgainGivesTheSameBook) {
    const std::string reader = make_reader();
    write("one.tsl", std::string(sample_source));
    ASSERT_EQ(run({"bind", path("one.tsl"), "-o", path("one"), "--reader", reader}), 0) << err_;
    ASSERT_EQ(run({"extract", path("one"), "-o", path("two.tsl")}), 0) << err_;
    ASSERT_EQ(run({"bind", path("two.tsl"), "-o", path("two"), "--reader", reader}), 0) << err_;
    EXPECT_EQ(read("one"), read("two"));

    // The extracted source says everything the book holds, so another template's settings
    // do not leak in.
    const Bytes extracted = read("two.tsl");
    const std::string source(extracted.begin(), extracted.end());
    for (const char* line :
         {"@title A {tab}small book ☺\n", "@print file\n",
          "@colours normal 1F highlight 1C bar 30\n", "@address Small Press, 1 Lane\n",
          "@epson-codes off\n", "@style-characters on\n", "last line{join}\n"}) {
        EXPECT_NE(source.find(line), std::string::npos) << line << "in:\n" << source;
    }
}

TEST_F(BookRoundTripTest, TheGuideComesBackAsTheSameBook) {
    const std::string reader = make_reader();
    const std::string guide = TESSEL_SOURCE_DIR "/docs/guide.tsl";
    ASSERT_EQ(run({"bind", guide, "-o", path("guide"), "--reader", reader}), 0) << err_;
    ASSERT_EQ(run({"extract", path("guide"), "-o", path("guide.tsl")}), 0) << err_;
    ASSERT_EQ(run({"bind", path("guide.tsl"), "-o", path("again"), "--reader", reader}), 0) << err_;
    EXPECT_EQ(read("again"), read("guide"));
}

TEST_F(BookRoundTripTest, ExtractOfARawBookBindsToTheSameTextArea) {
    const std::string reader = make_reader();
    const Bytes document = bytes_of("1\x0f"
                                    "007 odd\x04\x0f\rx\x00\xff\r#not a header\r\x06");
    write("doc", document);
    ASSERT_EQ(run({"bind", "--raw", path("doc"), "-o", path("raw"), "--reader", reader, "--colours",
                   "12,34,56"}),
              0)
        << err_;
    ASSERT_EQ(run({"extract", path("raw"), "-o", path("raw.tsl")}), 0) << err_;
    ASSERT_EQ(run({"bind", path("raw.tsl"), "-o", path("again"), "--reader", reader}), 0) << err_;
    EXPECT_EQ(document_of_book(read("again")), document);
    EXPECT_EQ(read("again"), read("raw")) << "colours and settings come back too";

    ASSERT_EQ(run({"extract", "--raw", path("again")}), 0) << err_;
    EXPECT_EQ(bytes_of(out_), document);
}

TEST_F(BookRoundTripTest, EveryBookBindMakesComesBackByteForByte) {
    const std::string reader = make_reader();
    // bind --raw leaves the setting bytes at "printing not offered" whatever the title line
    // says; the colours are its own.
    for (const char* document : {"p\rabc\r", "f\rabc\r", "#\rabc\r", "abc\r", "pabc", "f"}) {
        write("doc", std::string(document));
        expect_book_round_trip(reader, {"bind", "--raw", path("doc")}, document);
        expect_book_round_trip(reader, {"bind", "--raw", path("doc"), "--colours", "01,fe,7f"},
                               document);
    }
    // The largest book, from its 64 documents; then its source (some megabytes, far past the
    // 1 MiB a source once had at most) split at its volumes over 64 files, which a source of
    // its own includes.
    const std::string volume_reader = TESSEL_BINARY_DIR "/template/tessel-reader-template";
    std::vector<std::string> raw = {"bind", "--raw"};
    const std::vector<Bytes> volumes = full_volumes();
    for (size_t k = 0; k < volumes.size(); ++k) {
        write("volume-" + std::to_string(k + 1), volumes[k]);
        raw.push_back(path("volume-" + std::to_string(k + 1)));
    }
    expect_book_round_trip(volume_reader, raw, "64 volumes of 49,999 bytes");
    const Bytes extracted = read("one.tsl");
    const std::string whole(extracted.begin(), extracted.end());
    ASSERT_GT(whole.size(), size_t{4} * 1024 * 1024);
    std::string book = "@comment The largest book, a file for each volume\n";
    size_t part = 0;
    for (size_t begin = 0; begin < whole.size(); ++part) {
        size_t end = whole.find("\n@volume", begin);
        end = end == std::string::npos ? whole.size() : end + 1;
        const std::string name = "part-" + std::to_string(part + 1) + ".tsl";
        write(name, whole.substr(begin, end - begin));
        book += "@include " + name + "\n";
        begin = end;
    }
    EXPECT_EQ(part, volumes.size());
    write("largest.tsl", book);
    expect_book_round_trip(volume_reader, {"bind", path("largest.tsl")},
                           "64 volumes in 64 included files");

    // Every combination of the setting directives, with a title and without.
    for (const char* title : {"@title Tides\n", ""}) {
        for (const char* print : {"", "@print none\n", "@print printer\n", "@print file\n"}) {
            for (const char* epson : {"", "@epson-codes off\n"}) {
                for (const char* style : {"", "@style-characters off\n"}) {
                    for (const char* setting : {"", "@print-setting printer\n"}) {
                        const std::string source = std::string(title) + print + epson + style +
                                                   setting + "@address Pier 4\nHigh water\n";
                        write("s.tsl", source);
                        expect_book_round_trip(reader, {"bind", path("s.tsl")}, source);
                    }
                }
            }
        }
    }
}

TEST_F(BookRoundTripTest, ExtractSaysWhatTheSourceCannotCarry) {
    const std::string reader = make_reader();
    write("doc", std::string("#Tides\rHigh water\r"));
    ASSERT_EQ(run({"bind", "--raw", path("doc"), "-o", path("book"), "--reader", reader}), 0);
    const Bytes book = read("book");
    constexpr size_t text_at = 35 + text_area_offset;
    constexpr size_t settings_at = 35 + sizeof(DocumentBlock) + 3;
    constexpr size_t bytes_at = settings_at + setting_bytes_offset;
    const struct {
        const char* what;
        void (*change)(Bytes& book);
        std::vector<std::string> messages;
    } cases[] = {
        {"a byte after the document",
         [](Bytes& b) { b[text_at + 40000] = 'Q'; },
         {"the text area after the document holds 1 byte other than blanks, the first at text "
          "position 40,001; binding fills it with blanks"}},
        {"the stored length made shorter",
         [](Bytes& b) { b[35] = 7; },
         {"the text area after the document holds 11 bytes other than blanks, the first at "
          "text position 7"}},
        {"a setting byte of 2",
         [](Bytes& b) { b[bytes_at + send_epson_codes_byte] = 2; },
         {"the \"send Epson codes\" setting byte is 2; binding writes 0 or 1"}},
        {"both print permissions",
         [](Bytes& b) {
             b[bytes_at + print_to_printer_allowed_byte] = 1;
             b[bytes_at + print_to_file_allowed_byte] = 255;
         },
         {"the \"print to file allowed\" setting byte is 255",
          "the setting bytes allow printing to the printer and to a file both"}},
        {"an address line too long",
         [](Bytes& b) { b[settings_at + address_line_offset] = 44; },
         {"the address line's length byte is 44; the line holds at most 43"}},
        {"bytes after the address line",
         [](Bytes& b) { b[settings_at + address_line_offset + 42] = 'x'; },
         {"the address line's bytes after its 36 characters are not all blanks"}},
        {"none of these", [](Bytes&) {}, {}},
    };
    for (const auto& c : cases) {
        Bytes changed = book;
        c.change(changed);
        write("changed", changed);
        ASSERT_EQ(run({"extract", path("changed"), "-o", path("changed.tsl")}), 0) << c.what;
        for (const std::string& message : c.messages) {
            EXPECT_NE(err_.find("tessel: " + path("changed") +
                                ": the source cannot carry this: " + message),
                      std::string::npos)
                << c.what << ": " << err_;
        }
        EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'),
                  static_cast<std::ptrdiff_t>(c.messages.size()))
            << c.what << ": " << err_;
        ASSERT_EQ(run({"bind", path("changed.tsl"), "-o", path("again"), "--reader", reader}), 0)
            << c.what << ": " << err_;
        EXPECT_EQ(read("again") == changed, c.messages.empty()) << c.what;
    }

    // A book whose source would take more than a source may have: 64 volumes of TABs, each
    // written {tab}. The source is written all the same, and extract says so.
    std::vector<std::string> raw = {"bind", "--raw"};
    for (int k = 1; k <= most_volumes; ++k) {
        write("tabs-" + std::to_string(k), std::string(most_document_characters, '\t'));
        raw.push_back(path("tabs-" + std::to_string(k)));
    }
    raw.insert(raw.end(), {"-o", path("tabs"), "--reader",
                           TESSEL_BINARY_DIR "/template/tessel-reader-template"});
    ASSERT_EQ(run(raw), 0) << err_;
    ASSERT_EQ(run({"extract", path("tabs"), "-o", path("tabs.tsl")}), 0) << err_;
    EXPECT_EQ(err_, "tessel: " + path("tabs") +
                        ": the source has 16,000,739 bytes, more than the 8,388,608 that a book "
                        "source may have: bind refuses it; extract --raw --volume N writes each "
                        "volume for bind --raw\n");
    EXPECT_EQ(read("tabs.tsl").size(), 16'000'739U);
}

TEST_F(BookRoundTripTest, ExtractRefusesABlockWithoutADocument) {
    const std::string reader = make_reader(); // its stored length, 3, holds two characters
    Bytes bytes = read("reader");
    bytes[35] = 0;
    write("empty-book", bytes);
    EXPECT_EQ(run({"extract", path("empty-book")}), 1);
    EXPECT_NE(err_.find("stored length is 0"), std::string::npos) << err_;
    EXPECT_EQ(run({"extract", path("empty-book"), "-o", path("empty-book")}), 1);
}

} // namespace
} // namespace tessel::tool_test
