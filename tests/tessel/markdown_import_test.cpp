// The Markdown import, by small texts and the exact source they give; and Markdown bound
// straight into a book.

#include "book/document_shape.h"
#include "markdown/heading_ids.h"
#include "markdown/markdown_import.h"
#include "tool_fixture.h"

namespace tessel::tool_test {
namespace {

struct ImportCase {
    const char* what;
    std::string markdown;
    uint32_t width;
    std::string source; // after "@title T" and "@allow tenth-link"
};

// Runs one import with the title \"T\", which stands only when the text gives none: a text opening
// with \"# Book\" gets \"@title Book\" instead. The string is copied by its iterators, so its
// length counts and not a NUL.
std::string imported(const std::string& markdown, uint32_t width, bool transliterate,
                     Diagnostics& diagnostics, TransliterationSummary* summary = nullptr) {
    ImportOptions options;
    options.width = width;
    options.transliterate = transliterate;
    options.title = "T";
    ImportedSource result =
        import_markdown(Bytes(markdown.begin(), markdown.end()), options, diagnostics);
    if (summary) {
        *summary = result.transliterated;
    }
    return result.text;
}

TEST(MarkdownImport, EveryConstructGivesItsSource) {
    const std::string head = "@title T\n@allow tenth-link\n";
    const std::vector<ImportCase> cases = {
        {"a paragraph filled to the width",
         "One two three four five six seven eight nine ten eleven twelve.\n", 30,
         "One two three four five six\nseven eight nine ten eleven\ntwelve.\n"},
        {"a word wider than the width stands whole on its line", "x aaaaaaaaaaaaaaaaaaaaaaaaa bb\n",
         20, "x\naaaaaaaaaaaaaaaaaaaaaaaaa\nbb\n"},
        {"a word wider than the screen goes on after the continuation mark",
         "x " + std::string(100, 'a') + "\n", 78,
         "x\n" + std::string(80, 'a') + "\n\u00bb" + std::string(20, 'a') + "\n"},
        {"in a list item, the screen beside the indent", "- " + std::string(90, 'b') + "\n", 78,
         "\u2219 " + std::string(78, 'b') + "\n  \u00bb" + std::string(12, 'b') + "\n"},
        {"table columns narrower before a word is split",
         "| Architectures | Notes on it |\n|---|---|\n| x | many words in this long cell "
         "here |\n",
         30,
         "┌───────────────┬────────────┐\n"
         "│ {b Architectures} │ {b Notes on}   │\n"
         "│               │ {b it}         │\n"
         "├───────────────┼────────────┤\n"
         "│ x             │ many words │\n"
         "│               │ in this    │\n"
         "│               │ long cell  │\n"
         "│               │ here       │\n"
         "└───────────────┴────────────┘\n"},
        {"hard breaks keep their lines", "line one  \nline two\n", 78, "line one\nline two\n"},
        {"a bullet list with hanging indents, a nested ordered list",
         "- first item with enough words to wrap around\n- second\n  1. nested one\n"
         "  2. nested two\n",
         30,
         "∙ first item with enough words\n  to wrap around\n∙ second\n  1. nested one\n"
         "  2. nested two\n"},
        {"a loose ordered list numbered on from its start",
         "1. one\n2. two\n\n   para in two\n10. ten\n", 30,
         "1. one\n\n2. two\n\n   para in two\n\n3. ten\n"},
        {"task items, a rule and an @ at the start of a line",
         "- [x] done\n- [ ] open\n\n---\n\n@home\n", 30,
         "∙ [x] done\n∙ [ ] open\n\n" + std::string("──────────────────────────────") +
             "\n\n\\@home\n"},
        {"a quote with its bar", "> quoted text that goes on and on for a while\n> more\n", 30,
         "│ quoted text that goes on and\n│ on for a while more\n"},
        {"emphasis, code and escapes", "Use `a{b}` and *em* and **strong**; C:\\\\DOS.\n", 78,
         "Use {u a\\{b\\}} and {i em} and {b strong}; C:\\\\DOS.\n"},
        {"a code block kept line for line, TABs to 8 columns", "```\nx\\y {z}\n\tTab\n```\n", 78,
         "  x\\\\y \\{z\\}\n          Tab\n"},
        {"a table in rules, its cells wrapped",
         "| Name | Value |\n|:-----|------:|\n| a | 1 |\n| long long long long words here | 22 |\n",
         30,
         "┌────────────────────┬───────┐\n"
         "│ {b Name}               │ {b Value} │\n"
         "├────────────────────┼───────┤\n"
         "│ a                  │     1 │\n"
         "│ long long long     │    22 │\n"
         "│ long words here    │       │\n"
         "└────────────────────┴───────┘\n"},
        {"images as their alt text, raw HTML left out, links elsewhere with their address",
         "<div>x</div>\n\nText <span>in</span> ![alt text](p.png) [site](https://x.org) "
         "<https://y.org>\n",
         78, "Text in alt text site <https://x.org> https://y.org\n"},
        {"struck text keeps its tildes; bold and italic together keep both",
         "~~struck~~ and ***both*** and **bold *inner***.\n", 78,
         "~~struck~~ and {b {i both}} and {b bold }{b {i inner}}.\n"},
        {"front matter is never text", "---\nlayout: post\n---\nText.\n", 78, "Text.\n"},
        {"characters without a code page 437 form stay for bind to report",
         "It\u2019s \u201cquoted\u201d\n", 78, "It\u2019s \u201cquoted\u201d\n"},
    };
    for (const ImportCase& c : cases) {
        Diagnostics diagnostics;
        EXPECT_EQ(imported(c.markdown, c.width, false, diagnostics), head + c.source) << c.what;
    }
}

TEST(MarkdownImport, HeadingsMakeTheContentsPageAndTheirLinksGetDigits) {
    Diagnostics diagnostics;
    // The level-two headings are listed on the contents page and take digits 1 and 2; \"### Sub\"
    // gets an anchor but no entry. The link to beta repeats digit 2, the one its chapter already
    // has. The link to #alpah matches no heading, so it keeps its text and address and is
    // reported.
    const std::string source =
        imported("# Book\n\nIntro.\n\n## Alpha\n\nSee [beta](#beta-part) and [gone](#alpah).\n\n"
                 "## Beta part\n\n### Sub\n\ntext\n",
                 40, false, diagnostics);
    EXPECT_EQ(source, "@title Book\n@allow tenth-link\n"
                      "{anchor book}{anchor contents}{b Contents}\n\n"
                      "  {link 1 alpha}  Alpha\n"
                      "  {link 2 beta-part}  Beta part\n\n"
                      "────────────────────────────────────────\n\n"
                      "Intro.\n\n"
                      "{anchor alpha}╔═══════╗\n║ {b Alpha} ║\n╚═══════╝\n\n"
                      "See beta [{link 2 beta-part}] and gone <#alpah>.\n\n"
                      "{anchor beta-part}╔═══════════╗\n║ {b Beta part} ║\n╚═══════════╝\n\n"
                      "{anchor sub}{b Sub}\n───\n\ntext\n");
    const std::vector<Diagnostic> found = diagnostics.in_source_order();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].origin.line, 7u);
    // Column 28 is the opening bracket of [gone]: \"See \" takes 4 columns, the beta link runs
    // from 5 to 22, and \" and \" fills 23 to 27.
    EXPECT_EQ(found[0].origin.column, 28u);
    EXPECT_EQ(found[0].kind, "heading-link");
    EXPECT_NE(found[0].message.find("did you mean 'alpha'"), std::string::npos) << found[0].message;
}

