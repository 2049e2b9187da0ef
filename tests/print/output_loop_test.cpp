// Byte-exact output of the print job's output loop: pages, headers, form feeds and fill on
// the printer; files without them; link markers; screen-only ranges; Esc and pauses.

#include "print/golden_output.h"
#include "print/output_loop.h"
#include "print/print_range.h"
#include "viewer/page_view.h"

#include <gtest/gtest.h>

#include <string>

namespace tessel {
namespace {

using namespace std::string_literals;

// Runs output_loop without the dialog and compares the whole byte stream with one put together
// from the pieces in golden_output.h. LoopRun opens the fake printer output by hand and uses it
// for file jobs too, so to_file alone makes the difference between the destinations. Settings,
// range and keys have to be in place before run(), which also checks that the loop has closed the
// output. The first line of each document, "p" or "f", is not part of the expected output.
struct LoopRun : PrintFixture {
    explicit LoopRun(const std::string& document, bool to_file = false) : PrintFixture(document) {
        v.to_file = to_file;
        fake.printer_output.open = true;
        job.range = whole_document_range(v);
        job.output = &fake.printer_output; // the fake's keys can wait for its bytes
    }
    std::string run() {
        output_loop(v, job);
        EXPECT_FALSE(fake.printer_output.open);
        return fake.printer_output.bytes;
    }

