// The tool's command line: the table of commands and options that the parser, the help texts
// and the man page's synopsis follow; each command's own help; "did you mean" for options; the
// diagnostics of a Markdown text in one list, capped at what is shown.

#include "commands/usage.h"
#include "tool_fixture.h"

#include <fstream>
#include <sstream>

namespace tessel::tool_test {
namespace {

// The forms of the man page's SYNOPSIS, as plain text: one per line between .nf and .fi.
std::vector<std::string> man_page_forms() {
    std::ifstream page(TESSEL_SOURCE_DIR "/docs/tessel.1");
    std::stringstream text;
    text << page.rdbuf();
    const std::string all = text.str();
    const size_t start = all.find(".SH SYNOPSIS\n.nf\n");
    const size_t end = all.find(".fi\n", start);
    std::vector<std::string> forms;
    if (start == std::string::npos || end == std::string::npos) {
        return forms;
    }
    std::istringstream lines(all.substr(start + 17, end - start - 17));
    for (std::string line; std::getline(lines, line);) {
        std::string plain;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line.compare(i, 3, "\\fI") == 0 || line.compare(i, 3, "\\fP") == 0 ||
                line.compare(i, 3, "\\fB") == 0 || line.compare(i, 3, "\\fR") == 0) {
                i += 2;
            } else if (line.compare(i, 2, "\\-") == 0) {
                plain += '-';
                ++i;
            } else {
                plain += line[i];
            }
        }
        forms.push_back(plain.rfind("tessel ", 0) == 0 ? plain.substr(7) : plain);
    }
    return forms;
}

std::vector<std::string> table_forms() {
    std::vector<std::string> forms;
    for (const CommandUsage& usage : command_usages()) {
        forms.insert(forms.end(), usage.forms.begin(), usage.forms.end());
    }
    return forms;
}

TEST(Usage, TheManPageTheHelpAndTheParserFollowOneTable) {
    EXPECT_EQ(man_page_forms(), table_forms());
    const std::string help = tool_help_text();
    for (const std::string& form : table_forms()) {
        EXPECT_NE(help.find("\n  tessel " + form + "\n"), std::string::npos) << form;
    }
    // Every option a command lists is one the parser knows, and each one's help names it.
    for (const CommandUsage& usage : command_usages()) {
        const std::string own = command_help_text(usage);
        for (const char* name : usage.options) {
            ASSERT_NE(option_named(name), nullptr) << usage.name << " " << name;
            EXPECT_NE(own.find(name), std::string::npos) << usage.name << " " << name;
        }
    }
}

class UsageTest : public ToolTest {};

TEST_F(UsageTest, EachCommandHasItsOwnHelpAndMistypedOptionsGetASuggestion) {
    struct HelpCase {
        std::vector<std::string> arguments;
        std::string starts;
        std::string has;
        std::string lacks;
    };
    const HelpCase helps[] = {
        {{"bind", "--help"},
         "Usage:\n  tessel bind SOURCE -o BOOK",
         "--reader READER",
         "--against"},
        {{"import", "x.md", "-h"},
         "Usage:\n  tessel import FILE.md",
         "--from markdown",
         "--reader"},
        {{"help", "verify"}, "Usage:\n  tessel verify BOOK", "--against READER", "--output"},
        {{"targets", "--help"}, "Usage:\n  tessel targets\n", "List the reader templates", "-o"},
        {{"--help"}, "tessel ", "SOURCE-OPTIONS", ""},
    };
    for (const HelpCase& c : helps) {
        EXPECT_EQ(run(c.arguments), 0) << c.arguments[0];
        EXPECT_EQ(out_.rfind(c.starts, 0), 0u) << out_;
        EXPECT_NE(out_.find(c.has), std::string::npos) << out_;
        if (!c.lacks.empty()) {
            EXPECT_EQ(out_.find(c.lacks), std::string::npos) << out_;
        }
    }
    struct UsageCase {
        std::vector<std::string> arguments;
        const char* message;
    };
    const UsageCase errors[] = {
        {{"bind", "x.md", "-o", "b", "--wdith", "30"},
         "unknown option '--wdith'; did you mean '--width'?"},
        {{"bind", "x.md", "-o", "b", "--tittle=T"},
         "unknown option '--tittle=T'; did you mean '--title'?"},
        {{"check", "x.md", "--translit"}, "unknown option '--translit'"},
        {{"info", "b", "--width", "30"}, "--width does not apply to info"},
        {{"extract", "b", "--transliterate"},
         "--from and --transliterate apply to bind, check, html, preview and import"},
        {{"bind", "x.tsl", "-o", "b", "--print", "file"},
         "--title and --print apply to a Markdown text (a source sets @title and @print)"},
        {{"bind", "x.md", "-o", "b", "--print", "always"},
         "--print wants none, printer or file, not 'always'"},
        {{"bind", "x.md", "-o", "b", "--colours", "19"},
         "--colours wants a scheme 0..18 or BAR,NORMAL,HIGHLIGHT, two hex digits each "
         "(70,9F,9E), not '19'"},
        {{"bind", "x.tsl", "-o", "b", "--colours", "11"},
         "--colours applies to bind --raw, html --raw and a Markdown text only (a source sets "
         "@colours)"},
    };
    for (const UsageCase& c : errors) {
        EXPECT_EQ(run(c.arguments), 2) << c.message;
        EXPECT_EQ(err_, "tessel: " + std::string(c.message) + " (try 'tessel --help')\n");
    }
}

