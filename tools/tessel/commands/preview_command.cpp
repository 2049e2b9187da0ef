// `tessel preview SOURCE`: the book bound into a temporary file, read in this terminal, and
// removed again, also when a signal ends the tool meanwhile.

#include "book/book_output.h"
#include "commands/book_input.h"
#include "commands/commands.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <sys/wait.h>
#include <unistd.h>

namespace tessel {

namespace {

// The signals that end the tool from outside while the book runs. Like a write, the preview
// holds them back while its temporary book exists: one that comes while the book runs is
// passed on to the book, and once the book has ended and been removed, the signal ends the tool
// as it would have. (SIGINT and SIGQUIT come from the keyboard and belong to the book.)
sigset_t preview_ending_signals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

// True when the signal would end the tool (it is not ignored, as SIGHUP under nohup is).
bool ends_tool(int signal_number) {
    struct sigaction action {};
    return ::sigaction(signal_number, nullptr, &action) == 0 && action.sa_handler != SIG_IGN;
}

// Runs the book and waits for it, with the ending signals and SIGCHLD held back by the caller
// (`before` is the signal mask to run the book with). Ctrl-C and Ctrl-\ belong to the book
// while it runs. An ending signal taken meanwhile is held back again for the caller.
int run_book(const std::string& book, const sigset_t& before, std::ostream& err) {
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
        ::sigprocmask(SIG_SETMASK, &before, nullptr);
        char* const arguments[] = {const_cast<char*>(book.c_str()), nullptr};
        ::execv(book.c_str(), arguments);
        _exit(127);
    }
    sigset_t awaited = preview_ending_signals();
    sigaddset(&awaited, SIGCHLD);
    int status = 0;
    bool waited = child > 0;
    int ending = 0;
    while (waited) {
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child) {
            break;
        }
        if (ended < 0 && errno != EINTR) {
            waited = false;
            break;
        }
        const int signal_number = ::sigwaitinfo(&awaited, nullptr);
        if (signal_number != SIGCHLD && signal_number > 0 && ends_tool(signal_number)) {
            ::kill(child, signal_number);
            ending = signal_number;
        }
    }
    const int reason = errno;
    ::sigaction(SIGINT, &old_interrupt, nullptr);
    ::sigaction(SIGQUIT, &old_quit, nullptr);
    if (ending != 0) {
        ::raise(ending); // held back until the temporary book is gone
    }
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
    if (!set_book_volumes(*image, more_volume_documents(*book), reader_path_for(request.reader),
                          err)) {
        return 1;
    }
    apply_book_settings(*image, book->settings);

    sigset_t held = preview_ending_signals();
    sigaddset(&held, SIGCHLD);
    sigset_t before;
    ::sigprocmask(SIG_BLOCK, &held, &before);
    const char* temporary = std::getenv("TMPDIR");
    std::string folder =
        std::string(temporary && *temporary ? temporary : "/tmp") + "/tessel-preview-XXXXXX";
    if (!::mkdtemp(folder.data())) {
        err << "tessel: cannot make a folder for the preview: " << std::strerror(errno) << '\n';
        ::sigprocmask(SIG_SETMASK, &before, nullptr);
        return 1;
    }
    const std::string path = folder + "/" + title_from_file_name(request.input);
    int status = 1;
    if (write_book(*image, path, err)) {
        status = run_book(path, before, err);
    }
    ::unlink(path.c_str());
    ::rmdir(folder.c_str());
    // An ending signal that came meanwhile ends the tool here.
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    return status;
}

} // namespace tessel