TEST(MarkdownImport, EveryHeadingGetsAnAnchorOfItsOwn) {
    // GitHub's ids number repeated headings; headings whose ids have no ASCII letters share an
    // anchor name and are numbered on from where that name's count stopped (thousands of them
    // once took minutes, every name tried again from 2).
    struct Heading {
        std::string text;
        std::string anchor;
    };
    const std::vector<Heading> headings = {
        {"Intro", "intro"},
        {"Intro", "intro-1"},
        {"intro", "intro-2"},
        {"\u00e9", "e"},
        {"\u00fc", "u"},
        {"\u00d6", "o"},
        {"\u00dc\u00dfe", "usse"},
        {"\u0416\u0443\u043a", "h-"},
        {"h-", "h--2"},
        {"", "h--3"},
        {"?!", "h--1"},
        {"\U0001F600", "h--2-2"},
        {"Contents", "contents-2"},
    };
    HeadingIds ids;
    ids.reserve_anchor("contents");
    for (const Heading& heading : headings) {
        EXPECT_EQ(ids.add(heading.text), heading.anchor) << heading.text;
    }
    EXPECT_EQ(ids.anchor_for("INTRO-1"), "intro-1") << "a link's case does not matter";
    EXPECT_EQ(ids.anchor_for("%C3%BC"), "u");
    EXPECT_EQ(ids.anchor_for("%C3%9C%C3%9Fe"), "usse");
    EXPECT_EQ(ids.anchor_for("\u0436\u0443\u043a"), "h-") << "a link in Cyrillic resolves";
}

