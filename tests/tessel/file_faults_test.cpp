// The tool against hostile inputs and outputs: outputs that are not regular files, endless
// and huge inputs (with the real program's peak memory), markers smuggled into the settings,
// signals during a write, the longest file names, and a standard output that cannot be
// written.

#include "document/document_block.h"
#include "tool_fixture.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// Sets up inputs and outputs that could damage files or exhaust memory, runs the tool and checks
// its refusal, what is left on disk and, for big inputs, the memory used. Tests call the fixture's
// run where status and messages are enough. run_program forks and executes the built program where
// a test needs its peak memory, a signal sent to it or another standard output. entries and
// node_state are taken before and after a run, so that a stray temporary file or a replaced node
// shows up. Builds with the address sanitizer leave out the memory limits.
#define TESSEL_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The condition is nested because a compiler without __has_feature could not parse the call in the
// same line as the check for it.
#define TESSEL_TEST_SANITIZED 1
#endif
#endif
#ifndef TESSEL_TEST_SANITIZED
// Defined as 0 rather than left undefined, so that plain if statements can test it and both
// branches are compiled.
#define TESSEL_TEST_SANITIZED 0
#endif

namespace tessel::tool_test {
namespace {

const std::string tool_program = TESSEL_BINARY_DIR "/bin/tessel";

class FileFaultsTest : public ToolTest {
  protected:
    // The folder's entries, sorted.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        DIR* folder = ::opendir(path("").c_str());
        for (dirent* entry; folder != nullptr && (entry = ::readdir(folder)) != nullptr;) {
            const std::string name = entry->d_name;
            // Other names that start with a dot are kept, so a hidden temporary file would show.
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        if (folder != nullptr) {
            ::closedir(folder);
        }
        // readdir gives no fixed order, and the tests compare whole lists.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// One run of the real program: its exit (or the signal that ended it), its messages and its
// peak memory.
struct ProgramRun {
    int status = -1; // the exit status, or -1 when a signal ended it
    int signal = 0;
    std::string err;
    long peak_kilobytes = 0;
};

struct RunOptions {
    // Opened without O_CREAT, so the path has to exist, as a device does.
    std::string standard_output = "/dev/null";
    // Called with the child's process id once it runs; may signal it.
    std::function<void(pid_t)> while_running;
};

// A file that cannot be opened reads as an empty string.
std::string read_text(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs `tessel` with `arguments`. Its address space is capped at 1 GB (not under the address
// sanitizer, which needs far more), so that an unbounded read fails quickly instead of
// exhausting the machine.
ProgramRun run_program(const std::vector<std::string>& arguments, const std::string& err_path,
                       const RunOptions& options = {}) {
    // The pointers borrow from arguments and tool_program, which outlive the call. execv does not
    // write through them, hence the const_cast, and it needs the null at the end to find where the
    // list stops.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(tool_program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    // The child is a copy of the test program, so it leaves through _exit: a normal exit would run
    // the test program's exit handlers and flush its buffers a second time. 126 tells a failed
    // redirection and 127 a failed execv, apart from the 0, 1 and 2 that the tests expect of the
    // tool.
    if (child == 0) {
        const int out = ::open(options.standard_output.c_str(), O_WRONLY);
        const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) {
            ::_exit(126);
        }
        // An ignored signal stays ignored across execv, for example SIGHUP when the tests run
        // under nohup, and so does the mask of blocked signals. The signal test needs the three to
        // reach the tool with their default effect.
        for (const int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
            ::signal(signal_number, SIG_DFL);
        }
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        if (!TESSEL_TEST_SANITIZED) {
            const rlimit cap{1024L * 1024 * 1024, 1024L * 1024 * 1024};
            ::setrlimit(RLIMIT_AS, &cap);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ProgramRun run;
    if (child < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        return run;
    }
    // The child has not been waited for yet, so its process id cannot have passed to another
    // process, even if it has already ended.
    if (options.while_running) {
        options.while_running(child);
    }
    int status = 0;
    // wait4 gives the usage of this one child; getrusage would give the largest peak among the
    // children so far. A signal to the test program can interrupt the wait, which is then started
    // again.
    rusage usage{};
    while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        run.signal = WTERMSIG(status);
    }
    run.peak_kilobytes = usage.ru_maxrss;
    run.err = read_text(err_path);
    return run;
}

// --- Outputs that are not regular files -------------------------------------------------

struct NodeState {
    mode_t mode;
    // From st_rdev, the device a node stands for, not the one that holds the file.
    dev_t device;
    // A file renamed over the node would bring its own inode number, even with the same mode.
    ino_t inode;
    friend bool operator==(const NodeState&, const NodeState&) = default;
};

std::optional<NodeState> node_state(const std::string& path) {
    struct stat status {};
    // lstat looks at a symbolic link itself; stat would follow it and fail on the dangling one.
    if (::lstat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return NodeState{status.st_mode, status.st_rdev, status.st_ino};
}

// An output that is not a regular file: its name, how it is made at a path (0 done, else the
// error), and what the refusal says.
struct OutputNode {
    const char* name;
    int (*make)(const std::string& where);
    const char* message;
};

void PrintTo(const OutputNode& node, std::ostream* out) {
    *out << node.name;
}

int made(int result) {
    return result == 0 ? 0 : errno;
}

const OutputNode output_nodes[] = {
    {"chardev",
     [](const std::string& where) {
         return made(::mknod(where.c_str(), S_IFCHR | 0666, makedev(1, 3)));
     },
     "is a character device, not a regular file"},
    {"blockdev",
     [](const std::string& where) {
         return made(::mknod(where.c_str(), S_IFBLK | 0600, makedev(7, 200)));
     },
     "is a block device, not a regular file"},
    {"fifo", [](const std::string& where) { return made(::mkfifo(where.c_str(), 0644)); },
     "is a named pipe, not a regular file"},
    {"socket",
     [](const std::string& where) {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::strncpy(address.sun_path, where.c_str(), sizeof address.sun_path - 1);
         const int result = made(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address));
         ::close(fd);
         return result;
     },
     "is a socket, not a regular file"},
    {"folder", [](const std::string& where) { return made(::mkdir(where.c_str(), 0755)); },
     "is a folder, not a regular file"},
    {"link-to-file",
     [](const std::string& where) { return made(::symlink("target", where.c_str())); },
     "is a symbolic link"},
    {"link-to-null",
     [](const std::string& where) { return made(::symlink("/dev/null", where.c_str())); },
     "is a symbolic link"},
    {"dangling-link",
     [](const std::string& where) { return made(::symlink("nowhere", where.c_str())); },
     "is a symbolic link"},
};

class OutputNodeTest : public FileFaultsTest, public ::testing::WithParamInterface<OutputNode> {};

TEST_P(OutputNodeTest, IsRefusedAndLeftAsItIs) {
    const OutputNode& node = GetParam();
    const std::string reader = make_reader();
    write("ok.tsl", std::string("@title Fine\nA line.\n"));
    write("doc", std::string("x\r"));
    ASSERT_EQ(run({"bind", path("ok.tsl"), "-o", path("book"), "--reader", reader}), 0) << err_;
    write("target", std::string("the link's target\n"));
    const std::string output = path(node.name);
    if (const int fault = node.make(output); fault != 0) {
        GTEST_SKIP() << node.name << " cannot be made here (" << std::strerror(fault)
                     << (fault == EPERM ? "; it needs root" : "") << ")";
    }
    const std::vector<std::vector<std::string>> commands = {
        {"bind", path("ok.tsl"), "--reader", reader},
        {"bind", "--raw", path("doc"), "--reader", reader},
        {"extract", path("book")},
        {"extract", "--raw", path("book")},
    };
    const auto before = node_state(output);
    const std::vector<std::string> folder_before = entries();
    const std::string target_before = read_text(path("target"));
    for (std::vector<std::string> arguments : commands) {
        arguments.insert(arguments.end(), {"-o", output});
        SCOPED_TRACE(arguments[0] + " " + arguments[1]);
        EXPECT_EQ(run(arguments), 1);
        EXPECT_NE(err_.find(output + ": "), std::string::npos) << err_;
        EXPECT_NE(err_.find(node.message), std::string::npos) << err_;
        EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 1) << err_;
        EXPECT_EQ(node_state(output), before) << "the node must stay as it was";
        EXPECT_EQ(entries(), folder_before) << "nothing may be left beside it";
        EXPECT_EQ(read_text(path("target")), target_before);
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, OutputNodeTest, ::testing::ValuesIn(output_nodes),
                         [](const ::testing::TestParamInfo<OutputNode>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST_F(FileFaultsTest, AllTargetsIntoAFileIsRefusedAndTheFileKept) {
    // Once "cannot make the folder of the books: File exists", as if the folder were there.
    write("ok.tsl", std::string("A line.\n"));
    write("books", std::string("not a folder\n"));
    EXPECT_EQ(run({"bind", path("ok.tsl"), "--all-targets", "-o", path("books")}), 1);
    EXPECT_EQ(err_, "tessel: " + path("books") +
                        ": is not a folder; --all-targets writes one book for each target into "
                        "the folder it names\n");
    EXPECT_EQ(read_text(path("books")), "not a folder\n");
}

// --- Endless and huge inputs ------------------------------------------------------------

TEST_F(FileFaultsTest, EndlessAndHugeInputsAreRefusedWithinTheirLimit) {
    const std::string reader = make_reader();
    write("ok.tsl", std::string("A line.\n"));
    ASSERT_EQ(run({"bind", path("ok.tsl"), "-o", path("book"), "--reader", reader}), 0) << err_;
    // Sparse files of 2 GB: one of nothing, one a book that goes on.
    const off_t two_gigabytes = 2L * 1024 * 1024 * 1024;
    write("sparse", Bytes{});
    ASSERT_EQ(::truncate(path("sparse").c_str(), two_gigabytes), 0);
    ASSERT_EQ(::system(("cp " + path("book") + " " + path("big-book")).c_str()), 0);
    ASSERT_EQ(::truncate(path("big-book").c_str(), two_gigabytes), 0);
    // Sources of nothing but '{': one far too large, two just at the limit, whose every
    // character is a fault: on one line (one report with its count) and each on a line of its
    // own (a hundred shown, the rest counted).
    write("braces-10m", std::string(10 * 1024 * 1024, '{'));
    write("braces-1m", std::string(1024 * 1024, '{'));
    std::string brace_lines;
    for (int i = 0; i < 512 * 1024; ++i) {
        brace_lines += "{\n";
    }
    write("brace-lines-1m", brace_lines);
    const auto repeated = [](const std::string& unit, size_t size) {
        std::string text;
        while (text.size() + unit.size() <= size) {
            text += unit;
        }
        return text;
    };
    // One file of 600 KiB included twenty times: each is within a source's limit, all of them
    // together are not.
    write("part.tsl", repeated(std::string(69, 'p') + "\n", 600 * 1024));
    write("parts.tsl", repeated("@include part.tsl\n", 20 * 18));
    // Sources of just the most bytes a source may have, each as costly as a source can be for
    // its size: one line, a line or a volume for every few bytes, thousands of one file
    // included, links, anchors, bytes that are no UTF-8, more text than any book holds.
    const size_t source_limit = 8 * 1024 * 1024;
    write("braces-8m", std::string(source_limit, '{'));
    write("letters-8m", std::string(source_limit, 'a'));
    write("newlines-8m", std::string(source_limit, '\n'));
    write("brace-lines-8m", repeated("{\n", source_limit));
    write("volumes-8m", repeated("@volume\n", source_limit));
    write("x.tsl", std::string("x"));
    write("includes-8m", repeated("@include x.tsl\n", source_limit * 15 / 16));
    write("links-8m", repeated("{link #1}{link #1}{link #1}{link #1}{link #1}\n", source_limit));
    write("labelled-links-8m",
          repeated("{link 1 a}{link 2 a}{link 3 a}{link 4 a}\n", source_limit));
    std::string anchors;
    for (int i = 0; anchors.size() + 24 < source_limit; ++i) {
        anchors += "{anchor a" + std::to_string(i) + "}{link a" + std::to_string(i) + "}\n";
    }
    write("anchors-8m", anchors);
    std::mt19937 random(8);
    std::string noise(source_limit, ' ');
    for (char& c : noise) {
        c = static_cast<char>(random() & 0xFF);
    }
    write("binary-8m", noise);
    write("text-8m", repeated("@wrap 70\nword word word word word word word word\n", source_limit));
    // Markdown whose parse and import cost the most for their size: nested brackets, empty
    // headings (a box of three lines and a contents line each), rules (a screen's width each);
    // brackets within the old limit of 128 KiB, which the parser reads; and paragraphs of
    // words that fill more than the largest book.
    const size_t markdown_limit = 4 * 1024 * 1024;
    write("brackets-5m.md", std::string(5 * 1024 * 1024, '['));
    write("brackets.md", std::string(markdown_limit, '['));
    write("brackets-128k.md", std::string(128 * 1024, '['));
    write("headings.md", repeated("#\n", markdown_limit));
    write("rules.md", repeated("***\n", markdown_limit));
    write("words.md",
          repeated("Words of a paragraph that goes on and on, as paragraphs of a long book do, "
                   "line after line.\nAnd the next line of it.\n\n",
                   markdown_limit));

    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> message; // parts the messages must hold
    };
    const std::string not_regular = "is a character device, not a regular file";
    const std::vector<Case> cases = {
        {{"info", "/dev/zero"}, {"/dev/zero: ", not_regular}},
        {{"extract", "/dev/zero", "-o", path("out")}, {not_regular}},
        {{"bind", "/dev/zero", "-o", path("new"), "--reader", reader},
         {"more than the 8,388,608 bytes that a book source may have"}},
        {{"check", "/dev/zero"}, {"more than the 8,388,608 bytes that a book source may have"}},
        {{"bind", "--raw", "/dev/zero", "-o", path("new"), "--reader", reader},
         {"more than the 49,999 bytes that a document may have"}},
        {{"bind", "--raw", path("ok.tsl"), "-o", path("new"), "--reader", "/dev/zero"},
         {not_regular}},
        {{"bind", path("sparse"), "-o", path("new"), "--reader", reader},
         {"2,147,483,648 bytes", "8,388,608"}},
        {{"bind", "--raw", path("sparse"), "-o", path("new"), "--reader", reader},
         {"2,147,483,648 bytes", "49,999"}},
        {{"info", path("big-book")}, {"2,147,483,648 bytes", "16,777,216"}},
        {{"extract", path("big-book")}, {"2,147,483,648 bytes", "16,777,216"}},
        {{"bind", path("ok.tsl"), "-o", path("new"), "--reader", path("big-book")},
         {"2,147,483,648 bytes", "16,777,216"}},
        {{"check", path("braces-10m")},
         {"10,485,760 bytes, more than the 8,388,608 that a book source may have (room for 64 "
          "volumes of 49,999 bytes each, and their markup)"}},
        {{"check", path("braces-1m")}, {"(1,048,576 times on this line)", "1,048,576 errors"}},
        {{"check", path("brace-lines-1m")}, {"showing the first 100 of 524,2", "errors"}},
        {{"check", path("parts.tsl")},
         {"parts.tsl:14:10: 'part.tsl' (614,390 bytes) takes the source past the 8,388,608 bytes "
          "that a book source may have, its included files counted"}},
        {{"check", path("braces-8m")},
         {"braces-8m:1:1: a '{' without a markup word; write \\{ for a brace (1,048,576 times",
          "braces-8m:1:1048577: this line passes 1,048,576 characters here, the most that a "
          "source line may have; the rest of the line is left out"}},
        {{"bind", path("letters-8m"), "-o", path("new"), "--reader", reader},
         {"letters-8m:1:1048577: this line passes 1,048,576 characters",
          "letters-8m:1:50000: the document passes 49,999 bytes here (it has 1,048,577)"}},
        {{"check", path("newlines-8m")},
         {"newlines-8m:1048577:1: the text passes 1,048,576 line ends here, far more than a book "
          "of 64 volumes of 6,998 lines holds; the rest of the source is not read"}},
        {{"check", path("brace-lines-8m")},
         {"showing the first 100 of 1,048,578 errors and warnings (the errors first)"}},
        {{"check", path("volumes-8m")},
         {"volumes-8m:131073:1: volume 131,074 starts here, far more than the 64 a book holds; "
          "the rest of the source is not read"}},
        {{"check", path("includes-8m")},
         {"x.tsl:1:2: the document passes 49,999 bytes here (it has 1,048,576)"}},
        {{"check", path("links-8m")}, {"links-8m:", "a book holds at most 49,999"}},
        {{"check", path("labelled-links-8m")}, {"unknown anchor 'a'"}},
        {{"check", path("anchors-8m")}, {"anchors-8m:6999:15: document line 6,999 starts here"}},
        {{"check", path("binary-8m")}, {"h is not UTF-8: a source text is written in UTF-8"}},
        {{"bind", path("text-8m"), "-o", path("new"), "--reader", reader},
         {"the text passes 4,194,304 bytes here, far more than a book of 64 volumes of 49,999 "
          "bytes holds"}},
        {{"import", path("brackets-5m.md"), "-o", path("out")},
         {"5,242,880 bytes", "more than the 4,194,304 that a Markdown text may have"}},
        {{"bind", "/dev/zero", "--from", "markdown", "-o", path("new"), "--reader", reader},
         {"more than the 4,194,304 bytes that a Markdown text may have"}},
        {{"bind", path("brackets.md"), "-o", path("new"), "--reader", reader},
         {"brackets.md:1:1: the Markdown parser would take more than the ",
          "for the 4,194,304 bytes from here to line 1"}},
        {{"bind", path("brackets-128k.md"), "-o", path("new"), "--reader", reader},
         {"brackets-128k.md:1:", "passes 49,999 bytes"}},
        {{"bind", path("headings.md"), "-o", path("new"), "--reader", reader},
         {"headings.md:16385:1: more than 16,384 headings"}},
        {{"bind", path("rules.md"), "-o", path("new"), "--reader", reader},
         {"rules.md:1:1: the Markdown parser would take more than the "}},
        {{"import", path("words.md"), "-o", path("out")},
         {"the text needs more than the 64 volumes that a book holds: volume 65 would begin "
          "here, at byte ",
          " of its 4,194,1", "no source written"}},
        {{"bind", path("words.md"), "-o", path("new"), "--reader", reader},
         {"words.md:", ": the text needs more than the 64 volumes"}},
    };
    const long most_kilobytes = 64 * 1024;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const ProgramRun result = run_program(c.arguments, path("err"));
        EXPECT_EQ(result.signal, 0) << strsignal(result.signal);
        EXPECT_EQ(result.status, 1) << result.err.substr(0, 500);
        for (const std::string& part : c.message) {
            EXPECT_NE(result.err.find(part), std::string::npos) << result.err.substr(0, 500);
        }
        if (TESSEL_TEST_SANITIZED) {
            continue; // the sanitizer's own memory is not the tool's
        }
        EXPECT_LE(result.peak_kilobytes, most_kilobytes);
    }
    EXPECT_NE(::access(path("new").c_str(), F_OK), 0) << "no book may be written";
    EXPECT_NE(::access(path("out").c_str(), F_OK), 0);
}

// --- Markers in what the tool writes ----------------------------------------------------

TEST_F(FileFaultsTest, AMarkerIsRefusedWhereverTheToolWouldWriteIt) {
    const std::string reader = make_reader();
    struct Case {
        const char* what;
        std::string source;
        std::string place; // ":LINE:COLUMN: " (a {byte N} form stands at its number)
    };
    // An address is stored behind a byte with its length. Five letters put 05h in front of ZZZZZ
    // and seven put 07h in front of SETTING, so plain letters can make a marker; the place is then
    // the first letter, column 10. With {byte 5} after ab the number stands at column 18.
    const std::vector<Case> cases = {
        {"the address's length byte and five letters", "@address ZZZZZ\nx\n", ":1:10: "},
        {"the block marker inside the address", "@address ab{byte 5}ZZZZZ\nx\n", ":1:18: "},
        {"the settings marker inside the address", "@address {byte 7}SETTING\nx\n", ":1:16: "},
        {"the settings record's length byte", "@address SETTING\nx\n", ":1:10: "},
        {"the title", "@title a{byte 5}ZZZZZ\nx\n", ":1:15: "},
        {"the text", "x\ny{byte 5}ZZZZZ\n", ":2:8: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("marker.tsl", c.source);
        for (const char* command : {"check", "bind"}) {
            std::vector<std::string> arguments = {command, path("marker.tsl")};
            if (std::string(command) == "bind") {
                arguments.insert(arguments.end(), {"-o", path("book"), "--reader", reader});
            }
            EXPECT_EQ(run(arguments), 1) << command;
            EXPECT_NE(err_.find(path("marker.tsl") + c.place), std::string::npos) << err_;
            EXPECT_NE(err_.find("marker"), std::string::npos) << err_;
        }
        EXPECT_NE(::access(path("book").c_str(), F_OK), 0) << "no book may be written";
    }

    // Four letters make no marker: that book is written and reads back.
    write("fine.tsl", std::string("@address ZZZZ\nx\n"));
    ASSERT_EQ(run({"bind", path("fine.tsl"), "-o", path("book"), "--reader", reader}), 0) << err_;
    EXPECT_EQ(run({"info", path("book")}), 0) << err_;

    // Colour defaults that run into the bytes after the block: refused with the place.
    Bytes ends_in_letters = read("reader");
    const size_t block = 35; // where make_reader puts the block
    // 5A is the letter Z. The three colours 05, 5A and 5A end the block, and with the three
    // letters put behind it they read 05h ZZZZZ, a second marker beside the block's own. Neither
    // the reader nor the colours hold it alone, so it shows when the bytes are joined.
    const size_t after = block + sizeof(DocumentBlock);
    std::fill(ends_in_letters.begin() + static_cast<long>(after),
              ends_in_letters.begin() + static_cast<long>(after) + 3, 'Z');
    write("letters-after", ends_in_letters);
    write("doc", std::string("x\r"));
    EXPECT_EQ(run({"bind", "--raw", path("doc"), "-o", path("coloured"), "--reader",
                   path("letters-after"), "--colours", "05,5A,5A"}),
              1);
    EXPECT_NE(err_.find("2 block markers"), std::string::npos) << err_;
    EXPECT_NE(err_.find("(the colour defaults)"), std::string::npos) << err_;
    EXPECT_NE(::access(path("coloured").c_str(), F_OK), 0);
}

// --- A signal during the write ----------------------------------------------------------

TEST_F(FileFaultsTest, ASignalDuringTheWriteLeavesNoTemporaryFile) {
    // A reader large enough that writing the book takes a while: the signal comes as soon as
    // the temporary file is there.
    make_reader("small-reader");
    Bytes reader = read("small-reader");
    // 12 MiB stays under the 16,777,216 bytes that a reader may have, and the added zeros bring no
    // second marker.
    reader.resize(12 * 1024 * 1024, 0);
    write("reader", reader);
    write("doc", std::string("x\r"));
    for (const int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal_number));
        // The watch is set before the program starts, or the creation of the temporary file could
        // be missed. IN_CLOEXEC keeps the descriptor out of the tool.
        const int watch = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, path("").c_str(), IN_CREATE), 0);
        RunOptions options;
        bool seen = false;
        options.while_running = [&](pid_t child) {
            alignas(inotify_event) char events[4096];
            // read waits until something is created in the folder. One read can return several
            // events, so the inner loop goes through all the bytes it gave.
            while (!seen) {
                const ssize_t got = ::read(watch, events, sizeof events);
                if (got <= 0) {
                    break;
                }
                for (ssize_t at = 0; at < got;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                    // len is 0 for an event without a name. rfind at position 0 tests how the name
                    // begins, which lets the rest of it vary.
                    if (event->len > 0 && std::string(event->name).rfind("book.tessel-", 0) == 0) {
                        ::kill(child, signal_number);
                        seen = true;
                    }
                    // Events differ in size: len is the length of the name field behind the fixed
                    // part, padding included.
                    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                }
            }
        };
        const ProgramRun result = run_program(
            {"bind", "--raw", path("doc"), "-o", path("book"), "--reader", path("reader")},
            "/dev/null", options);
        ::close(watch);
        ASSERT_TRUE(seen);
        // An exit with a status after the clean-up would hide from a shell that the program was
        // interrupted.
        EXPECT_EQ(result.signal, signal_number) << "the signal still ends the program";
        for (const std::string& name : entries()) {
            // Rules out the temporary file and a finished book alike, as both names begin with
            // book.
            EXPECT_EQ(name.rfind("book", 0), std::string::npos) << name << " is left behind";
        }
    }
}

// --- The longest names ------------------------------------------------------------------

TEST_F(FileFaultsTest, EveryNameTheFolderTakesCanBeAnOutput) {
    const std::string reader = make_reader();
    write("doc", std::string("x\r"));
    ASSERT_EQ(run({"bind", "--raw", path("doc"), "-o", path("book"), "--reader", reader}), 0);
    // A temporary name can be the output's name with .tessel- and more behind it, as the signal
    // test shows. Those eight characters alone take 255 to 263, past what the folder accepts, and
    // 245 to 253, so the longest names need a temporary name that is not simply lengthened.
    for (const size_t length : {size_t{241}, size_t{245}, size_t{255}}) {
        const std::string name(length, 'n');
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"bind", "--raw", path("doc"), "--reader", reader},
              std::vector<std::string>{"extract", path("book")}}) {
            SCOPED_TRACE(std::to_string(length) + " " + arguments[0]);
            std::vector<std::string> with_output = arguments;
            with_output.insert(with_output.end(), {"-o", path(name)});
            EXPECT_EQ(run(with_output), 0) << err_;
            EXPECT_EQ(::access(path(name).c_str(), F_OK), 0);
            // The exact list shows that the output has its full name and that no temporary file is
            // left.
            EXPECT_EQ(entries(), (std::vector<std::string>{"book", "doc", name, "reader"}));
            ::unlink(path(name).c_str());
        }
    }
    // One more than the folder takes: the system's refusal, and nothing left behind.
    EXPECT_EQ(
        run({"bind", "--raw", path("doc"), "-o", path(std::string(256, 'n')), "--reader", reader}),
        1);
    EXPECT_NE(err_.find("File name too long"), std::string::npos) << err_;
    EXPECT_EQ(entries(), (std::vector<std::string>{"book", "doc", "reader"}));
}

// --- A standard output that cannot be written -------------------------------------------

TEST_F(FileFaultsTest, AFullStandardOutputFailsTheCommand) {
    const std::string reader = make_reader();
    write("ok.tsl", std::string("@title Fine\nA line.\n"));
    ASSERT_EQ(run({"bind", path("ok.tsl"), "-o", path("book"), "--reader", reader}), 0) << err_;
    RunOptions full;
    // The device can be opened, but each write to it fails with "No space left on device".
    full.standard_output = "/dev/full";
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"--version"},
          std::vector<std::string>{"info", path("book")},
          std::vector<std::string>{"check", path("ok.tsl")},
          std::vector<std::string>{"extract", path("book")},
          std::vector<std::string>{"extract", "--raw", path("book")}}) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const ProgramRun result = run_program(arguments, path("err"), full);
        // Output is usually buffered, so the failure may come up first when the buffer is flushed.
        // Even the short --version has to notice it before exiting.
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find("tessel: cannot write to standard output"), std::string::npos)
            << result.err;
        // The same command to a standard output that takes it succeeds.
        EXPECT_EQ(run_program(arguments, path("err")).status, 0);
    }
}

} // namespace
} // namespace tessel::tool_test
