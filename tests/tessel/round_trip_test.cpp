// Round trips: any book's document, extracted and bound again, is the same byte for byte; a
// source bound, extracted and bound again gives the same book.

#include "book/document_limits.h"
#include "source/book_compiler.h"
#include "source/source_writer.h"
#include "tool_fixture.h"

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

class BookRoundTripTest : public ToolTest {};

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