TEST(MarkdownImport, HeadingIdsFollowGitHubsRule) {
    // GitHub's rule: the heading's text composed and in lower case (a final sigma as ς); each
    // blank becomes '-'; letters, marks, digits, '_' and '-' stay; other punctuation, symbols and
    // emoji go.
    struct IdCase {
        const char* heading;
        const char* id;
    };
    const IdCase cases[] = {
        {"Getting Started", "getting-started"},
        {"\u00dcber Gr\u00f6\u00dfe", "\u00fcber-gr\u00f6\u00dfe"}, // German
        {"\u00c9t\u00e9 \u00e0 l\u2019h\u00f4tel : caf\u00e9",
         "\u00e9t\u00e9-\u00e0-lh\u00f4tel--caf\u00e9"}, // French
        {"Za\u017c\u00f3\u0142\u0107 G\u0119\u015bl\u0105 Ja\u017a\u0144",
         "za\u017c\u00f3\u0142\u0107-g\u0119\u015bl\u0105-ja\u017a\u0144"}, // Polish
        {"\u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440!",
         "\u043f\u0440\u0438\u0432\u0435\u0442-\u043c\u0438\u0440"}, // Russian
        {"\u039f\u0394\u039f\u03a3 \u0391\u03b8\u03b7\u03bd\u03ce\u03bd",
         "\u03bf\u03b4\u03bf\u03c2-\u03b1\u03b8\u03b7\u03bd\u03ce\u03bd"}, // Greek, final sigma
        {"\u65e5\u672c\u8a9e\u306e\u898b\u51fa\u3057",
         "\u65e5\u672c\u8a9e\u306e\u898b\u51fa\u3057"}, // Japanese
        {"\U0001F680 Launch", "-launch"},               // emoji
        {"?! \u2026 ***", "--"},                        // punctuation only
        {"C++ & C#", "c--c"},
        {"foo_bar-baz v2.0", "foo_bar-baz-v20"},
        {"cafe\u0301", "caf\u00e9"}, // a combining accent is composed first
    };
    for (const IdCase& c : cases) {
        EXPECT_EQ(github_id(c.heading), c.id) << c.heading;
    }
}

TEST(MarkdownImport, LinksNearEachOtherNeverShareADigit) {
    // Three chapters take 1..3 on the contents page; six links to sections right below take
    // the six digits not in sight, and a link back to a chapter takes that chapter's digit.
    std::string markdown = "Intro:";
    for (int n = 1; n <= 6; ++n) {
        markdown += " [s](#s" + std::to_string(n) + ")";
    }
    // The link to #b goes to the second chapter, so it must show 2, the digit B has on the
    // contents page.
    markdown += " [back](#b).\n\n## A\n\n## B\n\n## C\n";
    for (int n = 1; n <= 6; ++n) {
        markdown += "\n### S" + std::to_string(n) + "\n";
    }
    Diagnostics diagnostics;
    // Even with its markup counted, the paragraph is about 120 characters, so a width of 300 keeps
    // it on one line and the expected text can be searched for in one piece.
    const std::string source = imported(markdown, 300, false, diagnostics);
    EXPECT_NE(source.find("Intro: s [{link 4 s1}] s [{link 5 s2}] s [{link 6 s3}] s [{link 7 s4}] "
                          "s [{link 8 s5}] s [{link 9 s6}] back [{link 2 b}].\n"),
              std::string::npos)
        << source;
    EXPECT_TRUE(diagnostics.in_source_order().empty());

    // Twelve places on one screen cannot have nine digits: one warning says so.
    markdown = "Intro:";
    for (int n = 1; n <= 12; ++n) {
        markdown += " [" + std::to_string(n) + "](#h" + std::to_string(n) + ")";
    }
    markdown += "\n";
    for (int n = 1; n <= 12; ++n) {
        markdown += "\n# H" + std::to_string(n) + "\n";
    }
    Diagnostics crowded;
    const std::string crowded_source = imported(markdown, 78, false, crowded);
    int warnings = 0;
    for (const Diagnostic& item : crowded.in_source_order()) {
        // Only this kind is counted, so the check is that the shortage of digits is reported once
        // for the text and not once per link.
        warnings += item.kind == "shared-digit" ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1);
    // The source carries its own permission for shared digits as well as causing the warning.
    EXPECT_NE(crowded_source.find("@allow shared-digit\n"), std::string::npos);
}

TEST(MarkdownImport, TransliterationWritesStandInsAndCountsThem) {
    Diagnostics diagnostics;
    TransliterationSummary summary;
    const std::string source =
        imported("It\u2019s \u201cquoted\u201d \u2014 ok\u2026 \U0001F680 \u201c\n", 78, true,
                 diagnostics, &summary);
    EXPECT_EQ(source, "@title T\n@allow tenth-link\nIt's \"quoted\" -- ok... :rocket: \"\n");
    EXPECT_EQ(summary.total(), 7u);
    // A result of 0 means the summary begins with this text. The opening quote is the one
    // character replaced twice, hence its (2), and it comes first in the list.
    EXPECT_EQ(summary.text().find("7 characters replaced by stand-ins: \u201c -> \" (2), "), 0u)
        << summary.text();
}