TEST_F(UsageTest, MarkdownBooksTakeTheirSettingsOnTheCommandLine) {
    const std::string reader = make_reader();
    write("notes.md", std::string("# Notes\n\nText.\n"));
    ASSERT_EQ(run({"bind", path("notes.md"), "-o", path("book"), "--reader", reader, "--print",
                   "file", "--colours", "70,1F,1E", "--title", "Other title"}),
              0)
        << err_;
    ASSERT_EQ(run({"info", path("book")}), 0) << err_;
    EXPECT_NE(out_.find("Other title"), std::string::npos) << out_;
    EXPECT_NE(out_.find("file"), std::string::npos) << out_;
    EXPECT_NE(out_.find("1F"), std::string::npos) << out_;
}

TEST_F(UsageTest, TheDiagnosticsOfAMarkdownTextAreOneListCappedAtWhatIsShown) {
    // 150 raw-HTML warnings of the import, then four errors of the source made from it: one
    // list, the errors first, and the count line says what it shows.
    std::string markdown = "# T\n\n";
    for (int i = 0; i < 150; ++i) {
        markdown += "<div>" + std::to_string(i) + "</div>\n\n";
    }
    for (int i = 0; i < 4; ++i) {
        markdown += "Line \u2019" + std::to_string(i) + "\n\n";
    }
    write("many.md", markdown);
    EXPECT_EQ(run({"check", path("many.md")}), 1);
    std::istringstream lines(err_);
    std::vector<std::string> shown;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(path("many.md") + ":", 0) == 0 &&
            line.find(": showing") == std::string::npos) {
            shown.push_back(line);
        }
    }
    EXPECT_NE(err_.find("showing the first 100 of 154 errors and warnings (the errors first)"),
              std::string::npos)
        << err_;
    ASSERT_EQ(shown.size(), 100u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NE(shown[i].find("has no code page 437 form"), std::string::npos) << shown[i];
    }
    EXPECT_NE(shown[4].find("warning: "), std::string::npos) << shown[4];
    EXPECT_NE(err_.find("4 errors; no book written"), std::string::npos) << err_;

    // Imported to standard output, the source's faults stand at the Markdown text's places.
    write("one.md", std::string("# T\n\n## Chapter \u2019\n"));
    EXPECT_EQ(run({"import", path("one.md")}), 0);
    EXPECT_NE(err_.find(path("one.md") + ":3:12: '\u2019' (U+2019) has no code page 437 form"),
              std::string::npos)
        << err_;
    EXPECT_EQ(err_.find("<standard output>"), std::string::npos) << err_;
    EXPECT_NE(err_.find("written; 1 error to mend"), std::string::npos) << err_;
}

} // namespace
} // namespace tessel::tool_test
