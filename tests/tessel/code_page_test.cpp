// Books in code pages other than 437: the page a source names or auto chooses, the bytes its
// characters become, the way back by extract, and the Markdown import's added glyphs.

#include "common/code_pages.h"
#include "markdown/markdown_import.h"
#include "source/book_compiler.h"
#include "support/utf8.h"
#include "tool_fixture.h"

#include <sstream>

namespace tessel::tool_test {
namespace {

struct CompiledCase {
    std::string printed; // the diagnostics as the tool prints them for file "s"
    uint16_t page = 0;
    Bytes document;
};

CompiledCase compiled(const std::string& source, std::optional<CodePageRequest> request,
                      bool transliterate = false) {
    Diagnostics diagnostics;
    CompileOptions options;
    options.code_page = request;
    options.transliterate = transliterate;
    const CompiledBook book = compile_source(bytes_of(source), diagnostics, options);
    std::ostringstream printed;
    diagnostics.print(printed, "s");
    return {printed.str(), book.settings.code_page, book.document};
}

const CodePageRequest automatic{true, default_code_page_number};

TEST(CodePageChoice, AutoOnATableOfTexts) {
    const struct {
        const char* what;
        std::string text;
        uint16_t page;
    } cases[] = {
        {"English", "Plain words, and one naïve café.", 437},
        {"French", "À côté de la forêt, où l'été s'achève.", 850},
        {"Polish", "Zażółć gęślą jaźń.", 852},
        {"Turkish", "Şu ağaç ılık.", 857},
        {"Russian", "Съешь же ещё этих мягких французских булок.", 866},
        {"Greek", "Καλημέρα κόσμε, ώρα ναι.", 737},
        {"box drawing and pictures only", "╔═╗ ☺ ░▒▓", 437},
    };
    for (const auto& c : cases) {
        const CompiledCase result = compiled(c.text + "\n", automatic);
        EXPECT_EQ(result.printed, "") << c.what;
        EXPECT_EQ(result.page, c.page) << c.what;
        // The same page when the source asks for auto itself.
        EXPECT_EQ(compiled("@codepage auto\n" + c.text + "\n", std::nullopt).page, c.page)
            << c.what;
    }
}

TEST(CodePageChoice, AMixNoPageHoldsIsRefusedAtItsCharacters) {
    const CompiledCase result = compiled("Мир\nи Ωμ.\n", automatic);
    EXPECT_EQ(result.printed,
              "s:2:3: 'Ω' (U+03A9) has no code page 866 form (auto: no code page holds every "
              "character of the text; 866 holds the most)\n"
              "s:2:4: 'μ' (U+03BC) has no code page 866 form\n");
    // Without auto a page is what the source says: the same letters, another page's errors.
    EXPECT_EQ(compiled("Мир\n", CodePageRequest{false, 852}).printed,
              "s:1:1: 'М' (U+041C) has no code page 852 form\n"
              "s:1:2: 'и' (U+0438) has no code page 852 form\n"
              "s:1:3: 'р' (U+0440) has no code page 852 form\n");
}

TEST(CodePageChoice, TransliterationAfterThePageIsChosen) {
    // A Cyrillic text in 866 keeps its letters; the stray emoji becomes its stand-in.
    const CompiledCase result = compiled("Ура 🎉\n", automatic, true);
    EXPECT_EQ(result.printed, "");
    EXPECT_EQ(result.page, 866);
    const CodePage& page = *find_code_page(866);
    Bytes expected;
    for (const char32_t c : std::u32string(U"Ура :tada:\r")) {
        expected.push_back(static_cast<uint8_t>(c == U'\r' ? 13 : byte_of_glyph(c, page)));
    }
    EXPECT_EQ(result.document, expected);
    // Without transliteration no page holds the emoji.
    EXPECT_NE(compiled("Ура 🎉\n", automatic).printed.find("has no code page 866 form"),
              std::string::npos);
}

TEST(CodePageChoice, TheDirectiveAndTheOption) {
    EXPECT_EQ(compiled("@codepage 737\nx\n", std::nullopt).page, 737);
    EXPECT_EQ(compiled("x\n", std::nullopt).page, 437);
    // --codepage wins over the source's own @codepage.
    EXPECT_EQ(compiled("@codepage 737\nx\n", CodePageRequest{false, 866}).page, 866);
    EXPECT_EQ(compiled("@codepage 1252\nx\n", std::nullopt).printed,
              "s:1:11: @codepage wants auto or one of the code pages 437, 850, 852, 857, 866, "
              "737, 869, 860, 863, 865, not '1252'\n");
    EXPECT_EQ(compiled("@codepage 866\n@codepage 737\nx\n", std::nullopt).printed,
              "s:2:1: @codepage is given twice (first at line 1)\n");
}

class CodePageBookTest : public ToolTest {};

// Every character each page has beyond ASCII binds, extracts to the same text and binds to
// the same book.
TEST_F(CodePageBookTest, ASourceInEachPageComesBack) {
    const std::string reader = make_reader();
    for (int index = 0; index < code_page_count(); ++index) {
        const CodePage& page = code_page_at(index);
        std::string letters;
        for (int byte = 128; byte < 255; ++byte) {
            if (page_defines(static_cast<uint8_t>(byte), page)) {
                append_utf8(letters, glyph_of(static_cast<uint8_t>(byte), page));
            }
        }
        const std::string number = std::to_string(page.number);
        write("one.tsl", "@codepage " + number + "\n" + letters + "\n");
        ASSERT_EQ(run({"bind", "-q", path("one.tsl"), "-o", path("one"), "--reader", reader}), 0)
            << number << ": " << err_;
        ASSERT_EQ(run({"extract", path("one"), "-o", path("two.tsl")}), 0) << err_;
        const Bytes extracted = read("two.tsl");
        const std::string source(extracted.begin(), extracted.end());
        EXPECT_EQ(source.rfind("@codepage " + number + "\n", 0),
                  page.number == 437 ? std::string::npos : 0u)
            << source;
        EXPECT_NE(source.find("\n" + letters + "\n"), std::string::npos) << number << source;
        ASSERT_EQ(run({"bind", "-q", path("two.tsl"), "-o", path("two"), "--reader", reader}), 0)
            << err_;
        EXPECT_EQ(read("one"), read("two")) << number;
        ASSERT_EQ(run({"info", path("one")}), 0) << err_;
        EXPECT_NE(out_.find("Code page:      " + number + " ("), std::string::npos) << out_;
    }
}

TEST_F(CodePageBookTest, TheOptionOnTheCommandLine) {
    write("ru.md", std::string("# Книга\n\nПривет, мир.\n"));
    ASSERT_EQ(run({"bind", path("ru.md"), "-o", path("ru"), "--codepage", "auto", "--reader",
                   make_reader()}),
              0)
        << err_;
    // The summary names the page auto chose.
    EXPECT_EQ(out_.substr(out_.find(", 0 links")), ", 0 links, code page 866\n") << out_;
    ASSERT_EQ(run({"info", path("ru")}), 0) << err_;
    EXPECT_NE(out_.find("Title:          Книга\n"), std::string::npos) << out_;
    EXPECT_NE(out_.find("Code page:      866 (Cyrillic)\n"), std::string::npos) << out_;
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } refusals[] = {
        {{"check", path("ru.md"), "--codepage", "1252"},
         "tessel: --codepage wants auto or one of the code pages 437, 850, 852, 857, 866, 737, "
         "869, 860, 863, 865, not '1252' (try 'tessel --help')\n"},
        {{"extract", path("ru"), "--codepage", "866"},
         "tessel: --codepage applies to bind, check, html, preview and import (try 'tessel "
         "--help')\n"},
    };
    for (const auto& c : refusals) {
        EXPECT_EQ(run(c.arguments), 2);
        EXPECT_EQ(err_, c.message);
    }
}

TEST(CodePageImport, AddedGlyphsAreThePagesOwn) {
    const struct {
        uint16_t page;
        const char* bullet;
    } cases[] = {{437, "∙"}, {850, "·"}, {852, "■"}, {857, "·"}, {866, "∙"},
                 {737, "∙"}, {869, "·"}, {860, "∙"}, {863, "∙"}, {865, "∙"}};
    for (const auto& c : cases) {
        ImportOptions options;
        options.code_page = CodePageRequest{false, c.page};
        Diagnostics diagnostics;
        const ImportedSource imported =
            import_markdown(bytes_of(std::string("# T\n\n## Chapter\n\n- one\n\n> quoted\n\n"
                                                 "| a | b |\n|---|---|\n| 1 | 2 |\n\n---\n")),
                            options, diagnostics);
        const std::string& text = imported.text;
        EXPECT_EQ(text.rfind("@codepage", 0), c.page == 437 ? std::string::npos : 0u) << text;
        EXPECT_NE(text.find(std::string(c.bullet) + " one"), std::string::npos) << text;
        // What the import wrote binds in its page: every added glyph is the page's own.
        Diagnostics bound;
        const CompiledBook book = compile_source(bytes_of(text), bound);
        EXPECT_FALSE(bound.has_errors()) << c.page << "\n" << text;
        EXPECT_EQ(book.settings.code_page, c.page);
    }
}

TEST(CodePageImport, TheFrontMatterNamesThePage) {
    const struct {
        std::string front_matter;
        std::optional<CodePageRequest> option;
        uint16_t page; // 0: refused
    } cases[] = {
        {"codepage: 866", std::nullopt, 866},
        {"codepage: auto", std::nullopt, 866},
        {"codepage: 437", std::nullopt, 0},                  // the text's letters are not in 437
        {"codepage: 437", CodePageRequest{false, 866}, 866}, // --codepage comes first
        {"codepage: 1252", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        ImportOptions options;
        options.code_page = c.option;
        Diagnostics diagnostics;
        const ImportedSource imported =
            import_markdown(bytes_of("---\ntessel:\n  " + c.front_matter + "\n---\nПривет, мир.\n"),
                            options, diagnostics);
        Diagnostics bound;
        const CompiledBook book = compile_source(bytes_of(imported.text), bound);
        const bool refused = diagnostics.has_errors() || bound.has_errors();
        EXPECT_EQ(refused, c.page == 0) << c.front_matter << "\n" << imported.text;
        if (c.page != 0) {
            EXPECT_EQ(book.settings.code_page, c.page) << c.front_matter;
        }
    }
}

} // namespace
} // namespace tessel::tool_test
