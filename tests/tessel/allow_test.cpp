// Every kind of warning the tool shows can be silenced by its name: `@allow` in a source,
// `--allow` on the command line, and `allow:` in a Markdown text's front matter.

#include "source/markup.h"
#include "tool_fixture.h"

#include <set>

namespace tessel::tool_test {
namespace {

struct WarningCase {
    const char* kind;
    const char* name; // the input's file name: .tsl or .md
    std::string text; // an input that shows a warning of this kind
};

std::vector<WarningCase> warning_cases() {
    std::string ten_chapters = "# Book\n\n";
    for (int n = 1; n <= 10; ++n) {
        ten_chapters += "## Part " + std::to_string(n) + "\n\ntext\n\n";
    }
    std::string crowded;
    for (int n = 1; n <= 10; ++n) {
        crowded += "{link " + std::to_string(n % 9 + 1) + " #" + std::to_string(20 + n) + "} ";
    }
    crowded += "\n";
    for (int n = 0; n < 30; ++n) {
        crowded += "line\n";
    }
    return {
        {"unlabelled-link", "a.tsl", "{link #2} x\ny\n"},
        {"tenth-link", "a.tsl",
         "{link 1 #12} {link 2 #12} {link 3 #12} {link 4 #12} {link 5 #12} "
         "{link 6 #12} {link 7 #12} {link 8 #12} {link 9 #12} {link 1 #12}\n"
         "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\n"},
        {"shared-digit", "a.tsl", crowded},
        {"emphasis-left-on", "a.tsl", "{b+}bold to the end\n"},
        {"wide-line", "a.tsl", std::string(81, 'w') + "\n"},
        {"raw-html", "a.md", "text <b>bold</b>\n"},
        {"heading-link", "a.md", "# T\n\n[away](#nowhere)\n"},
        {"front-matter", "a.md", "---\ntessel:\n  prnt: file\n---\ntext\n"},
        {"tenth-chapter", "a.md", ten_chapters},
    };
}

TEST(Allow, EveryKindShownHasANameThatSilencesIt) {
    std::set<std::string> tried;
    for (const WarningCase& c : warning_cases()) {
        tried.insert(c.kind);
    }
    // The one kind without a small input: the rest of a text twice a book's size left out.
    tried.insert("text-left-out");
    const auto& names = warning_names();
    EXPECT_EQ(tried, std::set<std::string>(names.begin(), names.end()));
}

class AllowTest : public ToolTest {};

TEST_F(AllowTest, EachKindIsShownAndSilencedByName) {
    for (const WarningCase& c : warning_cases()) {
        SCOPED_TRACE(c.kind);
        write(c.name, c.text);
        const std::string tag = std::string("[") + c.kind + "]";
        ASSERT_EQ(run({"check", path(c.name)}), 0) << err_;
        EXPECT_NE(err_.find(tag), std::string::npos) << err_;
        EXPECT_EQ(run({"check", path(c.name), "--allow", c.kind}), 0) << err_;
        EXPECT_EQ(err_.find(tag), std::string::npos) << err_;
        // In the text itself: `@allow` in a source, `allow:` in the front matter.
        std::string text = c.text;
        if (std::string(c.name) == "a.tsl") {
            text = std::string("@allow ") + c.kind + "\n" + text;
        } else if (text.rfind("---\ntessel:\n", 0) == 0) {
            text.insert(12, std::string("  allow: ") + c.kind + "\n");
        } else {
            text = std::string("---\ntessel:\n  allow: [") + c.kind + "]\n---\n" + text;
        }
        write(c.name, text);
        EXPECT_EQ(run({"check", path(c.name)}), 0) << err_;
        EXPECT_EQ(err_.find(tag), std::string::npos) << err_;
    }
}

TEST_F(AllowTest, AnUnknownNameIsRefusedWithTheNearest) {
    write("a.md", std::string("---\ntessel:\n  allow: raw-htm\n---\ntext\n"));
    EXPECT_EQ(run({"check", path("a.md")}), 1);
    EXPECT_NE(err_.find("a.md:3:10: front matter: allow: no warning is named 'raw-htm'; did you "
                        "mean 'raw-html'?"),
              std::string::npos)
        << err_;
    EXPECT_EQ(run({"check", path("a.md"), "--allow", "wide-lines"}), 2);
    EXPECT_NE(err_.find("--allow: no warning is named 'wide-lines'; did you mean 'wide-line'?"),
              std::string::npos)
        << err_;
}

} // namespace
} // namespace tessel::tool_test