TEST(MarkdownImport, FrontMatterAndTheTitle) {
    // The front matter sets the title and the book's settings and is never text; the command
    // line's settings come before it; a first heading is the title only before any body text.
    struct TitleCase {
        const char* what;
        std::string markdown;
        ImportOptions options;
        std::string source;
        std::string diagnostic; // "LINE:COLUMN: message" of the one diagnostic, or ""
    };
    ImportOptions plain;
    plain.title = "file";
    ImportOptions given = plain;
    given.given_title = "Given";
    given.print = "printer";
    given.colours = "3";
    ImportOptions narrow = plain;
    narrow.width = 30;
    narrow.width_given = true;
    const std::string front = "---\ntitle: Coding Style\ncategory: guide\ntessel:\n  print: file\n"
                              "  colours: normal 1F highlight 1E bar 70\n  address: by {me}\n"
                              "  width: 20\n  codepage: 437\n---\n";
    const std::string words = "one two three four five six seven\n";
    const TitleCase cases[] = {
        {"the front matter's title and settings, its width", front + words, plain,
         "@title Coding Style\n@allow tenth-link\n@print file\n"
         "@colours normal 1F highlight 1E bar 70\n@address by \\{me\\}\n"
         "one two three four\nfive six seven\n",
         ""},
        {"the command line before the front matter", front + words, given,
         "@title Given\n@allow tenth-link\n@print printer\n@colours 3\n@address by \\{me\\}\n"
         "one two three four\nfive six seven\n",
         ""},
        {"--width before the front matter's", front + words, narrow,
         "@title Coding Style\n@allow tenth-link\n@print file\n"
         "@colours normal 1F highlight 1E bar 70\n@address by \\{me\\}\n"
         "one two three four five six\nseven\n",
         ""},
        {"a heading first is the title", "# Head\n\ntext\n", plain,
         "@title Head\n@allow tenth-link\n{anchor head}text\n", ""},
        {"raw HTML before the heading is no body text", "<!-- badges -->\n# Head\n\ntext\n", plain,
         "@title Head\n@allow tenth-link\n{anchor head}text\n", ""},
        {"a heading after body text stays in the body", "text\n\n# Head\n", plain,
         "@title file\n@allow tenth-link\n{anchor contents}{b Contents}\n\n  {link 1 head}  "
         "Head\n\n",
         ""},
        {"a first heading is the title before the front matter's",
         "---\ntitle: Book\n---\n# Head\n\ntext\n", plain,
         "@title Head\n@allow tenth-link\n{anchor head}text\n", ""},
        {"the front matter's title before a heading after body text",
         "---\ntitle: Book\n---\ntext\n\n# Head\n", plain,
         "@title Book\n@allow tenth-link\n{anchor contents}", ""},
        {"--title leaves the first heading in the body", "# Head\n", given,
         "@title Given\n@allow tenth-link\n@print printer\n@colours 3\n{anchor contents}", ""},
        {"an unknown setting is a warning with a suggestion", "---\ntessel:\n  widht: 40\n---\nx\n",
         plain, "@title file\n@allow tenth-link\nx\n",
         "3:3: front matter: tessel has no setting 'widht'; did you mean 'width'?; it is left "
         "alone"},
        {"a value out of range is an error at the value", "---\ntessel:\n  print: always\n---\nx\n",
         plain, "@title file\n@allow tenth-link\nx\n",
         "3:10: front matter: print wants none, printer or file, not 'always'"},
        {"YAML that cannot be read is an error that says where", "---\ntitle: [open\n---\nx\n",
         plain, "@title file\n@allow tenth-link\nx\n",
         "3:1: the front matter is not YAML: did not find expected ',' or ']' while parsing a "
         "flow sequence that begins at 2:8"},
        {"a rule and an underlined heading are no front matter", "---\nNot a map\n---\n", plain,
         "@title file\n@allow tenth-link\n", ""},
    };
    for (const TitleCase& c : cases) {
        Diagnostics diagnostics;
        const ImportedSource result =
            import_markdown(Bytes(c.markdown.begin(), c.markdown.end()), c.options, diagnostics);
        EXPECT_EQ(result.text.substr(0, c.source.size()), c.source) << c.what << "\n"
                                                                    << result.text;
        const std::vector<Diagnostic> found = diagnostics.in_source_order();
        if (c.diagnostic.empty()) {
            EXPECT_TRUE(found.empty()) << c.what << ": " << found.front().message;
        } else {
            ASSERT_EQ(found.size(), 1u) << c.what;
            EXPECT_EQ(std::to_string(found[0].origin.line) + ":" +
                          std::to_string(found[0].origin.column) + ": " + found[0].message,
                      c.diagnostic)
                << c.what;
        }
    }
}

