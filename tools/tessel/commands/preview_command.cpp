// `tessel preview SOURCE`: the book bound into a temporary file, read in this terminal, and
// removed again.

#include "book/book_output.h"
#include "commands/book_input.h"
#include "commands/commands.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <sys/wait.h>
#include <unistd.h>

namespace tessel {

namespace {

// Runs the book and waits for it. Ctrl-C and Ctrl-\ belong to the book while it runs.
int run_book(const std::string& book, std::ostream& err) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction old_interrupt {};
    struct sigaction old_quit {};
    ::sigaction(SIGINT, &ignore, &old_interrupt);
    ::sigaction(SIGQUIT, &ignore, &old_quit);
    const pid_t child = ::fork();
    if (child == 0) {
        ::sigaction(SIGINT, &old_interrupt, nullptr);
        ::sigaction(SIGQUIT, &old_quit, nullptr);
        char* const arguments[] = {const_cast<char*>(book.c_str()), nullptr};
        ::execv(book.c_str(), arguments);
        _exit(127);
    }
    int status = 0;
    bool waited = child > 0;
    while (waited && ::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            waited = false;
        }
    }
    const int reason = errno;
    ::sigaction(SIGINT, &old_interrupt, nullptr);
    ::sigaction(SIGQUIT, &old_quit, nullptr);
    if (!waited) {
        err << "tessel: cannot run the book: " << std::strerror(reason) << '\n';
        return 1;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
        err << "tessel: cannot run the book " << book << '\n';
        return 1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

} // namespace

int run_preview(const ToolRequest& request, std::ostream&, std::ostream& err) {
    const auto book = compile_input(request, err);
    if (!book) {
        return 1;
    }
    auto image = load_reader(reader_path_for(request.reader), true, err);
    if (!image) {
        return 1;
    }
    image->set_document(book->document);
    apply_book_settings(*image, book->settings);

    const char* temporary = std::getenv("TMPDIR");
    std::string folder =
        std::string(temporary && *temporary ? temporary : "/tmp") + "/tessel-preview-XXXXXX";
    if (!::mkdtemp(folder.data())) {
        err << "tessel: cannot make a folder for the preview: " << std::strerror(errno) << '\n';
        return 1;
    }
    const std::string path = folder + "/" + title_from_file_name(request.input);
    int status = 1;
    if (write_book(*image, path, err)) {
        status = run_book(path, err);
    }
    ::unlink(path.c_str());
    ::rmdir(folder.c_str());
    return status;
}

} // namespace tessel
