// The print dialog through typed keys: the questions in their order, Esc at every step, the
// page length input, the failures, and whole jobs with their exact output.

#include "print/golden_output.h"
#include "print/print_job.h"
#include "print/printer_ready.h"
#include "support/key_script.h"
#include "viewer/page_view.h"

#include <gtest/gtest.h>

#include <string>

namespace tessel {
namespace {

// A print job started on the first page of a document; `run` types the keys and returns
// false when the job was still waiting for a key when they ran out.
struct DialogRun : PrintFixture {
    explicit DialogRun(const std::string& document) : PrintFixture(document) {
        // Puts the window on the first page, so that a screen-only job has a known range.
        show_page_from_line(v, 1);
    }
    // True means only that print_job returned by itself, which it also does after Esc or a
    // failure. After false the screen is as the job left it while waiting, so bottom_row shows the
    // open question.
    bool run(const std::string& keys) {
        fake.type(pc_keys(keys));
        try {
            print_job(v);
            return true;
        } catch (const KeyScriptExhausted&) {
            return false;
        }
    }
    std::string bottom_row(size_t length) const { return fake.row_text(25).substr(0, length); }
    // The message line as the notice shown during the job stood there.
    std::string notice_shown() const {
        // Gives an empty text unless there was exactly one delay, so a comparison with a notice
        // also fails when the notice is missing or shown twice.
        return fake.bottom_rows_at_delay.size() == 1 ? fake.bottom_rows_at_delay[0] : "";
    }
    bool nothing_opened() const {
        return fake.printer_opens == 0 && fake.outputs.empty() && fake.printer_output.bytes.empty();
    }
};

// The first letter of the document decides what the dialog offers: with "p" it goes straight to
// the printer's questions, with "f" it first asks for printer or file.
const std::string printer_document = "pPrinted\r" + numbered_lines(3);
const std::string file_document = "fFiled\r" + numbered_lines(3);

struct QuestionCase {
    std::string document, keys, shown;
};

TEST(PrintDialog, QuestionsInOrder) {
    // "OUTFILE" takes 7 cells and these 21 blanks the rest of the 28.
    const std::string field_of_28(21, ' ');
    // The keys of each case run out at the question in `shown`. Screen only skips the page length
    // and the pause and goes on to the Epson codes. A key that is no answer leaves the question
    // standing, and at the pause question that includes Esc.
    const QuestionCase cases[] = {
        {file_document, "", "Send to <P>rinter or <F>ile ? "},
        {printer_document, "", "<S>creen only or <W>hole manuscript ? "},
        {file_document, "x<enter>p", "<S>creen only or <W>hole manuscript ? "},
        // Down is 0 and 'P': the printer; Del is 0 and 'S': screen only.
        {file_document, "<down>", "<S>creen only or <W>hole manuscript ? "},
        {printer_document, "<del>", "Send standard Epson printer codes ? (Y/N) "},
        {printer_document, "w", "Printing page length:  66   "},
        {printer_document, "W<enter>", "Pause after each page ? (Y/N) "},
        {printer_document, "w<enter><esc><enter>x", "Pause after each page ? (Y/N) "},
        {printer_document, "w<enter>n", "Send standard Epson printer codes ? (Y/N) "},
        {printer_document, "s", "Send standard Epson printer codes ? (Y/N) "},
        {file_document, "fw", "Send special style characters to file ? (Y/N) "},
        {file_document, "FWy", "Send to file: OUTFILE" + field_of_28},
    };
    for (const QuestionCase& c : cases) {
        SCOPED_TRACE(c.keys);
        DialogRun job(c.document);
        EXPECT_FALSE(job.run(c.keys));
        EXPECT_EQ(job.bottom_row(c.shown.size()), c.shown);
        EXPECT_EQ(job.fake.printer_opens, 0);
    }
}

TEST(PrintDialog, EscapeAtEveryStepOpensNothing) {
    // In "w12<enter><esc>" the 12 is refused, so the Esc still belongs to the page length input.
    // `shown` is not used here.
    const QuestionCase cases[] = {
        {file_document, "<esc>", ""},
        {file_document, "p<esc>", ""},
        {printer_document, "<esc>", ""},
        {printer_document, "w<esc>", ""},
        {printer_document, "w12<enter><esc>", ""},
        {file_document, "fwn<esc>", ""},
        {file_document, "fwnNAME<esc>", ""},
    };
    for (const QuestionCase& c : cases) {
        SCOPED_TRACE(c.keys);
        DialogRun job(c.document);
        EXPECT_TRUE(job.run(c.keys));
        EXPECT_TRUE(job.nothing_opened());
        EXPECT_EQ(job.fake.keys_left(), 0u);
    }
}

TEST(PrintDialog, ReaderKeepsRunningAndNeedsPermission) {
    FakePlatform cancelled;
    // Esc ends only the dialog: the Down after it goes to the reader, whose own bottom row is
    // back.
    cancelled.type(pc_keys("p<esc><down>"));
    EXPECT_EQ(run_session(cancelled, *make_block(file_document)), -1);
    EXPECT_EQ(cancelled.row_text(25).substr(8, 9), "<P>rint, ");

    FakePlatform not_allowed;
    // The document's first line starts with "#", neither "p" nor "f", so both keys are read
    // without starting a print job.
    not_allowed.type(pc_keys("pP"));
    EXPECT_EQ(run_session(not_allowed, *make_block("#Title\r" + numbered_lines(3))), -1);
    EXPECT_EQ(not_allowed.row_text(25).substr(0, 7), " End   ");
    EXPECT_EQ(not_allowed.reads, 2);
    EXPECT_EQ(not_allowed.printer_opens, 0);
}

struct PageLengthCase {
    std::string keys;
    uint16_t page_length;
    std::string shown;
};

TEST(PrintDialog, PageLengthInput) {
    const std::string asked = "Printing page length:  ";
    const std::string pause = "Pause after each page ? (Y/N) ";
    // Lengths from 13 to 199 are accepted. A number outside them stays in the field and leaves the
    // stored length at 50. Text that is no number, an empty field or a blank after the digits puts
    // 66 in both and asks again, while leading blanks, a plus sign and leading zeros are allowed.
    const PageLengthCase cases[] = {
        {"", 50, asked + "50   "},
        {"12<enter>", 50, asked + "12   "},
        {"200<enter>", 50, asked + "200  "},
        {"-5<enter>", 50, asked + "-5   "},
        {"abc<enter>", 66, asked + "66   "},
        {"<bs><bs><enter>", 66, asked + "66   "},
        {"72 <enter>", 66, asked + "66   "},
        {"13<enter>", 13, pause},
        {"199<enter>", 199, pause},
        {" 72<enter>", 72, pause},
        {"+0072<enter>", 72, pause},
        {"<enter>", 50, pause},
        {"200<enter>199<enter>", 199, pause},
    };
    for (const PageLengthCase& c : cases) {
        SCOPED_TRACE(c.keys);
        DialogRun job(printer_document);
        // A start value other than 66 tells a length that was left alone from one that was set
        // back to 66.
        job.v.page_length = 50;
        EXPECT_FALSE(job.run("w" + c.keys));
        EXPECT_EQ(job.v.page_length, c.page_length);
        EXPECT_EQ(job.bottom_row(c.shown.size()), c.shown);
    }
}

TEST(PrintDialog, PageLengthKeptForLaterJobs) {
    DialogRun job(printer_document);
    // The keys answer in turn: whole manuscript, length 72, no pause, Epson codes.
    ASSERT_TRUE(job.run("w72<enter>ny"));
    const std::string first = set_page_length(72) + header(1) + printed_lines(1, 3) + line_ends(57);
    EXPECT_EQ(job.fake.printer_output.bytes, first);
    // A screen-only job sends the kept length without asking for it.
    ASSERT_TRUE(job.run("sy"));
    // The fake printer keeps the bytes of both jobs one after the other, so the second must have
    // sent exactly the same again, page length command included.
    EXPECT_EQ(job.fake.printer_output.bytes, first + first);
    EXPECT_FALSE(job.run("w"));
    EXPECT_EQ(job.bottom_row(28), "Printing page length:  72   ");
}

TEST(PrintDialog, WholePrinterJob) {
    DialogRun job("p\r" + numbered_lines(60));
    // Enter accepts the 66 on offer. The 60 lines then make a page of 54 and one of 6 lines with
    // 54 line ends of fill.
    ASSERT_TRUE(job.run("w<enter>ny"));
    EXPECT_EQ(job.fake.printer_output.bytes, set_page_length(66) + header(1) +
                                                 printed_lines(1, 54) + feed + header(2) +
                                                 printed_lines(55, 60) + line_ends(54));
    EXPECT_FALSE(job.fake.printer_output.open);
    EXPECT_EQ(job.fake.printer_opens, 1);
    EXPECT_EQ(job.bottom_row(34), "  PRINTING (press Esc to cancel)  ");
}

TEST(PrintDialog, ScreenOnlyPrinterJobByExtendedKeys) {
    DialogRun job("f\r\x06"
                  "Bold\x05\r" +
                  numbered_lines(30));
    // Down chooses the printer, Del screen only; the Epson codes are answered no.
    ASSERT_TRUE(job.run("<down><del>n"));
    // The page length command is sent even when the Epson codes are refused; the answer only drops
    // the style codes around "Bold".
    EXPECT_EQ(job.fake.printer_output.bytes,
              set_page_length(66) + header(1) + "Bold\r\n" + printed_lines(1, 22) + line_ends(37));
}

struct FileCase {
    std::string keys, name, bytes;
};

TEST(PrintDialog, FileJobs) {
    const std::string document = "f\r\tTab\x03u\x04\x0f"
                                 "2\r" +
                                 numbered_lines(60);
    // The second case presses End first because a printable first key would replace the offered
    // name instead of adding to it. In both files the tab becomes eight blanks, the link's marker
    // and digit are gone, and the 60 lines run on without a page break.
    const FileCase cases[] = {
        {"fwy<enter>", "OUTFILE", "        Tab\x03u\x04\r\n" + printed_lines(1, 60)},
        {"fwn<end>.TXT<enter>", "OUTFILE.TXT", "        Tabu\r\n" + printed_lines(1, 60)},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.keys);
        DialogRun job(document);
        ASSERT_TRUE(job.run(c.keys));
        ASSERT_EQ(job.fake.outputs.count(c.name), 1u);
        EXPECT_EQ(job.fake.outputs[c.name].bytes, c.bytes);
        EXPECT_FALSE(job.fake.outputs[c.name].open);
        EXPECT_EQ(job.fake.printer_opens, 0);
        EXPECT_EQ(job.bottom_row(18), "  SENDING TO FILE ");
    }
}

TEST(PrintDialog, PrinterReadyStatus) {
    // The table fits one rule: bits 7 and 4 set, bits 5 and 3 clear, the others ignored. 0xD7
    // masked with 0xB8 gives 0x90 and is ready; 0xB0 has bit 5 and 0x98 has bit 3, so they are
    // not.
    const std::pair<uint8_t, bool> statuses[] = {
        {0x90, true},  {0xD7, true},  {0x10, false}, {0x80, false},
        {0xB0, false}, {0x98, false}, {0x00, false}, {0xFF, false},
    };
    for (auto [status, ready] : statuses) {
        PrintFixture f("p\r");
        f.fake.printer_status = status;
        EXPECT_EQ(printer_ready(f.v), ready) << int(status);
    }
}

TEST(PrintDialog, PrinterNotReady) {
    DialogRun job(printer_document);
    job.fake.printer_status = 0x30; // selected, out of paper
    // The status is tested after the range is chosen and before the page length, so the job
    // returns with the Enter unread.
    EXPECT_TRUE(job.run("w<enter>"));
    EXPECT_EQ(job.fake.bells, 1);
    EXPECT_EQ(job.notice_shown().substr(0, 24), "   PRINTER NOT READY    ");
    EXPECT_TRUE(job.nothing_opened());
    EXPECT_EQ(job.fake.keys_left(), 1u); // the page length was not asked
}

TEST(PrintDialog, ExistingFile) {
    DialogRun asked(file_document);
    asked.fake.files["OUT.TXT"] = "old text";
    EXPECT_FALSE(asked.run("fwyOUT.TXT<enter>"));
    EXPECT_EQ(asked.bottom_row(40), "File already exists.  Overwrite ? (Y/N) ");

    // "n" ends the whole job; it does not go back to the name.
    DialogRun kept(file_document);
    kept.fake.files["OUT.TXT"] = "old text";
    EXPECT_TRUE(kept.run("fwyOUT.TXT<enter>n"));
    EXPECT_EQ(kept.fake.files["OUT.TXT"], "old text");
    EXPECT_TRUE(kept.nothing_opened());

    DialogRun replaced(file_document);
    replaced.fake.files["OUT.TXT"] = "old text";
    EXPECT_TRUE(replaced.run("fwyOUT.TXT<enter>y"));
    EXPECT_EQ(replaced.fake.outputs["OUT.TXT"].bytes, printed_lines(1, 3));
}

// A device, a named pipe, a socket, a folder or a link by the name typed: no question, nothing
// opened, a notice; the same when a regular file is swapped for one after the question.
TEST(PrintDialog, NameThatIsNoFile) {
    DialogRun refused(file_document);
    refused.fake.not_files.insert("/dev/sda");
    EXPECT_TRUE(refused.run("fwy/dev/sda<enter>"));
    EXPECT_EQ(refused.notice_shown().substr(0, 17), "    NOT A FILE   ");
    EXPECT_EQ(refused.fake.bells, 0);
    EXPECT_TRUE(refused.nothing_opened());
    EXPECT_EQ(refused.fake.keys_left(), 0u) << "no overwrite question";

    DialogRun swapped(file_document);
    swapped.fake.files["OUT.TXT"] = "old text";
    swapped.fake.swapped_before_creation.insert("OUT.TXT");
    EXPECT_TRUE(swapped.run("fwyOUT.TXT<enter>y"));
    EXPECT_EQ(swapped.notice_shown().substr(0, 17), "    NOT A FILE   ");
    EXPECT_TRUE(swapped.nothing_opened());
}

TEST(PrintDialog, FileFaultsEndTheJobWithANotice) {
    const struct {
        const char* what;
        std::string document;
        void (*fault)(FakePlatform&);
        const char* keys;
        std::string notice; // how the notice begins
        int bells;
        std::string written; // what OUTFILE holds; empty: no file opened
    } cases[] = {
        {"a file that cannot be created", file_document,
         [](FakePlatform& fake) { fake.uncreatable.insert("NO/SUCH/FOLDER"); },
         "fwyNO/SUCH/FOLDER<enter>", "File not found ", 0, ""},
        // The job stops at the first failed character: one bell, one notice.
        {"the disk full in the middle of the job", "f\r" + numbered_lines(10),
         [](FakePlatform& fake) { fake.disk_capacity = 20; }, "fwy<enter>", "Out of disk space ", 1,
         printed_lines(1, 10).substr(0, 20)},
        {"a file that cannot be written out when closed", file_document,
         [](FakePlatform& fake) { fake.file_close_fails = true; }, "fwy<enter>",
         "Out of disk space ", 1, printed_lines(1, 3)},
    };
    for (const auto& c : cases) {
        DialogRun job(c.document);
        c.fault(job.fake);
        EXPECT_TRUE(job.run(c.keys)) << c.what;
        EXPECT_EQ(job.notice_shown().substr(0, c.notice.size()), c.notice) << c.what;
        EXPECT_EQ(job.fake.bells, c.bells) << c.what;
        if (c.written.empty()) {
            EXPECT_TRUE(job.nothing_opened()) << c.what;
        } else {
            EXPECT_EQ(job.fake.outputs["OUTFILE"].bytes, c.written) << c.what;
            EXPECT_FALSE(job.fake.outputs["OUTFILE"].open) << c.what;
        }
    }
}

TEST(PrintDialog, PrinterWriteFailuresAreNotReported) {
    DialogRun job(printer_document);
    // The 10 bytes are the 3 of the page length command and 7 blanks of the header.
    job.fake.printer_output.capacity = 10;
    EXPECT_TRUE(job.run("sy"));
    EXPECT_EQ(job.fake.printer_output.bytes, (set_page_length(66) + header(1)).substr(0, 10));
    EXPECT_EQ(job.fake.bells, 0);
    // The fake's clock has not moved, so no notice was held on screen.
    EXPECT_EQ(job.fake.now, 0u);
    EXPECT_FALSE(job.fake.printer_output.open);
}

} // namespace
} // namespace tessel