TEST(MarkdownImport, EveryKindOfCharacterThePageLacksHasItsStandIn) {
    // Each kind that the documentation promises, by its rule: quotes, dashes, blanks, signs,
    // arrows by their direction, box drawing, letters with marks (composed or not, in any
    // alphabet that has the plain letter), compatibility forms, geometric shapes, emoji.
    struct StandInCase {
        const char32_t* character;
        const char32_t* stand_in;
    };
    const StandInCase cases[] = {
        {U"\u201e", U"\""},
        {U"\u2014", U"--"},
        {U"\u2009", U" "},
        {U"\u200b", U""},
        {U"\ufe0f", U""},
        {U"\u2260", U"!="},
        {U"\u20ac", U"EUR"},
        {U"\u2122", U"(TM)"},
        {U"\u21d2", U"=>"},
        {U"\u21e8", U"=>"},
        {U"\u21a0", U"->"},
        {U"\u21a9", U"<-"},
        {U"\u21c5", U"^v"},
        {U"\u2794", U"->"},
        {U"\u27f9", U"==>"},
        {U"\u2501", U"\u2550"},
        {U"\u00e3", U"a"},
        {U"\u0151", U"o"},
        {U"\u0142", U"l"},
        {U"\u010d", U"c"},
        {U"\u0219", U"s"},
        {U"\u1ebf", U"e"},
        {U"\u01c6", U"dz"},
        {U"\u2139", U"i"},
        {U"\u00b9", U"1"},
        {U"\ufb01", U"fi"},
        {U"\uff21", U"A"},
        {U"\u25fc", U"\u25a0"},
        {U"\u2023", U"\u2219"},
        {U"\u25a1", U"[]"},
        {U"\U0001F680", U":rocket:"},
        {U"\U0001F0CF", U"*"},
        {U"\U0001F1E9", U"D"},
        {U"\U0001F3FD", U""},
    };
    for (const StandInCase& c : cases) {
        const auto stand_in = stand_in_for(c.character[0]);
        ASSERT_TRUE(stand_in.has_value()) << static_cast<uint32_t>(c.character[0]);
        EXPECT_EQ(*stand_in, c.stand_in) << static_cast<uint32_t>(c.character[0]);
    }
    for (const char32_t none : {U'\u0416', U'\u65e5', U'\u03b2'}) {
        EXPECT_FALSE(stand_in_for(none).has_value()) << static_cast<uint32_t>(none);
    }

    // The summary names what would print as nothing by its code point.
    TransliterationSummary summary;
    for (const char32_t c : {U'\ufe0f', U'\u2009', U'\u2019'}) {
        summary.record(c);
    }
    EXPECT_EQ(summary.text(), "3 characters replaced by stand-ins: U+2009 -> a blank (1), "
                              "\u2019 -> ' (1), U+FE0F -> nothing (1)");
}

// A text larger than a few volumes is read a part at a time: what spans the places where it
// may be cut (code, HTML, definitions used far from where they stand) reads as in a whole
// text, and faults stand at their own places however far into the text.
TEST(MarkdownImport, ALargeTextReadInPartsReadsAsAWholeOne) {
    std::string filler;
    for (int paragraph = 0; paragraph < 40; ++paragraph) {
        filler += "Filler words of a paragraph, of which the text has many.\n\n";
    }
    const auto lines_of = [](const std::string& text) {
        return static_cast<uint32_t>(std::count(text.begin(), text.end(), '\n'));
    };
    std::string markdown = "# Parts\n\nEarly use of [a late one][late] and [an early one].\n\n";
    markdown += "[an early one]: https://example.org/early\n\n";
    while (markdown.size() < 200 * 1024) {
        markdown += "## Section\n\n" + filler;
    }
    // Fenced code and an HTML comment, with blank lines and heading marks inside them.
    markdown += "```\ncode line\n\n# not a heading\n\nlast code line\n```\n\n";
    markdown += "<!--\n\n# not a heading either\n\n-->\n\n";
    const uint32_t fault_line = lines_of(markdown) + 1;
    markdown += "Late use of [an early one], and a byte \xff here.\n\n";
    while (markdown.size() < 400 * 1024) {
        markdown += "## Section\n\n" + filler;
    }
    markdown += "[late]:\n  https://example.org/late\n";

    Diagnostics diagnostics;
    const std::string source = imported(markdown, 78, false, diagnostics);
    EXPECT_NE(source.find("Early use of a late one <https://example.org/late> and an early one"),
              std::string::npos);
    EXPECT_NE(source.find("Late use of an early one <https://example.org/early>, and a byte ?"),
              std::string::npos);
    size_t early = 0;
    for (size_t at = 0; (at = source.find("<https://example.org/early>", at)) != std::string::npos;
         ++at) {
        ++early;
    }
    EXPECT_EQ(early, 2u);
    EXPECT_NE(source.find("  code line\n\n  # not a heading\n\n  last code line\n"),
              std::string::npos);
    EXPECT_EQ(source.find("not a heading either"), std::string::npos);
    EXPECT_EQ(source.find("{anchor not-a-heading"), std::string::npos);
    std::vector<Diagnostic> errors = diagnostics.in_source_order();
    std::erase_if(errors, [](const Diagnostic& item) { return item.is_warning; });
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].origin.line, fault_line);
    EXPECT_EQ(errors[0].origin.column, 40u);
    EXPECT_NE(errors[0].message.find("byte FFh is not UTF-8"), std::string::npos);
}