    PrintJobState job;
};

struct PageCase {
    const char* name;
    int lines;
    uint16_t page_length;
    std::string expected;
};

TEST(OutputLoop, PrinterPages) {
    // With its header of six line ends, a page takes page length less 12 document lines: 66 gives
    // 54, 13 gives 1. The last page is filled until document lines and fill make 60, whatever the
    // page length: 6 lines get 54 line ends, 1 line gets 59, and 60 or more get none.
    const PageCase cases[] = {
        {"break at page length 66", 60, 66,
         header(1) + printed_lines(1, 54) + feed + header(2) + printed_lines(55, 60) +
             line_ends(54)},
        {"last page of 54 lines", 108, 66,
         header(1) + printed_lines(1, 54) + feed + header(2) + printed_lines(55, 108) +
             line_ends(6)},
        {"last page of 60 lines", 60, 72, header(1) + printed_lines(1, 60)},
        {"last page above 60 lines", 65, 80, header(1) + printed_lines(1, 65)},
        {"page length 13", 3, 13,
         header(1) + printed_lines(1, 1) + feed + header(2) + printed_lines(2, 2) + feed +
             header(3) + printed_lines(3, 3) + line_ends(59)},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoopRun run("p\r" + numbered_lines(c.lines));
        run.v.page_length = c.page_length;
        EXPECT_EQ(run.run(), c.expected);
    }
}

struct DocumentCase {
    const char* name;
    bool to_file, epson, style;
    std::string document, expected;
};

TEST(OutputLoop, StyleCodesTabsAndLinks) {
    // Holds each pair of style codes once (3 and 4, 6 and 5, 16 and 17) and a tab, which becomes
    // eight blanks whatever column it stands in.
    const std::string styled = "a\x03u\x04\x06"
                               "b\x05\x10i\x11\t.\r";
    // A link labelled 1 with style codes between its marker and its digits, and a link at the
    // end of a line.
    const std::string links = "Go 1\x03\x0f\x06\x10"
                              "123\x04 on\rMenu\x0f"
                              "7\r";
    // A link's marker, 0x0F, and the digits after it are left out, but style codes between them
    // still take effect: the visible label 1 stays, 123 goes. In the first four cases the setting
    // of the other destination has the opposite value, so a loop that read the wrong one would
    // fail.
    const DocumentCase cases[] = {
        {"Epson codes on", false, true, false, styled,
         header(1) +
             "a\x1b-\x01u\x1b-\x00\x1b"
             "Eb\x1b"
             "F\x1b"
             "4i\x1b"
             "5        .\r\n"s +
             line_ends(59)},
        {"Epson codes off", false, false, true, styled,
         header(1) + "aubi        .\r\n" + line_ends(59)},
        {"file with style characters", true, false, true, styled + "\nLF\r",
         "a\x03u\x04\x06"
         "b\x05\x10i\x11        .\r\n\nLF\r\n"},
        {"file without style characters", true, true, false, styled + "\nLF\r",
         "aubi        .\r\n\nLF\r\n"},
        {"links on the printer", false, true, true, links,
         header(1) +
             "Go 1\x1b-\x01\x1b"
             "E\x1b"
             "4\x1b-\x00 on\r\nMenu\r\n"s +
             line_ends(58)},
        {"links in a file", true, true, true, links, "Go 1\x03\x06\x10\x04 on\r\nMenu\r\n"},
        {"links in a file without style", true, true, false, links, "Go 1 on\r\nMenu\r\n"},
        {"two links in a row", true, true, true,
         "See 1\x0f"
         "12\x0f"
         "34 and\r",
         "See 1 and\r\n"},
    };
    for (const DocumentCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoopRun run("f\r" + c.document, c.to_file);
        run.v.send_epson_codes = c.epson;
        run.v.send_style_characters_to_file = c.style;
        EXPECT_EQ(run.run(), c.expected);
    }
}

TEST(OutputLoop, FileHasNoPagesButCountsThem) {
    LoopRun run("f\r" + numbered_lines(120), true);
    EXPECT_EQ(run.run(), printed_lines(1, 120));
    EXPECT_EQ(run.v.page_number, 3);
}

struct ScreenCase {
    const char* name;
    std::string document;
    uint16_t top_line;
    std::string expected;
};

TEST(OutputLoop, ScreenOnlyRange) {
    const ScreenCase cases[] = {
        {"document shorter than the window", numbered_lines(5), 1, printed_lines(1, 5)},
        {"window in the middle", numbered_lines(100), 40, printed_lines(40, 62)},
        {"window at an unterminated last line", numbered_lines(30) + "End", 9,
         printed_lines(9, 30) + "End"},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoopRun run("f\r" + c.document, true);
        // The window has to be in place first, since screen_only_range works out the range from
        // the viewer's state.
        show_page_from_line(run.v, c.top_line);
        run.job.range = screen_only_range(run.v);
        EXPECT_EQ(run.run(), c.expected);
    }
    LoopRun printer("p\r" + numbered_lines(5));
    show_page_from_line(printer.v, 1);
    printer.job.range = screen_only_range(printer.v);
    // On the printer a screen-only range still gets a header and fill, here 5 lines and 55 line
    // ends.
    EXPECT_EQ(printer.run(), header(1) + printed_lines(1, 5) + line_ends(55));
}

TEST(OutputLoop, EscapeEndsOutputOtherKeysAreDropped) {
    LoopRun cancelled("p\r" + numbered_lines(10));
    cancelled.fake.type("x");
    cancelled.fake.type_after_output(header(1).size() + 8, "q\x1b");
    // 'q' is dropped before one character, Esc read before the next.
    EXPECT_EQ(cancelled.run(), header(1) + printed_lines(1, 1) + "L");
    EXPECT_EQ(cancelled.fake.keys_left(), 0u);

    LoopRun kept("f\r" + numbered_lines(10), true);
    kept.fake.type("abc");
    EXPECT_EQ(kept.run(), printed_lines(1, 10));
    EXPECT_EQ(kept.fake.keys_left(), 0u);
}

TEST(OutputLoop, PauseAfterEachPage) {
    const std::string document = "p\r" + numbered_lines(60);
    LoopRun asked(document);
    asked.job.pause_after_each_page = true;
    EXPECT_THROW(asked.run(), KeyScriptExhausted);
    EXPECT_EQ(asked.fake.row_text(25).substr(0, 32), "Continue with next page ? (Y/N) ");

    // An answer typed ahead would be dropped by the keyboard test: it comes with the form feed.
    const size_t first_page = (header(1) + printed_lines(1, 54) + feed).size();
    LoopRun stopped(document);
    stopped.job.pause_after_each_page = true;
    stopped.fake.type_after_output(first_page, "n");
    // The form feed is sent, the header of the new page is not.
    EXPECT_EQ(stopped.run(), header(1) + printed_lines(1, 54) + feed);

    LoopRun continued(document);
    continued.job.pause_after_each_page = true;
    // One "y" is enough for 60 lines: nothing is asked after the last page, or the keys would run
    // out and run() would throw.
    continued.fake.type_after_output(first_page, "y");
    EXPECT_EQ(continued.run(), header(1) + printed_lines(1, 54) + feed + header(2) +
                                   printed_lines(55, 60) + line_ends(54));
    EXPECT_EQ(continued.fake.row_text(25).substr(0, 34), "  PRINTING (press Esc to cancel)  ");
}

TEST(OutputLoop, FailedStyleCodeInsideLinkEndsFileJob) {
    // The error comes between a link's marker and its digit. It has to end the job there, because
    // output_error_flag is refreshed after every character and a successful write of "b" would
    // clear it.
    LoopRun run("f\ra\x0f\x03"
                "5b\r",
                true);
    run.fake.printer_output.fail_once_at = 1; // the style code; later writes would succeed
    EXPECT_EQ(run.run(), "a");
    EXPECT_EQ(run.fake.bells, 1);
}

} // namespace
} // namespace tessel
