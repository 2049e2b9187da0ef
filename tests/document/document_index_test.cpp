#include "document/document_index.h"
#include "support/document_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace tessel {
namespace {

DocumentIndex index_of(const DocumentBlock& block) {
    DocumentIndex index;
    build_index(block, index);
    return index;
}

TEST(DocumentIndex, LargeDocumentWithEmptyFirstLine) {
    // 1,762 CRs, the first at position 1, ending with a CR, stored length 42,838.
    std::string text(42837, 'x');
    int crs = 0;
    for (size_t i = 0; i < text.size() && crs < 1761; i += 24) {
        text[i] = '\r';
        ++crs;
    }
    text.back() = '\r';
    ASSERT_EQ(std::count(text.begin(), text.end(), '\r'), 1762);
    auto block = make_block(text);
    ASSERT_EQ(stored_length_of(*block), 42838);
    DocumentIndex index = index_of(*block);
    EXPECT_EQ(index.text_start, 1);
    EXPECT_EQ(index.text_end, 42837);
    EXPECT_EQ(index.line_count, 1762);
    EXPECT_EQ(index.line_table[1], 1);
    EXPECT_EQ(index.line_table[2], 2); // line 1 is empty
    EXPECT_EQ(index.line_table[1763], 42838);
    EXPECT_EQ(index.line_table[1764], 65520);
    EXPECT_EQ(index.pick_count, 0);
}

struct HeaderCase {
    const char* text;
    uint16_t text_start;
    bool printer;
    bool file;
};

TEST(DocumentIndex, HeaderLineForms) {
    const HeaderCase cases[] = {
        {"#Title\rOne\r", 8, false, false}, {"pTitle\rOne\r", 8, true, false},
        {"fTitle\rOne\r", 8, false, true},  {"p\rOne\r", 3, true, false},
        {"FTitle\rOne\r", 1, false, false}, // capitals are no header line
        {"PTitle\rOne\r", 1, false, false}, {"Title\rOne\r", 1, false, false},
    };
    for (const HeaderCase& c : cases) {
        auto block = make_block(c.text);
        DocumentIndex index;
        index.print_to_printer_allowed = true; // as if the stored setting bytes said so
        index.print_to_file_allowed = true;
        build_index(*block, index);
        EXPECT_EQ(index.text_start, c.text_start) << c.text;
        EXPECT_EQ(index.line_table[1], c.text_start) << c.text;
        if (c.text_start > 1) {
            EXPECT_EQ(index.print_to_printer_allowed, c.printer) << c.text;
            EXPECT_EQ(index.print_to_file_allowed, c.file) << c.text;
        } else {
            // Without a header line the stored values stay.
            EXPECT_TRUE(index.print_to_printer_allowed) << c.text;
            EXPECT_TRUE(index.print_to_file_allowed) << c.text;
        }
    }
}

TEST(DocumentIndex, PicksInLinesOneToNinetyNineOnly) {
    // A marker in the header line, markers in lines 98, 99 and 100.
    std::string text = "#Menu \x0f"
                       "5\r";
    for (int line = 1; line <= 100; ++line) {
        text += line >= 98 ? "x\x0f"
                             "1\r"
                           : "x\r";
    }
    auto block = make_block(text);
    DocumentIndex index = index_of(*block);
    ASSERT_EQ(index.pick_count, 2);
    EXPECT_EQ(block->text_area[index.pick_table[1] - 1], 15);
    EXPECT_EQ(index.pick_table[1], index.line_table[98] + 1);
    EXPECT_EQ(index.pick_table[2], index.line_table[99] + 1);
}

TEST(DocumentIndex, OnlyNinePicksAreKept) {
    std::string text;
    for (int i = 0; i < 12; ++i) {
        text += "\x0f"
                "1\r";
    }
    DocumentIndex index = index_of(*make_block(text));
    EXPECT_EQ(index.pick_count, 9);
    EXPECT_EQ(index.pick_table[9], index.line_table[9]);
}

TEST(DocumentIndex, LastLines) {
    // Two CRs at the end: an empty last line that counts.
    DocumentIndex two = index_of(*make_block("a\r\r"));
    EXPECT_EQ(two.line_count, 2);
    EXPECT_EQ(two.line_table[3], 4);
    EXPECT_EQ(two.line_table[4], 65520);
    // No CR at the end: the unterminated line counts, and the entry after it is just past it.
    DocumentIndex open = index_of(*make_block("a\rbc"));
    EXPECT_EQ(open.text_end, 4);
    EXPECT_EQ(open.line_count, 2);
    EXPECT_EQ(open.line_table[2], 3);
    EXPECT_EQ(open.line_table[3], 5);
    EXPECT_EQ(open.line_table[4], 65520);
}

TEST(DocumentIndex, HeaderLineWithoutCarriageReturnTakesTheWholeDocument) {
    DocumentIndex index = index_of(*make_block("#Only a title"));
    EXPECT_EQ(index.line_count, 0);
    EXPECT_GT(index.text_start, index.text_end);
}

TEST(DocumentBlockCheck, RefusesBlocksOutsideTheFormat) {
    const struct {
        const char* what;
        std::unique_ptr<DocumentBlock> block;
        BlockFault fault;
    } cases[] = {
        {"a stored length of 0", make_block_with_length("", 0),
         BlockFault::stored_length_too_small},
        {"a stored length of 1", make_block_with_length("", 1),
         BlockFault::stored_length_too_small},
        {"a stored length of 50001", make_block_with_length("a\r", 50001),
         BlockFault::stored_length_too_large},
        {"a stored length of 65535", make_block_with_length("a\r", 65535),
         BlockFault::stored_length_too_large},
        {"a full block", make_block_with_length(std::string(49999, 'a'), 50000), BlockFault::none},
        {"6,998 lines", make_block(std::string(6998, '\r')), BlockFault::none},
        {"6,999 lines", make_block(std::string(6999, '\r')), BlockFault::too_many_lines},
        {"6,998 CRs and an unterminated line after them", make_block(std::string(6998, '\r') + "x"),
         BlockFault::too_many_lines},
        {"a header line is no line", make_block("#T\r" + std::string(6998, '\r')),
         BlockFault::none},
    };
    for (const auto& c : cases) {
        uint32_t lines = 0;
        EXPECT_EQ(check_document_block(*c.block, lines), c.fault) << c.what;
    }
    uint32_t lines = 0;
    check_document_block(*make_block(std::string(6998, '\r')), lines);
    EXPECT_EQ(lines, 6998u);
}

TEST(DocumentBlockCheck, MessagesNameTheLimitsAsWritten) {
    EXPECT_STREQ(describe_block_fault(BlockFault::stored_length_too_large),
                 "the stored length of the document block is above 50,000");
    EXPECT_STREQ(describe_block_fault(BlockFault::too_many_lines),
                 "the document has more than 6,998 lines");
}

TEST(DocumentIndex, NeverWritesPastTheLineTable) {
    // A block the check refuses, indexed all the same, stays inside its tables.
    auto block = make_block(std::string(20000, '\r'));
    DocumentIndex index = index_of(*block);
    EXPECT_LE(index.line_count + 1, line_table_entries);
    EXPECT_EQ(index.line_table[index.line_count + 2], 65520);
}

} // namespace
} // namespace tessel
