// `tessel info` on the guide book, and the tool's view of a document against the reader's
// own index build.

#include "book/document_shape.h"
#include "document/document_index.h"
#include "source/book_compiler.h"
#include "tool_fixture.h"

#include <cstring>
#include <memory>
#include <random>

namespace tessel::tool_test {
namespace {

// The guide is bound with a reader made by the fixture, and the resulting book is handed to
// `info`, whose printed lines are checked by position. A second book has neither header line nor
// settings, and plain text must be refused. The last test needs no tool run: it puts the same
// bytes through shape_of_document and build_index and requires equal lines, picks and text start.
// A change to how either one splits lines or finds picks shows up there first.
class InfoTest : public ToolTest {};

// Splits at newlines and drops them; a newline at the very end adds no empty last entry, so
// positions in the result match the printed lines counted from 0.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST_F(InfoTest, TheGuideBindsCleanlyAndInfoDescribesIt) {
    const std::string guide = TESSEL_SOURCE_DIR "/docs/guide.tsl";
    ASSERT_EQ(run({"check", guide}), 0) << err_;
    EXPECT_EQ(err_, "") << "the guide must bind without warnings";

    const std::string reader = make_reader();
    ASSERT_EQ(run({"bind", guide, "-o", path("guide"), "--reader", reader}), 0) << err_;
    ASSERT_EQ(run({"info", path("guide")}), 0) << err_;
    const std::vector<std::string> lines = lines_of(out_);
    ASSERT_GE(lines.size(), 17u) << out_;
    EXPECT_EQ(lines[1], "Title:          Tessel Guide - reading and making Tessel books");
    EXPECT_EQ(lines[2], "Printing:       to the printer or a file (header line 'f')");
    EXPECT_EQ(lines[3].rfind("Size:           ", 0), 0u);
    EXPECT_NE(lines[3].find(" of 49,999 bytes"), std::string::npos);
    EXPECT_EQ(lines[6], "Menu picks:     9 of 9");
    // Each menu pick leads to its chapter's title line.
    const char* chapters[9] = {"READING A BOOK", "FINDING TEXT",   "LINKS AND MENUS",
                               "PRINTING",       "COLOUR SCHEMES", "THE HELP SCREEN",
                               "MAKING A BOOK",  "THE MARKUP",     "LIMITS"};
    for (int pick = 0; pick < 9; ++pick) {
        const std::string& line = lines[7 + static_cast<size_t>(pick)];
        EXPECT_EQ(line.rfind("  Alt-" + std::to_string(pick + 1) + "  line ", 0), 0u) << line;
        EXPECT_NE(line.find(std::to_string(pick + 1) + "   " + chapters[pick]), std::string::npos)
            << line;
    }
    EXPECT_EQ(lines[16], "Code page:      437 (United States)");
    EXPECT_EQ(lines[17], "Colours:        bar 70, normal 9F, highlight 9E (scheme 15)");
    EXPECT_EQ(lines[18], "Address line:   Tessel Books, 25 Row Street, Cellton");
}

TEST_F(InfoTest, ABookWithoutHeaderLineOrSettings) {
    const std::string reader = make_reader("bare", false);
    write("doc", std::string("no title\r\x0f"
                             "9\r"));
    ASSERT_EQ(run({"bind", "--raw", path("doc"), "-o", path("book"), "--reader", reader,
                   "--colours", "12,34,56"}),
              0);
    ASSERT_EQ(run({"info", path("book")}), 0) << err_;
    EXPECT_NE(out_.find("Title:          none (no header line)\n"), std::string::npos) << out_;
    EXPECT_NE(out_.find("Alt-1  no usable line number"), std::string::npos) << out_;
    EXPECT_NE(out_.find("Colours:        bar 12, normal 34, highlight 56\n"), std::string::npos);
    EXPECT_NE(out_.find("Settings:       none found"), std::string::npos);

    write("not-a-book", std::string("plain text"));
    EXPECT_EQ(run({"info", path("not-a-book")}), 1);
    EXPECT_NE(err_.find("not a Tessel book for any target"), std::string::npos) << err_;
}

// The lines and picks that warnings and extract rely on are the reader's own.
TEST(DocumentShape, AgreesWithTheReadersIndex) {
    // Edge cases first: a header with no CR after it, a lone CR, empty lines in a row, two 15
    // bytes side by side and a last line without a CR.
    std::vector<Bytes> documents = {bytes_of("#T\r\x0f"
                                             "1\r"),
                                    bytes_of("#T"), bytes_of("\r"), bytes_of("p\r\r\rx"),
                                    bytes_of("x\x0f\x0f\ry")};
    // The seed is fixed and mt19937's sequence is set by the standard, so each run tests the same
    // 300 documents.
    std::mt19937 random(99);
    for (int i = 0; i < 300; ++i) {
        Bytes d;
        const size_t length = 1 + random() % 400;
        for (size_t j = 0; j < length; ++j) {
            // 13 stands twice among the six, so about a third of the bytes end a line and short or
            // empty lines are common.
            const uint8_t favourites[] = {13, 13, 15, '#', 'p', 'a'};
            d.push_back(favourites[random() % 6]);
        }
        documents.push_back(d);
    }
    auto block = std::make_unique<DocumentBlock>();
    auto index = std::make_unique<DocumentIndex>();
    for (const Bytes& d : documents) {
        // The block is reused, so it is blanked first; otherwise the tail of a longer document
        // would remain behind a shorter one. This has to come before the length bytes are written,
        // as it overwrites the whole block.
        std::memset(block.get(), ' ', sizeof(DocumentBlock));
        std::memcpy(block->text_area, d.data(), d.size());
        // The stored length is one more than the text's, low byte first: 400 bytes give 401,
        // stored as 0x91, 0x01.
        block->stored_length[0] = static_cast<uint8_t>((d.size() + 1) & 0xFF);
        block->stored_length[1] = static_cast<uint8_t>((d.size() + 1) >> 8);
        *index = DocumentIndex{};
        build_index(*block, *index);
        const DocumentShape shape = shape_of_document(d);
        ASSERT_EQ(shape.line_count(), index->line_count);
        // The shape counts offsets from 0 and the index from 1, hence the + 1 here and on the
        // offsets below; the index's tables are also read from slot 1.
        ASSERT_EQ(shape.text_start + 1, index->text_start);
        ASSERT_EQ(shape.picks.size(), index->pick_count);
        for (size_t k = 0; k < shape.picks.size(); ++k) {
            ASSERT_EQ(shape.picks[k] + 1, index->pick_table[k + 1]);
        }
        for (size_t k = 0; k < shape.line_count(); ++k) {
            ASSERT_EQ(shape.line_starts[k] + 1, index->line_table[k + 1]);
        }
    }
}

} // namespace
} // namespace tessel::tool_test
