// The markup's constructs, each by a small source and the exact text-area bytes it binds to.

#include "platform/fake/fake_platform.h"
#include "screen/colour_schemes.h"
#include "source/book_compiler.h"
#include "tool_fixture.h"

namespace tessel::tool_test {
namespace {

// One row of the table: what goes out with a failure message, and document is the whole expected
// text, its last CR included.
struct BytesCase {
    const char* what;
    std::string source;
    Bytes document;
};

// Writes bytes as text a failure message can show: 32..126 as themselves, the rest as decimal
// numbers in angle brackets. The bytes 6, 'x', 13 become "<6>x<13>", so a wrong control code is
// visible.
std::string shown(const Bytes& bytes) {
    std::string text;
    for (const uint8_t b : bytes) {
        if (b >= 32 && b < 127) {
            text += static_cast<char>(b);
        } else {
            // std::to_string takes the byte as a number, so 15 gives "15" and not the character
            // with that code.
            text += "<" + std::to_string(b) + ">";
        }
    }
    return text;
}

TEST(MarkupBytes, EveryConstructBindsToItsBytes) {
    const std::vector<BytesCase> cases = {
        {"a line", "hello\n", bytes_of("hello\r")},
        {"no line end at the end of the source", "a\nb", bytes_of("a\rb\r")},
        {"CR LF line ends", "a\r\nb\r\n", bytes_of("a\rb\r")},
        {"empty lines", "a\n\n\nb\n", bytes_of("a\r\r\rb\r")},
        {"an empty last line", "a\n\n", bytes_of("a\r\r")},
        {"a byte order mark", "\xEF\xBB\xBFx\n", bytes_of("x\r")},
        {"title", "@title Guide\nx\n", bytes_of("#Guide\rx\r")},
        {"title and print none", "@title G\n@print none\n", bytes_of("#G\r")},
        {"title and print printer", "@print printer\n@title G\n", bytes_of("pG\r")},
        {"title and print file", "@title G\n@print file\nx\n", bytes_of("fG\rx\r")},
        {"empty title", "@title\nx\n", bytes_of("#\rx\r")},
        {"title blanks trimmed", "@title   A B  \n", bytes_of("#A B\r")},
        {"title shows codes as glyphs", "@title A{tab}B ☺♥☼ \\{x\\}\n",
         bytes_of("#A\tB \x01\x03\x0f {x}\r")},
        {"emphasis groups", "{u a}{b b}{i c}\n",
         bytes_of("\x03"
                  "a\x04\x06"
                  "b\x05\x10"
                  "c\x11\r")},
        {"a group keeps inner blanks", "{b  x }\n", bytes_of("\x06 x \x05\r")},
        {"nested groups", "{b x {i y}}\n", bytes_of("\x06x \x10y\x11\x05\r")},
        {"switches across lines", "{b+}a\nb{b-} {u+}{u-}{i+}{i-}\n",
         bytes_of("\x06"
                  "a\rb\x05 \x03\x04\x10\x11\r")},
        {"labelled link to an anchor", "{link 1 two}\n{anchor two}Two\n",
         bytes_of("1\x0f"
                  "2\rTwo\r")},
        {"link to a line number", "see {link 2 #2}\nend\n",
         bytes_of("see 2\x0f"
                  "2\rend\r")},
        {"leading zeros of a line number", "{link 1 #001}\n",
         bytes_of("1\x0f"
                  "1\r")},
        {"link without a label", "{link end}\n{anchor end}\n",
         bytes_of("\x0f"
                  "2\r\r")},
        {"emphasised label, code between label and marker", "{b 3}{link #2}\nx\n",
         bytes_of("\x06"
                  "3\x05\x0f"
                  "2\rx\r")},
        {"link inside emphasis", "{b {link 2 #1}}\n",
         bytes_of("\x06"
                  "2\x0f"
                  "1\x05\r")},
        {"lines count after the header line", "@title T\n{link 1 a}\n{anchor a}A\n",
         bytes_of("#T\r1\x0f"
                  "2\rA\r")},
        {"an anchor in the middle of a line", "x {anchor m} y {link 1 m}\n",
         bytes_of("x  y 1\x0f"
                  "1\r")},
        {"a link before its anchor's line", "{link 9 z}\n\n\n{anchor z}\n",
         bytes_of("9\x0f"
                  "4\r\r\r\r")},
        {"TAB written and as {tab}", "a\tb{tab}c\n", bytes_of("a\tb\tc\r")},
        {"code page 437 characters", "é½░▒▓┌─┐☺•⌂ßα\u00a0\n",
         bytes_of("\x82\xab\xb0\xb1\xb2\xda\xc4\xbf\x01\x07\x7f\xe1\xe0\xff\r")},
        {"escapes", "\\{x\\} \\\\ \\@ a\\b \\\n", bytes_of("{x} \\ @ a\\b \\\r")},
        {"a text line that begins with @", "\\@home\n", bytes_of("@home\r")},
        {"raw bytes", "{byte 0 7 255}{byte 13}x\n", bytes_of("\x00\x07\xff\rx\r")},
        {"raw marker and digits", "{byte 15}0042\n",
         bytes_of("\x0f"
                  "0042\r")},
        {"a raw header character", "{byte 112}not a title\n", bytes_of("pnot a title\r")},
        {"join", "a{join}\nb\n", bytes_of("ab\r")},
        {"join at the end: no final CR", "a\nb{join}\n", bytes_of("a\rb")},
        {"anchor on a joined line", "{link 1 b}\nline2{join}\n{anchor b}same\n",
         bytes_of("1\x0f"
                  "2\rline2same\r")},
        {"comments and settings make no text",
         "@comment hi\n@colours 3\n@address A\n@epson-codes off\nx\n", bytes_of("x\r")},
    };
    for (const BytesCase& c : cases) {
        // A new Diagnostics for each row keeps one row's messages from failing the next.
        Diagnostics diagnostics;
        const CompiledBook book = compile_source(bytes_of(c.source), diagnostics);
        std::ostringstream messages;
        diagnostics.print(messages, "source");
        // EXPECT lets the remaining rows run after a failure, and the printed messages say why
        // this source did not compile.
        EXPECT_FALSE(diagnostics.has_errors()) << c.what << "\n" << messages.str();
        // Both sides go through shown(), so a mismatch prints as readable text instead of a list
        // of byte values.
        EXPECT_EQ(shown(book.document), shown(c.document)) << c.what;
    }
}

// `@colours N` writes the colours that the reader's own colour option N sets.
TEST(MarkupBytes, EveryColourSchemeIsTheReadersOwn) {
    for (int scheme = 0; scheme <= 18; ++scheme) {
        Diagnostics diagnostics;
        const CompiledBook book =
            compile_source(bytes_of("@colours " + std::to_string(scheme) + "\nx\n"), diagnostics);
        FakePlatform fake;
        ViewerState v(fake.platform());
        apply_colour_scheme(v, scheme);
        const ColourDefaults expected{v.colours.bar, v.colours.normal, v.colours.highlight};
        EXPECT_EQ(book.settings.colours, expected) << "scheme " << scheme;
    }
}

TEST(MarkupBytes, SettingDirectivesAndTheirDefaults) {
    struct SettingsCase {
        const char* what;
        std::string source;
        // In the order bar, normal, highlight: the row that names its three attributes gives them
        // in another order, and bar 30, normal 1F, highlight 1e end up as 0x30, 0x1F, 0x1E.
        ColourDefaults colours;
        PrintPermission permission;
        bool epson;
        bool style;
        // No value means the source has no @address; an empty string means it has one without
        // text. The two must stay apart, since without the directive bind keeps the template's
        // address line.
        std::optional<std::string> address;
    };
    // The two flags after the permission are epson and style, both on unless a directive turns
    // them off. Addresses are expected in code page 437 with outer blanks trimmed: 'É' is 0x90 and
    // '½' is 0xAB.
    const std::vector<SettingsCase> cases = {
        {"defaults", "x\n", {0x70, 0x9F, 0x9E}, PrintPermission::none, true, true, std::nullopt},
        {"scheme 0",
         "@colours 0\nx\n",
         {0x70, 0x07, 0x0E},
         PrintPermission::none,
         true,
         true,
         std::nullopt},
        {"scheme 18",
         "@colors 18\nx\n",
         {0x40, 0x6E, 0x6F},
         PrintPermission::none,
         true,
         true,
         std::nullopt},
        {"three attributes",
         "@colours highlight 1e bar 30 normal 1F\nx\n",
         {0x30, 0x1F, 0x1E},
         PrintPermission::none,
         true,
         true,
         std::nullopt},
        {"print without a title sets the stored bytes",
         "@print file\nx\n",
         {0x70, 0x9F, 0x9E},
         PrintPermission::file,
         true,
         true,
         std::nullopt},
        {"print defaults off",
         "@epson-codes off\n@style-characters off\nx\n",
         {0x70, 0x9F, 0x9E},
         PrintPermission::none,
         false,
         false,
         std::nullopt},
        {"address",
         "@address  Éditions ½, Rue 7 \nx\n",
         {0x70, 0x9F, 0x9E},
         PrintPermission::none,
         true,
         true,
         "\x90"
         "ditions \xab, Rue 7"},
        {"empty address",
         "@address\nx\n",
         {0x70, 0x9F, 0x9E},
         PrintPermission::none,
         true,
         true,
         ""},
    };
    for (const SettingsCase& c : cases) {
        Diagnostics diagnostics;
        const CompiledBook book = compile_source(bytes_of(c.source), diagnostics);
        EXPECT_FALSE(diagnostics.has_errors()) << c.what;
        EXPECT_EQ(book.settings.colours, c.colours) << c.what;
        EXPECT_EQ(book.settings.permission, c.permission) << c.what;
        EXPECT_EQ(book.settings.epson_codes, c.epson) << c.what;
        EXPECT_EQ(book.settings.style_characters, c.style) << c.what;
        if (c.address) {
            // ASSERT leaves the test here when the address is missing, so the next line never
            // dereferences an empty optional.
            ASSERT_TRUE(book.settings.address) << c.what;
            EXPECT_EQ(*book.settings.address, bytes_of(*c.address)) << c.what;
        } else {
            // An address that is present but empty fails here too.
            EXPECT_FALSE(book.settings.address) << c.what;
        }
    }
}

// Adds nothing to ToolTest; it gives these tests a suite name of their own.
class BindSourceTest : public ToolTest {};

TEST_F(BindSourceTest, WritesTheSettingsRecordAndKeepsTheBytesABookDoesNotSet) {
    const std::string reader = make_reader();
    Bytes template_bytes = read("reader");
    // Give the template's record odd values in the bytes a source cannot set.
    const size_t record = template_bytes.size() - 3 - sizeof(SettingsRecord);
    template_bytes[record + 8 + 2] = 1; // output error flag
    template_bytes[record + 8 + 5] = 9; // reserved
    template_bytes[record + 8 + 7] = 1; // screen only
    write("reader", template_bytes);
    write("book.tsl", std::string("@print printer\n@epson-codes off\n@address Row 5\n"
                                  "@colours 4\nx\n"));
    ASSERT_EQ(run({"bind", path("book.tsl"), "-o", path("book"), "--reader", reader}), 0) << err_;
    const Bytes book = read("book");
    ASSERT_EQ(book.size(), template_bytes.size());
    const uint8_t expected_settings[8] = {1, 0, 1, 0, 1, 9, 0, 1};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(book[record + 8 + i], expected_settings[i]) << "setting byte " << i + 1;
    }
    EXPECT_EQ(book[record + 16], 5);
    EXPECT_EQ(std::string(book.begin() + record + 17, book.begin() + record + code_page_offset),
              "Row 5" + std::string(38, ' '));
    EXPECT_EQ(book[record + code_page_offset], 437 & 0xFF);
    EXPECT_EQ(book[record + code_page_offset + 1], 437 >> 8);
    const size_t colours = 35 + 50008;
    EXPECT_EQ(book[colours], 0x1E);
    EXPECT_EQ(book[colours + 1], 0x07);
    EXPECT_EQ(book[colours + 2], 0x0F);
    EXPECT_EQ(document_of_book(book), bytes_of("x\r"));

    // Without @address the template's address line stays.
    write("plain.tsl", std::string("x\n"));
    ASSERT_EQ(run({"bind", path("plain.tsl"), "-o", path("plain"), "--reader", reader}), 0);
    const Bytes plain = read("plain");
    EXPECT_EQ(std::string(plain.begin() + record + 17, plain.begin() + record + 53),
              "Tessel Books, 25 Row Street, Cellton");
}

TEST_F(BindSourceTest, NeedsATemplateWithASettingsRecord) {
    // The second argument leaves the settings record out, so bind has nowhere to store the
    // settings and must end with status 1.
    const std::string reader = make_reader("bare", false);
    write("book.tsl", std::string("x\n"));
    EXPECT_EQ(run({"bind", path("book.tsl"), "-o", path("book"), "--reader", reader}), 1);
    EXPECT_NE(err_.find("found 0 settings records"), std::string::npos) << err_;
}

} // namespace
} // namespace tessel::tool_test