TEST(MarkdownImport, NestingAsDeepAsTheTextAllows) {
    // Emphasis nested half a million deep once exhausted the stack: it is only emphasis. A
    // hundred thousand deep is read; half a million deep would take the parser more memory
    // than the tool may have, and is refused at its place.
    {
        Diagnostics diagnostics;
        const std::string stars(200000, '*');
        const std::string source = imported(stars + "x" + stars + "\n", 78, false, diagnostics);
        EXPECT_FALSE(diagnostics.has_errors());
        EXPECT_NE(source.find('x'), std::string::npos);
    }
    {
        Diagnostics diagnostics;
        const std::string stars(500000, '*');
        imported(stars + "x" + stars + "\n", 78, false, diagnostics);
        ASSERT_TRUE(diagnostics.has_errors());
        const Diagnostic error = diagnostics.in_source_order().front();
        EXPECT_EQ(error.origin.line, 1u);
        EXPECT_NE(error.message.find("the Markdown parser would take more than"), std::string::npos)
            << error.message;
    }
    // Lists and quotes: 32 levels fit, deeper ones have no room on the screen. Twenty
    // thousand once took gigabytes and then the stack.
    struct Nesting {
        const char* what;
        std::string markdown;
        bool refused;
        uint32_t line;
    };
    std::string list_33;
    for (int i = 0; i < 33; ++i) {
        list_33 += std::string(static_cast<size_t>(2 * i), ' ') + "- item\n";
    }
    const std::vector<Nesting> cases = {
        {"32 quotes", std::string(32, '>') + " x\n", false, 0},
        {"33 quotes", std::string(33, '>') + " x\n", true, 1},
        {"20,000 quotes", std::string(20000, '>') + " x\n", true, 1},
        {"33 lists, one item a line", list_33, true, 33},
        {"20,000 lists on one line",
         [] {
             std::string text;
             for (int i = 0; i < 20000; ++i) {
                 text += "- ";
             }
             return text + "x\n";
         }(),
         true, 1},
    };
    for (const Nesting& c : cases) {
        Diagnostics diagnostics;
        imported(c.markdown, 78, false, diagnostics);
        ASSERT_EQ(diagnostics.has_errors(), c.refused) << c.what;
        if (c.refused) {
            const std::vector<Diagnostic> found = diagnostics.in_source_order();
            ASSERT_EQ(found.size(), 1u) << c.what;
            EXPECT_EQ(found[0].origin.line, c.line) << c.what;
            EXPECT_NE(found[0].message.find("nested more than 32 deep"), std::string::npos)
                << c.what << ": " << found[0].message;
        }
    }
}

TEST(MarkdownImport, ABlockLargerThanAVolumeIsRefusedWhateverItHolds) {
    // Past the most a block may hold, its text is passed over but every container in it is
    // still entered and left: an image or struck text there once left more than was entered.
    std::string words;
    for (int i = 0; i < 21000; ++i) {
        words += "word ";
    }
    for (const char* tail : {" ![alt](x.png)", " ~~struck~~", " *a* **b** [link](#t)"}) {
        Diagnostics diagnostics;
        imported("# T\n\n" + words + tail + "\n", 78, false, diagnostics);
        ASSERT_TRUE(diagnostics.has_errors()) << tail;
        const Diagnostic error = diagnostics.in_source_order().front();
        EXPECT_EQ(error.origin.line, 3u) << tail;
        EXPECT_NE(error.message.find("this block makes more than 99,998 characters"),
                  std::string::npos)
            << tail << ": " << error.message;
    }
}

class MarkdownBindTest : public ToolTest {};

TEST_F(MarkdownBindTest, TooDeepANestingWritesNothing) {
    const std::string reader = make_reader();
    write("deep.md", std::string(40, '>') + " x\n");
    // Both commands read the same file and name the same output, so neither may leave a file
    // there. The marks stand one per column, so the first one too many is at column 33.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"bind", path("deep.md"), "-o", path("out"), "--reader", reader},
          std::vector<std::string>{"import", path("deep.md"), "-o", path("out")}}) {
        EXPECT_EQ(run(command), 1) << command[0];
        EXPECT_NE(err_.find("deep.md:1:33: lists and block quotes nested more than 32 deep"),
                  std::string::npos)
            << err_;
        EXPECT_NE(err_.find("1 error; no "), std::string::npos) << err_;
        // access with F_OK asks only whether the file exists; a result other than 0 here means
        // that nothing was written.
        EXPECT_NE(::access(path("out").c_str(), F_OK), 0) << command[0];
    }
}

