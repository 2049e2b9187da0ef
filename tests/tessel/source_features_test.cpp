// The book source's later features: @wrap, @include, @allow, @transliterate, "did you mean",
// the warning for one label digit twice on a screen, one report for a message repeated on a
// line; and what bind says and writes.

#include "book/book_settings.h"
#include "book/reader_image.h"
#include "document/document_block.h"
#include "source/book_compiler.h"
#include "tool_fixture.h"

#include <unistd.h>

namespace tessel::tool_test {
namespace {

// The same name in another test file does not clash, because each is in an unnamed namespace.
struct BytesCase {
    const char* what;
    std::string source;
    Bytes document;
};

TEST(SourceFeatures, WrapFillsParagraphsAndKeepsIndentedLines) {
    const std::vector<BytesCase> cases = {
        {"lines joined and filled", "@wrap 10\naaa bbb ccc\nddd\neee\n",
         bytes_of("aaa bbb\rccc ddd\reee\r")},
        {"markup takes no columns", "@wrap 9\n{b aaaa} {link 1 #1} bbbb\n",
         bytes_of("\x06"
                  "aaaa\x05 1\x0f"
                  "1\rbbbb\r")},
        {"an empty line ends a paragraph", "@wrap 20\na\nb\n\nc\nd\n", bytes_of("a b\r\rc d\r")},
        {"indented lines are kept as they are", "@wrap 5\nxx yy\n  keep  this\n\tand this\nzz\n",
         bytes_of("xx yy\r  keep  this\r\tand this\rzz\r")},
        {"a word wider than the width stands alone", "@wrap 4\nab abcdefg cd\n",
         bytes_of("ab\rabcdefg\rcd\r")},
        {"a TAB counts 8", "@wrap 10\n{tab}a b\n", bytes_of("\ta\rb\r")},
        {"a box drawn at the margin stays as it is",
         "@wrap 40\nText\nhere\n\u2554\u2550\u2550\u2557\n\u2551 Ti "
         "\u2551\n\u255a\u2550\u2550\u255d\n"
         "\u2588\u2588 more\nwords\n",
         bytes_of("Text here\r\xC9\xCD\xCD\xBB\r\xBA Ti \xBA\r\xC8\xCD\xCD\xBC\r\xDB\xDB "
                  "more\rwords\r")},
        {"{byte 32} is no place to break", "@wrap 3\na{byte 32}b c\n", bytes_of("a b\rc\r")},
        {"@wrap off stops filling", "@wrap 10\na\nb\n@wrap off\nc\nd\n", bytes_of("a b\rc\rd\r")},
        {"stand-ins with @transliterate", "@transliterate on\n\u201cHi\u201d \u2014 ok\u2026\n",
         bytes_of("\"Hi\" -- ok...\r")},
    };
    for (const BytesCase& c : cases) {
        Diagnostics diagnostics;
        const CompiledBook book = compile_source(bytes_of(c.source), diagnostics);
        std::ostringstream shown;
        diagnostics.print(shown, "s");
        EXPECT_FALSE(diagnostics.has_errors()) << c.what << ": " << shown.str();
        EXPECT_EQ(book.document, c.document) << c.what;
    }
}

// One source with the exact report expected for it; an empty printed means that nothing at all may
// be reported.
struct MessageCase {
    const char* what;
    std::string source;
    std::string printed; // the whole report
};

// TEXT written COUNT times.
std::string repeated(const std::string& text, int count) {
    std::string result;
    for (int i = 0; i < count; ++i) {
        result += text;
    }
    return result;
}

TEST(SourceFeatures, MessagesSuggestRepeatCountAndAllow) {
    const std::string wide(81, 'w');
    const std::vector<MessageCase> cases = {
        {"a mistyped markup word", "{lnik 1 a}\n{anchor a}\n",
         "s:1:1: unknown markup word 'lnik'; did you mean 'link'? (the words are u, b, i, u+, "
         "u-, b+, b-, i+, i-, link, anchor, tab, byte, join; write \\{ for a brace)\n"},
        {"a mistyped anchor", "{link 1 intro}\n{anchor intor}\n",
         "s:1:9: unknown anchor 'intro'; did you mean 'intor'?\n"},
        {"a mistyped directive", "@titel A\nx\n",
         "s:1:1: unknown directive '@titel'; did you mean '@title'? (the directives are @title, "
         "@print, @print-setting, @colours, @address, @epson-codes, @style-characters, @wrap, "
         "@allow, "
         "@transliterate, @codepage, @include, @comment; write \\@ for a text line that "
         "begins with '@')\n"},
        {"one character 42 times on a line", "x " + repeated("\u2504", 42) + "\n",
         "s:1:3: '\u2504' (U+2504) has no code page 437 form (42 times on this line)\n"},
        {"@allow silences one kind", "@allow wide-line\n" + wide + "\n", ""},
        {"without it the warning names its kind", wide + "\n",
         "s:1:81: warning: this line is 81 columns wide on screen; the reader shows 80 and cuts "
         "it here [wide-line]\n"},
        {"@allow of an unknown name", "@allow wide-lines\nx\n",
         "s:1:8: no warning is named 'wide-lines'; did you mean 'wide-line'? (the names are "
         "unlabelled-link, tenth-link, shared-digit, emphasis-left-on, wide-line, raw-html, "
         "heading-link, text-left-out, front-matter, tenth-chapter)\n"},
        {"@wrap with a wrong width", "@wrap 81\nx\n",
         "s:1:7: @wrap wants a width of 1..80 columns (@wrap 78) or off\n"},
    };
    for (const MessageCase& c : cases) {
        Diagnostics diagnostics;
        compile_source(bytes_of(c.source), diagnostics);
        std::ostringstream printed;
        diagnostics.print(printed, "s");
        EXPECT_EQ(printed.str(), c.printed) << c.what;
    }
}

TEST(SourceFeatures, TwoLinksWithOneDigitOnOneScreenAreWarnedAbout) {
    const auto source = [](int gap, const std::string& second) {
        std::string text = "{link 1 #1} first\n";
        for (int i = 0; i < gap - 1; ++i) {
            text += "filler\n";
        }
        return text + second + "\n";
    };
    struct DigitCase {
        const char* what;
        std::string source;
        bool warned;
    };
    const std::vector<DigitCase> cases = {
        {"21 lines apart: on one screen", source(21, "{link 1 #2} second"), true},
        {"22 lines apart: never on one screen", source(22, "{link 1 #2} second"), false},
        {"the same place twice does no harm", source(5, "{link 1 #1} again"), false},
        {"another digit", source(5, "{link 2 #2} second"), false},
    };
    for (const DigitCase& c : cases) {
        Diagnostics diagnostics;
        compile_source(bytes_of(c.source), diagnostics);
        bool warned = false;
        for (const Diagnostic& item : diagnostics.in_source_order()) {
            // Looks for the kind, the name that @allow takes, so other warnings about these
            // sources do not matter.
            if (item.kind == "shared-digit") {
                warned = true;
                EXPECT_NE(item.message.find("label 1 is also the label of a link on line 1"),
                          std::string::npos)
                    << item.message;
            }
        }
        // Compared after the loop, so a missing warning fails as well as an unwanted one.
        EXPECT_EQ(warned, c.warned) << c.what;
    }
}

class SourceFilesTest : public ToolTest {};

TEST_F(SourceFilesTest, IncludeReadsTheFileBesideAndReportsAtItsOwnLines) {
    ::mkdir(path("parts").c_str(), 0755);
    write("book.tsl", std::string("@title Parts\n{link 1 two}\n@include parts/one.tsl\nend\n"));
    write("parts/one.tsl", std::string("one\n@include two.tsl\n"));
    write("parts/two.tsl", std::string("{anchor two}two\n"));
    ASSERT_EQ(run({"check", path("book.tsl")}), 0) << err_;
    EXPECT_EQ(err_, "");
    const std::string reader = make_reader();
    ASSERT_EQ(run({"bind", path("book.tsl"), "-o", path("book"), "--reader", reader}), 0);
    EXPECT_EQ(document_of_book(read("book")), bytes_of("#Parts\r1\x0f"
                                                       "3\rone\rtwo\rend\r"));

    // Faults in an included file stand at its own line and column; so do earlier places.
    write("parts/two.tsl", std::string("{anchor two}two\n{anchor two}\nbad \u20ac\n"));
    EXPECT_EQ(run({"check", path("book.tsl")}), 1);
    EXPECT_EQ(err_, path("parts/two.tsl") + ":2:9: anchor 'two' is already set at line 1 of " +
                        path("parts/two.tsl") + "\n" + path("parts/two.tsl") +
                        ":3:5: '\u20ac' (U+20AC) has no code page 437 form\ntessel: " +
                        path("book.tsl") + ": 2 errors; no book written\n");

    // A file read twice: its faults stand at its lines for each reading, those of its bytes
    // too, and the lines after it keep their own numbers.
    write("parts/bad.tsl", std::string("ok\nbad \u20ac \xff\n"));
    write("twice.tsl", std::string("@include parts/bad.tsl\n@include parts/bad.tsl\nend \u20ac\n"));
    EXPECT_EQ(run({"check", path("twice.tsl")}), 1);
    const std::string bad = path("parts/bad.tsl");
    const std::string no_form = ": '\u20ac' (U+20AC) has no code page 437 form\n";
    const std::string no_utf8 = ":2:7: byte FFh is not UTF-8: a source text is written in UTF-8\n";
    EXPECT_EQ(err_, bad + ":2:5" + no_form + bad + no_utf8 + bad + ":2:5" + no_form + bad +
                        no_utf8 + path("twice.tsl") + ":3:5" + no_form +
                        "tessel: " + path("twice.tsl") + ": 5 errors; no book written\n");

    // A cycle, and a file that is not there.
    write("parts/two.tsl", std::string("@include ../book.tsl\n@include nothing.tsl\n"));
    EXPECT_EQ(run({"check", path("book.tsl")}), 1);
    EXPECT_NE(err_.find(path("parts/two.tsl") + ":1:10: '../book.tsl' is " + path("book.tsl") +
                        ", which is already being read"),
              std::string::npos)
        << err_;
    EXPECT_NE(err_.find(path("parts/two.tsl") + ":2:10: cannot read '" + path("parts/nothing.tsl") +
                        "': No such file or directory"),
              std::string::npos)
        << err_;
}

TEST_F(SourceFilesTest, BindSaysWhatItWroteUnlessQuiet) {
    const std::string reader = make_reader();
    write("s.tsl", std::string("@title T\n{link 1 a}\n{anchor a}x\n"));
    ASSERT_EQ(run({"bind", path("s.tsl"), "-o", path("book"), "--reader", reader}), 0);
    // The 9 bytes are "#T" and CR, then '1', the marker, '2' and CR, then 'x' and CR. The header
    // line is in the bytes but not in the 2 lines.
    EXPECT_EQ(out_, path("book") + ": 9 of 49,999 bytes, 2 of 6,998 lines, 1 of 9 menu picks, "
                                   "1 link\n");
    ASSERT_EQ(run({"bind", path("s.tsl"), "-o", path("book"), "--reader", reader, "-q"}), 0);
    EXPECT_EQ(out_, "");
    // The check command does not take -q; its status 2 is distinct from the 1 for faults in a
    // source.
    EXPECT_EQ(run({"check", path("s.tsl"), "-q"}), 2);
}

TEST_F(SourceFilesTest, BindRawWritesTheDefaultsOfASourceWhateverTheTemplateCarries) {
    // A template that offers printing to a file, with its own colours and print defaults, as
    // the guide book does.
    const std::string guide_like = make_reader("guide");
    // The callers that go on to the settings pass true here; document_of_book, which wants only
    // the text, passes false.
    auto image = locate_reader_parts({read("guide"), 0755}, true, err_);
    ASSERT_TRUE(image);
    BookSettings carried;
    // Each value differs from the default checked below, so any one that came through from the
    // template would show.
    carried.colours = {0x1F, 0x2E, 0x30};
    carried.permission = PrintPermission::file;
    carried.epson_codes = false;
    carried.style_characters = false;
    // Changes image->bytes in place; the write that follows puts them back under the path
    // guide_like names.
    apply_book_settings(*image, carried);
    write("guide", image->bytes);
    write("doc", std::string("text\r"));

    ASSERT_EQ(run({"bind", "--raw", path("doc"), "-o", path("book"), "--reader", guide_like}), 0)
        << err_;
    auto book = locate_reader_parts({read("book"), 0755}, true, err_);
    ASSERT_TRUE(book);
    const BookSettings written = read_book_settings(*book);
    EXPECT_EQ(written.colours, delivered_colours);
    EXPECT_EQ(written.permission, PrintPermission::none);
    EXPECT_TRUE(written.epson_codes);
    EXPECT_TRUE(written.style_characters);

    ASSERT_EQ(run({"bind", "--raw", path("doc"), "-o", path("book"), "--reader", guide_like,
                   "--colours", "17,1F,1E"}),
              0);
    book = locate_reader_parts({read("book"), 0755}, true, err_);
    // The extra parentheses are needed: without them the macro would split its arguments at the
    // commas inside the braces.
    EXPECT_EQ(read_book_settings(*book).colours, (ColourDefaults{0x17, 0x1F, 0x1E}));
}

} // namespace
} // namespace tessel::tool_test
