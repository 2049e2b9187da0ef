// "-" names standard input for every command that reads a text: a source, a Markdown text or
// a raw document; a book to read is always a file.

#include "tool_fixture.h"

#include <fcntl.h>
#include <unistd.h>

namespace tessel::tool_test {
namespace {

class StandardInputTest : public ToolTest {
  protected:
    // Runs the tool with the file `name` as its standard input.
    int run_with_input(const std::string& name, const std::vector<std::string>& arguments) {
        const int saved = ::dup(STDIN_FILENO);
        const int input = ::open(path(name).c_str(), O_RDONLY);
        ::dup2(input, STDIN_FILENO);
        ::close(input);
        const int status = run(arguments);
        ::dup2(saved, STDIN_FILENO);
        ::close(saved);
        return status;
    }
};

TEST_F(StandardInputTest, DashReadsTheTextFromStandardInput) {
    const std::string reader = make_reader();
    write("book.tsl", std::string("@title From a pipe\nfirst line\n"));
    write("book.md", std::string("# From a pipe\n\nfirst line\n"));
    write("document", std::string("#From a pipe\rfirst line\r"));
    struct Case {
        const char* input;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"book.tsl", {"bind", "-", "-o", path("a"), "--reader", reader, "-q"}},
        {"book.md", {"bind", "-", "--from", "markdown", "-o", path("b"), "--reader", reader, "-q"}},
        {"document", {"bind", "--raw", "-", "-o", path("c"), "--reader", reader}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(run_with_input(c.input, c.arguments), 0) << err_;
    }
    // Each book carries the text it was given.
    for (const char* book : {"a", "b", "c"}) {
        const Bytes document = document_of_book(read(book));
        const std::string text(document.begin(), document.end());
        EXPECT_NE(text.find("From a pipe"), std::string::npos) << book;
        EXPECT_NE(text.find("first line"), std::string::npos) << book;
    }
    EXPECT_EQ(run_with_input("book.tsl", {"check", "-"}), 0) << err_;
}

TEST_F(StandardInputTest, ABookIsNeverReadFromStandardInput) {
    write("book.tsl", std::string("text\n"));
    EXPECT_EQ(run_with_input("book.tsl", {"info", "-"}), 1);
    EXPECT_NE(err_.find("-: cannot read"), std::string::npos) << err_;
}

} // namespace
} // namespace tessel::tool_test