TEST_F(MarkdownBindTest, ChaptersAreTheMenuPicksAndFaultsStandAtTheirMarkdownPlaces) {
    const std::string reader = make_reader();
    std::string markdown = "# Guide\n\nA first paragraph.\n";
    for (int n = 1; n <= 10; ++n) {
        markdown += "\n## Chapter " + std::to_string(n) + "\n\nText of chapter " +
                    std::to_string(n) + ".\n";
    }
    write("guide.md", markdown);
    ASSERT_EQ(run({"bind", path("guide.md"), "-o", path("book"), "--reader", reader}), 0) << err_;
    const Bytes document = document_of_book(read("book"));
    const DocumentShape shape = shape_of_document(document);
    ASSERT_EQ(shape.picks.size(), 9u);
    for (size_t pick = 0; pick < 9; ++pick) {
        // Each menu pick leads to the top of its chapter's box, the line after the anchor.
        const uint32_t line = link_number_at(document, shape.picks[pick]).value;
        const size_t start = shape.line_starts[line]; // the line after the box's top
        const std::string text(document.begin() + static_cast<long>(start),
                               document.begin() + static_cast<long>(start) + 20);
        EXPECT_NE(text.find("Chapter " + std::to_string(pick + 1)), std::string::npos) << text;
    }
    EXPECT_NE(out_.find("book: "), std::string::npos);
    EXPECT_NE(out_.find("9 of 9 menu picks"), std::string::npos);
    EXPECT_NE(err_.find("guide.md:41:1: warning: a tenth chapter"), std::string::npos) << err_;

    write("bad.md", std::string("# T\n\nSome text\nand a \u20ac sign.\n"));
    EXPECT_EQ(run({"bind", path("bad.md"), "-o", path("bad"), "--reader", reader}), 1);
    EXPECT_NE(err_.find(path("bad.md") + ":4:7: '\u20ac' (U+20AC) has no code page 437 form"),
              std::string::npos)
        << err_;
    EXPECT_NE(::access(path("bad").c_str(), F_OK), 0);
    EXPECT_EQ(run({"bind", path("bad.md"), "-o", path("bad"), "--reader", reader, "--transliterate",
                   "-q"}),
              0)
        << err_;
    EXPECT_EQ(out_, "");
    EXPECT_NE(err_.find("1 character replaced by stand-ins: \u20ac -> EUR (1)"), std::string::npos);

    // A glyph whose byte is a style code: the source's form to write instead is named at the
    // source's line, never at the Markdown text's place, where no such form can be written.
    write("diamond.md", std::string("# T\n\nx \u2666 y\n"));
    const std::string why =
        "'\u2666' is byte 4, the underline-off code, which the reader never shows";
    EXPECT_EQ(run({"bind", path("diamond.md"), "-o", path("bad"), "--reader", reader}), 1);
    EXPECT_NE(err_.find(path("diamond.md") + ":3:3: " + why + "\n"), std::string::npos) << err_;
    EXPECT_EQ(run({"import", path("diamond.md"), "-o", path("diamond.tsl")}), 0) << err_;
    EXPECT_NE(
        err_.find(path("diamond.tsl") + ":3:13: " + why + "; write {u-} for that (or {byte 4})\n"),
        std::string::npos)
        << err_;
}

// Faults stand at their places whatever ends the lines and whatever bytes come before them on
// the line (CommonMark ends a line with a CR alone too, and the parser would replace a NUL or a
// byte that is not UTF-8 by a character of three bytes), and in code spans of any length.
TEST_F(MarkdownBindTest, FaultsStandAtTheirMarkdownPlacesWhateverComesBefore) {
    const std::string reader = make_reader();
    struct PlaceCase {
        const char* what;
        std::string markdown;
        std::vector<std::string> places; // "LINE:COLUMN: " of each error, in order
    };
    const PlaceCase cases[] = {
        {"lines ended by a CR alone", "# T\r\rSome text and *a \u20ac* sign.\r", {"3:18: "}},
        {"front matter with a line ended by a CR alone",
         "---\ntitle: T\rlayout: post\n---\nx \xff\n",
         {"5:3: "}},
        {"a byte that is not UTF-8",
         "# T\n\nSome \xff text and *a \u20ac* sign.\n",
         {"3:6: ", "3:20: "}},
        {"a NUL", std::string("# T\n\nA \0 and *\u20ac*.\n", 20), {"3:3: ", "3:10: "}},
        {"a code span over two lines, in a quote",
         "# T\n\n> Some `code that\n> goes on \u20ac`\n",
         {"4:11: "}},
        {"text after a code span over two lines",
         "# T\n\nab ``cd\nef`` gh \u20ac `i`\n",
         {"4:9: "}},
        // The parser places the text of a lazy line as if the line had the quote's marks: it
        // is kept on its line.
        {"the lazy line of a quote", "# T\n\n> a\nb\u20ac\n", {"4:2: "}},
        {"a code span on the second line of an indented paragraph",
         "# T\n\n S\n`x` \u20ac\n",
         {"4:5: "}},
        {"a code span in double backticks", "# T\n\nSome ``a \u20ac``\n", {"3:10: "}},
        {"a byte order mark",
         "\xEF\xBB\xBF"
         "A \u20ac.\n",
         {"1:3: "}},
    };
    for (const PlaceCase& c : cases) {
        write("faults.md", c.markdown);
        EXPECT_EQ(run({"bind", path("faults.md"), "-o", path("faults"), "--reader", reader}), 1)
            << c.what;
        size_t at = 0;
        for (const std::string& place : c.places) {
            at = err_.find(path("faults.md") + ":" + place, at);
            EXPECT_NE(at, std::string::npos) << c.what << ": no error at " << place << "\n" << err_;
        }
    }
}

