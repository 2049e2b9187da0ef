// `tessel bind --raw`: the document's bytes into a copy of the reader, and every refusal.

#include "document/document_block.h"
#include "tool_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

namespace tessel::tool_test {
namespace {

// Binds documents to a generated reader in the test folder and judges the tool by its exit status,
// its message and the bytes on disk. The success tests compare the finished book with the reader
// it was copied from, byte by byte or through document_of_book. The refusal tests expect status 1
// for files that cannot be bound and status 2 for a wrong command line, each with one line of
// message. The checks of err_ and out_ belong right after the run they judge.
class BindRawTest : public ToolTest {};

TEST_F(BindRawTest, WritesTheDocumentIntoACopyOfTheReader) {
    const std::string reader = make_reader();
    ::chmod(reader.c_str(), 0750);
    const Bytes template_bytes = read("reader");
    // The literal is split after \x0f because the digit 1 would otherwise be read as part of the
    // hex escape.
    const Bytes document = bytes_of("#Title\rline one\x03u\x04\r\x0f"
                                    "1\x00\xff");
    write("doc", document);

    ASSERT_EQ(run({"bind", "--raw", path("doc"), "-o", path("book"), "--reader", reader}), 0)
        << err_;
    const Bytes book = read("book");
    // The loop below indexes both files with one counter, so the sizes must agree before it runs.
    ASSERT_EQ(book.size(), template_bytes.size());
    EXPECT_EQ(document_of_book(book), document);
    EXPECT_EQ(read("reader"), template_bytes) << "the reader file must never change";

    // Only the stored length and the text area differ from the template: the text area holds
    // the document and then blanks, the colour defaults stay.
    const size_t block = 35; // where make_reader puts the block
    // The marker begins two bytes into the block, after the length word. This stops the test if
    // make_reader puts the block elsewhere, since the offsets below would then mean nothing.
    ASSERT_EQ(book[block + 2], 0x05);
    // The length word is the document's size plus one, low byte first: 49,999 bytes would give
    // 50,000, C350h, stored as 50h and C3h.
    EXPECT_EQ(book[block] | (book[block + 1] << 8), static_cast<int>(document.size() + 1));
    for (size_t i = 0; i < book.size(); ++i) {
        const bool in_text = i >= block + text_area_offset && i < block + colour_defaults_offset;
        // Behind the document the text area must be blank, and outside the text area the bytes
        // must equal the template's. The two length bytes and the document itself match neither
        // branch, as they were compared above.
        if (in_text && i - block - text_area_offset >= document.size()) {
            ASSERT_EQ(book[i], ' ') << "at byte " << i;
        } else if (!in_text && i != block && i != block + 1) {
            ASSERT_EQ(book[i], template_bytes[i]) << "at byte " << i;
        }
    }
    struct stat status {};
    ASSERT_EQ(::stat(path("book").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0750u) << "the book keeps the reader's permissions";
}

TEST_F(BindRawTest, MakesTheBookExecutableAndSetsTheColoursWhenGiven) {
    const std::string reader = make_reader();
    ::chmod(reader.c_str(), 0644);
    write("doc", std::string("text\r"));
    ASSERT_EQ(run({"bind", "--raw", path("doc"), "-o", path("book"), "--reader", reader,
                   "--colours", "1f,2E,30"}),
              0)
        << err_;
    const Bytes book = read("book");
    const size_t colours = 35 + colour_defaults_offset;
    EXPECT_EQ(book[colours], 0x1F);
    EXPECT_EQ(book[colours + 1], 0x2E);
    EXPECT_EQ(book[colours + 2], 0x30);
    struct stat status {};
    ASSERT_EQ(::stat(path("book").c_str(), &status), 0);
    // 0644 gains the three execute bits and becomes 0755; the read and write bits stay.
    EXPECT_EQ(status.st_mode & 07777, 0755u);
}

TEST_F(BindRawTest, TakesDocumentsAtTheLimits) {
    const std::string reader = make_reader();
    struct Case {
        const char* what;
        Bytes document;
    };
    // A CR ends a line, and text after the last CR counts as one more: 6,997 CRs and an x make
    // 6,998 lines. A header line is not counted, so #T and 6,998 CRs still fit.
    const Case cases[] = {
        {"49,999 bytes", Bytes(49999, 'a')},
        {"6,998 lines", Bytes(6998, '\r')},
        {"6,997 lines and an unterminated one",
         [] {
             Bytes d(6997, '\r');
             d.push_back('x');
             return d;
         }()},
        {"a header line and 6,998 lines",
         [] {
             Bytes d = bytes_of("#T\r");
             d.insert(d.end(), 6998, '\r');
             return d;
         }()},
    };
    for (const Case& c : cases) {
        write("doc", c.document);
        EXPECT_EQ(run({"bind", "--raw", path("doc"), "-o", path("book"), "--reader", reader}), 0)
            << c.what << ": " << err_;
        EXPECT_EQ(document_of_book(read("book")), c.document) << c.what;
    }
}

TEST_F(BindRawTest, RefusesWhatNoBookMayHoldAndWritesNothing) {
    const std::string reader = make_reader();
    make_reader("second", false);
    Bytes two_blocks = read("reader");
    const Bytes other = read("second");
    two_blocks.insert(two_blocks.end(), other.begin(), other.end());
    write("two-blocks", two_blocks);
    write("no-block", std::string("just some bytes"));
    Bytes short_block = bytes_of("xx\x05ZZZZZ");
    // There is one marker, so this reader passes the count and fails on room: the whole file has
    // 50,000 bytes, fewer than the 50,011 that the message names.
    short_block.resize(50000, ' ');
    write("short-block", short_block);
    // The link is a second name for the same file, so the refusal cannot rest on comparing paths.
    ASSERT_EQ(::link(reader.c_str(), path("hard-link").c_str()), 0);

    struct Case {
        const char* what;
        Bytes document;
        std::string reader;
        // A name in the test folder, turned into a path at the run, while reader is already a full
        // path.
        std::string output;
        std::vector<std::string> message; // parts the message must hold
    };
    // Holds 6,999 line ends, one more than a document may have.
    const Bytes seven_thousand = Bytes(6999, '\r');
    Bytes unterminated(6998, '\r');
    unterminated.push_back('x');
    // The position in the marker case counts from 1: ab is bytes 1 and 2, so the marker starts at
    // byte 3.
    const std::vector<Case> cases = {
        {"too big", Bytes(50000, 'a'), reader, "book", {"doc:", "50,000 bytes", "49,999"}},
        {"too many lines", seven_thousand, reader, "book", {"doc:", "6,999 lines", "6,998"}},
        {"an unterminated line too many", unterminated, reader, "book", {"6,999 lines"}},
        {"empty", {}, reader, "book", {"doc:", "empty", "0 bytes"}},
        {"holds the marker",
         bytes_of("ab\x05ZZZZZ\r"),
         reader,
         "book",
         {"doc:", "block marker", "byte 3", "template"}},
        {"two markers",
         bytes_of("x\r"),
         path("two-blocks"),
         "book",
         {"two-blocks:", "found 2 block markers", "exactly one"}},
        {"no marker",
         bytes_of("x\r"),
         path("no-block"),
         "book",
         {"no-block:", "found 0 block markers"}},
        {"no room after the marker",
         bytes_of("x\r"),
         path("short-block"),
         "book",
         {"short-block:", "no room", "50,011"}},
        {"output is the reader", bytes_of("x\r"), reader, "reader", {"reader", "itself"}},
        {"output is a link to the reader",
         bytes_of("x\r"),
         reader,
         "hard-link",
         {"hard-link", "itself"}},
        {"no reader file", bytes_of("x\r"), path("missing"), "book", {"missing", "cannot read"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("doc", c.document);
        const Bytes reader_before = read("reader");
        EXPECT_EQ(run({"bind", "--raw", path("doc"), "-o", path(c.output), "--reader", c.reader}),
                  1);
        for (const std::string& part : c.message) {
            EXPECT_NE(err_.find(part), std::string::npos) << "message: " << err_;
        }
        EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 1) << err_;
        EXPECT_NE(::access(path("book").c_str(), F_OK), 0) << "no book may be written";
        // Matters most where the output is the reader or its hard link, as a write there would
        // change the reader's bytes.
        EXPECT_EQ(read("reader"), reader_before);
    }
}

TEST_F(BindRawTest, UsageErrorsGiveStatusTwoAndAOneLineHint) {
    write("doc", std::string("x\r"));
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"bind", "--raw", path("doc")},
        {"bind", "--raw", "-o", path("book")},
        {"bind", "--raw", path("doc"), "-o", path("book"), "--colours", "70,9F"},
        {"bind", "--raw", path("doc"), "-o", path("book"), "--colours", "70,9G,9E"},
        {"bind", "--raw", path("doc"), "-o", path("book"), "--frobnicate"},
        // bind --raw takes one document for each volume; the other commands take one file.
        {"bind", path("doc"), path("other"), "-o", path("book")},
        {"extract", path("doc"), path("other")},
        {"extract", path("doc"), "--volume", "2"},
        {"extract", path("doc"), "--raw", "--volume", "65"},
        {"bind", path("doc"), "-o", path("book"), "--colours", "70,9F,9E"},
        {"publish", path("doc")},
        {"info", path("doc"), "-o", path("x")},
        {"check", path("doc"), "--reader", path("x")},
        {"bind", "--raw", path("doc"), "-o"},
    };
    for (const auto& arguments : cases) {
        EXPECT_EQ(run(arguments), 2) << ::testing::PrintToString(arguments);
        EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 1) << err_;
        EXPECT_NE(err_.find("tessel --help"), std::string::npos) << err_;
    }
}

TEST_F(BindRawTest, HelpAndVersion) {
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_NE(out_.find("tessel bind --raw DOCUMENT -o BOOK"), std::string::npos);
    EXPECT_EQ(run({"--version"}), 0);
    // TESSEL_VERSION has to be a string literal, since the compiler joins it with its neighbours.
    EXPECT_EQ(out_, "tessel " TESSEL_VERSION "\n");
}

} // namespace
} // namespace tessel::tool_test
