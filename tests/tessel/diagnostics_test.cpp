// Every error and warning of a source, with the line and column it is reported at.

#include "source/book_compiler.h"
#include "tool_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

namespace tessel::tool_test {
namespace {

// Compiles small sources in memory and compares the diagnostics with a table of what must be found
// and where. Each DiagnosticCase pairs a source with its Expected entries, and expect_diagnostics
// walks the two lists side by side, so a diagnostic too few or too many fails the case. Further
// tests put sources exactly at a limit and one step past it, or check which diagnostics are kept
// when there are too many to show. The last tests run the tool itself for the printed form, the
// streams and the exit status.
struct Expected {
    uint32_t line;
    // Counted from 1 in characters, not bytes: in "ab€ 日" the € is column 3 and 日 is column 5,
    // although € takes three bytes in UTF-8.
    uint32_t column;
    bool warning;
    std::string part; // a part of the message
};

struct DiagnosticCase {
    const char* what;
    std::string source;
    // In source order; an empty list says that the source must compile without an error or a
    // warning.
    std::vector<Expected> expected;
};

void expect_diagnostics(const DiagnosticCase& c) {
    Diagnostics diagnostics;
    compile_source(bytes_of(c.source), diagnostics);
    const std::vector<Diagnostic> found = diagnostics.in_source_order();
    std::ostringstream all;
    diagnostics.print(all, "s");
    ASSERT_EQ(found.size(), c.expected.size()) << c.what << ":\n" << all.str();
    for (size_t i = 0; i < found.size(); ++i) {
        const Expected& e = c.expected[i];
        EXPECT_EQ(found[i].origin.line, e.line) << c.what << ": " << found[i].message;
        EXPECT_EQ(found[i].origin.column, e.column) << c.what << ": " << found[i].message;
        EXPECT_EQ(found[i].is_warning, e.warning) << c.what << ": " << found[i].message;
        const std::string shown = found[i].message + found[i].source_advice;
        EXPECT_NE(shown.find(e.part), std::string::npos)
            << c.what << ": '" << shown << "' lacks '" << e.part << "'";
    }
}

TEST(SourceErrors, EachAtItsPlace) {
    // One character past the limit of 43. The address starts at column 10, behind the directive
    // and a blank, so its 44th character is at column 53, where the error is expected.
    const std::string wide_address(44, 'a');
    // Some literals are split after a hex escape because the b that follows is a hex digit and
    // would join it. In the block marker case the letters follow the closing brace directly; the
    // code that the brace writes starts the marker, hence column 9.
    const std::vector<DiagnosticCase> cases = {
        {"unknown markup word", "x {frob y}\n", {{1, 3, false, "unknown markup word 'frob'"}}},
        {"unknown directive", "@titel x\n", {{1, 1, false, "unknown directive '@titel'"}}},
        {"a lone @", "@\n", {{1, 1, false, "write \\@"}}},
        {"unknown anchor", "{link 1 nowhere}\n", {{1, 9, false, "unknown anchor 'nowhere'"}}},
        {"link beyond the line count",
         "{link 1 #3}\nb\n",
         {{1, 9, false, "a link to line 3, but the book has 2 lines"}}},
        {"link to line 0", "{link 1 #0}\n", {{1, 9, false, "line 0"}}},
        {"unmappable character",
         "ab€ 日\n",
         {{1, 3, false, "'€' (U+20AC) has no code page 437 form"}, {1, 5, false, "U+65E5"}}},
        {"control character",
         "a\x01"
         "b\x7f\n",
         {{1, 2, false, "control character U+0001"}, {1, 4, false, "{byte 127}"}}},
        {"glyph of a style code", "x ♥\n", {{1, 3, false, "byte 3"}}},
        {"glyph of the TAB", "○\n", {{1, 1, false, "{tab}"}}},
        {"glyph of the link marker", "☼\n", {{1, 1, false, "link marker"}}},
        {"glyph of the line end in the title", "@title a♪\n", {{1, 9, false, "end the title"}}},
        {"not UTF-8",
         "a\xff"
         "b\xc3\n",
         {{1, 2, false, "FFh is not UTF-8"}, {1, 3, false, "C3h is not UTF-8"}}},
        {"a CR alone", "a\rb\n", {{1, 2, false, "CR that ends no line"}}},
        {"a brace that closes nothing", "a}b\n", {{1, 2, false, "closes nothing"}}},
        {"a group not closed on its line",
         "x {b bold\ny}\n",
         {{1, 3, false, "{b is not closed on this line"}, {2, 2, false, "closes nothing"}}},
        {"a form not closed", "{link 1 a\n", {{1, 1, false, "not closed on this line"}}},
        {"a group without text", "{b}\n", {{1, 1, false, "needs a text"}}},
        {"empty braces", "a{}\n", {{1, 2, false, "without a markup word"}}},
        {"a digit right after a link",
         "{link 1 #1}2\n",
         {{1, 12, false, "digit right after a link"}}},
        {"join before the line end", "a{join}b\n", {{1, 2, false, "must end its line"}}},
        {"an anchor set twice",
         "{anchor a}\nx {anchor a}\n",
         {{2, 11, false, "already set at line 1"}}},
        {"a bad anchor name", "{anchor 1a}\n", {{1, 9, false, "not an anchor name"}}},
        {"a line number without #", "{link 1 5}\n", {{1, 9, false, "#5"}}},
        {"a label that is no digit 1..9",
         "{link 0 a}\n{anchor a}\n",
         {{1, 7, false, "one digit 1..9"}}},
        {"a link without target", "{link}\n", {{1, 1, false, "{link TARGET}"}}},
        {"a form with arguments it does not take",
         "{tab 2}\n",
         {{1, 6, false, "takes no argument"}}},
        {"a directive given twice", "@title a\n@title b\n", {{2, 1, false, "given twice"}}},
        {"print value", "@print all\n", {{1, 8, false, "none, printer or file"}}},
        {"scheme number", "@colours 19\n", {{1, 10, false, "0..18"}}},
        {"colour attributes", "@colours normal 1F\n", {{1, 10, false, "normal XX"}}},
        {"print default value", "@epson-codes maybe\n", {{1, 14, false, "on or off"}}},
        {"address too long",
         "@address " + wide_address + "\nx\n",
         {{1, 53, false, "at most 43 characters; this one has 44"}}},
        {"emphasis in the title", "@title {b x}\n", {{1, 8, false, "no place in the title"}}},
        {"a link in the title", "@title {link 1 #1}\n", {{1, 8, false, "no place in the title"}}},
        {"a CR in the title", "@title {byte 13}\n", {{1, 14, false, "end the title line"}}},
        {"byte out of range",
         "{byte 256 x}\n",
         {{1, 7, false, "0..255"}, {1, 11, false, "0..255"}}},
        {"a first line that makes a header", "pizza\n", {{1, 1, false, "header line"}}},
        {"an empty source", "", {{1, 1, false, "empty document"}}},
        {"a source of directives only", "@comment nothing\n", {{1, 1, false, "empty document"}}},
        {"the block marker", "{b sleep}ZZZZZ\n", {{1, 9, false, "block marker"}}},
    };
    for (const DiagnosticCase& c : cases) {
        expect_diagnostics(c);
    }
}

TEST(SourceErrors, LimitsAreReportedWhereTheyAreCrossed) {
    // Lines of 79 characters and their line end: 80 bytes each.
    std::string lines;
    // 624 lines of 80 bytes are 49,920, which leaves 79 bytes up to the limit.
    for (int i = 0; i < 624; ++i) {
        lines += std::string(79, 'a') + "\n";
    }
    expect_diagnostics({"49,999 bytes", lines + std::string(78, 'a') + "\n", {}});
    expect_diagnostics({"50,000 bytes",
                        lines + std::string(79, 'a') + "\n",
                        {{625, 80, false, "passes 49,999 bytes here (it has 50,000)"}}});
    expect_diagnostics({"6,998 lines", std::string(6998, '\n'), {}});
    expect_diagnostics({"6,999 lines",
                        "@title T\n" + std::string(6999, '\n'),
                        {{7000, 1, false, "document line 6,999 starts here"}}});
}

TEST(SourceErrors, NestingDeeperThanSixtyFourGroups) {
    // Found by fuzzing: thousands of nested groups once exhausted the stack.
    std::string deep;
    for (int i = 0; i < 20000; ++i) {
        deep += "{b ";
    }
    // Each opening takes three characters, so the 65th starts at column 64 * 3 + 1 = 193. The one
    // report stands for the whole line: the groups left open get none of their own.
    expect_diagnostics({"20,000 open groups", deep + "\n", {{1, 193, false, "more than 64 deep"}}});
    const std::string closed = [] {
        std::string text;
        for (int i = 0; i < 9000; ++i) {
            text += "{i ";
        }
        return text + "x" + std::string(9000, '}') + "\n";
    }();
    // Closed or not, the report is the same, and the closing braces of the groups past the limit
    // bring no reports of their own.
    expect_diagnostics({"9,000 closed groups", closed, {{1, 193, false, "more than 64 deep"}}});
    std::string sixty_four;
    for (int i = 0; i < 64; ++i) {
        sixty_four += "{u ";
    }
    // 64 groups is the deepest nesting taken, so this must give nothing.
    expect_diagnostics({"64 groups", sixty_four + "x" + std::string(64, '}') + "\n", {}});
}

TEST(SourceErrors, AnErrorAfterAHundredWarningsIsStillShown) {
    // 150 lines too wide for the screen (warnings), then one unknown markup word (the error
    // that keeps the book from being written).
    std::string source;
    for (int i = 0; i < 150; ++i) {
        source += std::string(81, 'w') + "\n";
    }
    source += "{frob x}\n";
    Diagnostics diagnostics;
    compile_source(bytes_of(source), diagnostics);
    const std::vector<Diagnostic> shown = diagnostics.in_source_order();
    // 151 were found, and the cap keeps 100: the error and the first 99 warnings.
    ASSERT_EQ(shown.size(), Diagnostics::most_shown);
    // The error has priority when the list is cut, yet it stands last because the list is sorted
    // by place.
    EXPECT_FALSE(shown.back().is_warning);
    EXPECT_EQ(shown.back().origin.line, 151u);
    EXPECT_EQ(shown[98].origin.line, 99u) << "the first warnings make up the rest";
    std::ostringstream printed;
    diagnostics.print(printed, "s");
    EXPECT_NE(printed.str().find("s: showing the first 100 of 151 errors and warnings (the "
                                 "errors first)\n"),
              std::string::npos)
        << printed.str();
    EXPECT_NE(printed.str().find("s:151:1: unknown markup word 'frob'"), std::string::npos);
}

TEST(SourceWarnings, EachAtItsPlace) {
    std::string ten_links;
    for (int i = 0; i < 10; ++i) {
        // Each link and its blank take 12 characters, so the tenth starts at column 9 * 12 + 1 =
        // 109.
        ten_links += "{link 1 #1} ";
    }
    const std::vector<DiagnosticCase> cases = {
        {"a link without a label that is a menu pick",
         "see {link intro}\n{anchor intro}x\n",
         {{1, 5, true, "only Alt-1 (menu pick 1) leads there"}}},
        {"a link without a label that is no menu pick",
         std::string(99, '\n') + "x {link #1}\n",
         {{100, 3, true, "nothing leads there"}}},
        {"a blank between label and marker",
         "1 {link #1}\n",
         {{1, 3, true, "without a label digit"}}},
        {"a label before a code is still a label", "{b 1}{link #1}\n", {}},
        {"ten links in lines 1..99",
         ten_links + "\n",
         {{1, 109, true, "tenth link in lines 1..99"}}},
        {"the tenth link after line 99 is no menu pick",
         std::string(99, '\n') + ten_links + "\n",
         {}},
        {"emphasis still on at the end",
         "a\n{b+}x {u+}y{u-} {i+}\n",
         {{2, 1, true, "bold switched on here is still on"},
          {2, 17, true, "italic switched on here"}}},
        {"a line wider than the screen",
         std::string(85, 'w') + "\n",
         {{1, 81, true, "85 columns wide on screen"}}},
        {"TABs count 8", std::string(10, '\t') + "x\n", {{1, 11, true, "81 columns wide"}}},
        {"a TAB that runs past column 80 loses nothing",
         std::string(74, 'a') + "\tb\n",
         {{1, 76, true, "83 columns wide"}}},
        {"codes and links take no columns",
         "{b " + std::string(77, 'a') + "}{link 2 #1}{u b}\n",
         {}},
        {"a title wider than the title row",
         "@title " + std::string(81, 't') + "\nx\n",
         {{1, 88, true, "the title is 81 columns wide"}}},
    };
    for (const DiagnosticCase& c : cases) {
        expect_diagnostics(c);
    }
}

// These tests go through the tool's command line, while the ones above call the compiler directly.
class CheckCommandTest : public ToolTest {};

TEST_F(CheckCommandTest, ReportsFileLineColumnAndTheExitStatus) {
    write("warn.tsl", std::string("see {link x}\n{anchor x}{b+}x\n"));
    EXPECT_EQ(run({"check", path("warn.tsl")}), 0);
    // The whole text is compared, so the names in square brackets, the spacing and the order are
    // part of the check. {anchor x} takes ten characters, which puts {b+} at column 11.
    EXPECT_EQ(err_, path("warn.tsl") +
                        ":1:5: warning: a link without a label digit in front: "
                        "no digit key follows it, only Alt-1 (menu pick 1) leads "
                        "there [unlabelled-link]\n" +
                        path("warn.tsl") +
                        ":2:11: warning: bold switched on here is still on at the end of the "
                        "book [emphasis-left-on]\n");
    EXPECT_NE(out_.find("of 49,999 bytes"), std::string::npos);

    write("bad.tsl", std::string("ok\n{link 1 gone}\n"));
    // An error gives status 1, where warnings alone gave 0.
    EXPECT_EQ(run({"check", path("bad.tsl")}), 1);
    EXPECT_EQ(err_, path("bad.tsl") + ":2:9: unknown anchor 'gone'\ntessel: " + path("bad.tsl") +
                        ": 1 error; no book written\n");
}

TEST_F(CheckCommandTest, BindWritesNothingWhenTheSourceHasErrors) {
    const std::string reader = make_reader();
    write("bad.tsl", std::string("{nonsense}\n"));
    EXPECT_EQ(run({"bind", path("bad.tsl"), "-o", path("book"), "--reader", reader}), 1);
    EXPECT_NE(err_.find(":1:1: unknown markup word 'nonsense'"), std::string::npos) << err_;
    // Has to come before the second bind, which writes a book under the same name.
    EXPECT_NE(::access(path("book").c_str(), F_OK), 0);

    write("warn.tsl", std::string("{b+}fine\n"));
    EXPECT_EQ(run({"bind", path("warn.tsl"), "-o", path("book"), "--reader", reader}), 0);
    EXPECT_NE(err_.find("warning:"), std::string::npos);
    EXPECT_EQ(::access(path("book").c_str(), X_OK), 0);
}

} // namespace
} // namespace tessel::tool_test