// Every diagnostic of a Markdown bind: once, in the text's order, at the line and column of the
// character it names, whatever construct holds it.
TEST_F(MarkdownBindTest, EveryFaultIsReportedOnceAtItsCharacter) {
    const std::string reader = make_reader();
    const std::string lacks = " has no code page 437 form";
    struct ExactCase {
        const char* what;
        std::string markdown;
        bool transliterate;
        std::vector<std::string> diagnostics; // "LINE:COLUMN: message", all of them, in order
    };
    const ExactCase cases[] = {
        {"headings of every level, a chapter's also on the contents page",
         "# T\n\n### Deep \u2019x\n\n## Chap \u2019y\n\n#### Four \u2019\n",
         false,
         {"3:10: '\u2019' (U+2019)" + lacks, "5:9: '\u2019' (U+2019)" + lacks,
          "7:11: '\u2019' (U+2019)" + lacks}},
        {"the title heading",
         "# Title \u2019s\n\ntext\n",
         false,
         {"1:9: '\u2019' (U+2019)" + lacks}},
        {"code in a list item, indented and fenced",
         "- item\n\n      code \u2019\n\n  ```\n  fen \u2019\n  ```\n",
         false,
         {"3:12: '\u2019' (U+2019)" + lacks, "6:7: '\u2019' (U+2019)" + lacks}},
        {"literal braces and escapes before the character",
         "a {b} \\* {c} \u2019 and `{x}` \u2019\n",
         false,
         {"1:14: '\u2019' (U+2019)" + lacks + " (2 times on this line)"}},
        {"emphasis before the character",
         "**a** *b* ***c*** \u2019\n",
         false,
         {"1:19: '\u2019' (U+2019)" + lacks}},
        {"a table's cells",
         "| a | b\u2019 |\n|---|---|\n| x \u2019 | {y} \u2019 |\n",
         false,
         {"1:8: '\u2019' (U+2019)" + lacks,
          "3:5: '\u2019' (U+2019)" + lacks + " (2 times on this line)"}},
        {"a quote and its lazy line",
         "> a\n> b \u2019\nlazy \u2019\n",
         false,
         {"2:5: '\u2019' (U+2019)" + lacks, "3:6: '\u2019' (U+2019)" + lacks}},
        {"an entity, named as written",
         "a &Rarr; b &amp; &hellip;\n",
         false,
         {"1:3: '&Rarr;' (U+21A0)" + lacks, "1:18: '&hellip;' (U+2026)" + lacks}},
        {"bytes that are not UTF-8, as in a source",
         "a \xff b \xc3\n",
         false,
         {"1:3: byte FFh is not UTF-8: a Markdown text is written in UTF-8",
          "1:7: byte C3h is not UTF-8: a Markdown text is written in UTF-8"}},
        {"a letter and its combining accent are the letter",
         "cafe\u0301 \u2019\n",
         false,
         {"1:7: '\u2019' (U+2019)" + lacks}},
        {"code is never given stand-ins: its characters stay errors at their places",
         "`\u201cx\u201d` \u2019\n\n```\nq \u2014\n```\n",
         true,
         {"1:2: '\u201c' (U+201C)" + lacks, "1:4: '\u201d' (U+201D)" + lacks,
          "4:3: '\u2014' (U+2014)" + lacks}},
    };
    for (const ExactCase& c : cases) {
        write("faults.md", c.markdown);
        std::vector<std::string> arguments = {"bind",         path("faults.md"), "-o",
                                              path("faults"), "--reader",        reader};
        if (c.transliterate) {
            arguments.emplace_back("--transliterate");
        }
        EXPECT_EQ(run(arguments), 1) << c.what;
        std::vector<std::string> found;
        err_ = "\n" + err_;
        const std::string prefix = path("faults.md") + ":";
        for (size_t at = 0; (at = err_.find("\n" + prefix, at)) != std::string::npos;) {
            const size_t end = err_.find('\n', at + 1);
            found.push_back(err_.substr(at + 1 + prefix.size(), end - at - 1 - prefix.size()));
            at = end;
        }
        EXPECT_EQ(found, c.diagnostics) << c.what << "\n" << err_;
        EXPECT_NE(err_.find(std::to_string(c.diagnostics.size()) +
                            (c.diagnostics.size() == 1 ? " error;" : " errors;")),
                  std::string::npos)
            << c.what << "\n"
            << err_;
    }
}

TEST_F(MarkdownBindTest, ImportWritesTheSourceThatBindsToTheSameBook) {
    const std::string reader = make_reader();
    write("notes.txt", std::string("# Notes\n\n## One\n\nA line.\n"));
    // A file not named as Markdown is imported only when asked to (a book source would
    // become one filled paragraph).
    EXPECT_EQ(run({"import", path("notes.txt"), "-o", path("notes.tsl")}), 1);
    EXPECT_NE(err_.find("give --from markdown"), std::string::npos) << err_;
    EXPECT_NE(::access(path("notes.tsl").c_str(), F_OK), 0);
    ASSERT_EQ(run({"import", path("notes.txt"), "--from", "markdown", "-o", path("notes.tsl")}), 0)
        << err_;
    ASSERT_EQ(run({"bind", path("notes.tsl"), "-o", path("a"), "--reader", reader}), 0) << err_;
    ASSERT_EQ(
        run({"bind", path("notes.txt"), "--from", "markdown", "-o", path("b"), "--reader", reader}),
        0)
        << err_;
    EXPECT_EQ(read("a"), read("b"));
}

} // namespace
} // namespace tessel::tool_test
