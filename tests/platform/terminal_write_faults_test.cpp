// Outputs that fail or stall under the reader: a printer or named pipe whose reader goes away
// or stops reading, a file past the file size limit, a folder given as a file name. Each case
// that changes the process's signals runs in a child process of its own.

#include "platform/terminal/device_stream.h"
#include "platform/terminal/device_writes.h"
#include "platform/terminal/file_stream.h"
#include "platform/terminal/posix_files.h"
#include "platform/terminal/signals.h"
#include "terminal_test_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <pty.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tessel {
namespace {

class TerminalWriteFaults : public TerminalTestFolder {
  protected:
    void SetUp() override {
        TerminalTestFolder::SetUp();
        pipe_path_ = path("printer");
        ASSERT_EQ(mkfifo(pipe_path_.c_str(), 0600), 0);
    }

    // Opens the named pipe's reading side without reading, with the smallest buffer, so that
    // a writer soon has to wait.
    int hold_pipe() const {
        int fd = open(pipe_path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            fcntl(fd, F_SETPIPE_SZ, 4096);
        }
        return fd;
    }

    // Runs `body` in a child process with the reader's signal handlers installed; it passes
    // when `body` returns true within five seconds.
    template <typename Body> static void in_reader_process(Body body) {
        EXPECT_EXIT(
            {
                alarm(5);
                // As the reader starts from an ordinary shell, whatever the test runner ignores.
                signal(SIGPIPE, SIG_DFL);
                signal(SIGXFSZ, SIG_DFL);
                std::string why;
                if (!signals::install(why)) {
                    _exit(2);
                }
                _exit(body() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }

    static void send(OutputStream& stream, const std::string& text) {
        stream.write(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()));
    }

    std::string pipe_path_;
};

TEST_F(TerminalWriteFaults, PrinterWhoseReaderHasGoneFailsWithoutKillingTheReader) {
    in_reader_process([&] {
        int held = hold_pipe();
        DeviceStream printer;
        printer.open(pipe_path_.c_str());
        send(printer, "taken");
        bool first_taken = !printer.take_error();
        close(held);
        send(printer, "lost");
        bool failed = printer.take_error();
        printer.close();
        return held >= 0 && first_taken && failed;
    });
}

TEST_F(TerminalWriteFaults, PrinterThatTakesNothingGivesWayToATerminationSignal) {
    in_reader_process([&] {
        int held = hold_pipe();
        DeviceStream printer;
        printer.open(pipe_path_.c_str());
        // Signalled while the write waits; the signal is only recorded, the process goes on.
        pid_t parent = getpid();
        if (fork() == 0) {
            usleep(200 * 1000);
            kill(parent, SIGTERM);
            _exit(0);
        }
        send(printer, std::string(64 * 1024, 'x'));
        bool failed = printer.take_error();
        // Later characters are given up at once.
        send(printer, std::string(8 * 1024, 'y'));
        bool failed_again = printer.take_error();
        close(held);
        return held >= 0 && failed && failed_again && signals::termination_signal() == SIGTERM;
    });
}

TEST_F(TerminalWriteFaults, PrinterThatTakesNothingGivesWayToEsc) {
    in_reader_process([&] {
        int held = hold_pipe();
        int keyboard[2];
        if (pipe2(keyboard, O_NONBLOCK | O_CLOEXEC) != 0) {
            return false;
        }
        // The keys as the print job's keyboard test takes them: any key but Esc is dropped.
        std::string typed;
        KeyWatch keys;
        keys.descriptor = keyboard[0];
        keys.escape_typed = [&] {
            char c;
            while (read(keyboard[0], &c, 1) == 1) {
                typed += c;
                if (c == 27) {
                    return true;
                }
            }
            return false;
        };
        DeviceStream printer;
        printer.set_key_watch(keys);
        printer.open(pipe_path_.c_str());
        std::thread typist([&] {
            usleep(100 * 1000);
            (void)!write(keyboard[1], "x", 1);
            usleep(200 * 1000);
            (void)!write(keyboard[1], "\x1b", 1);
        });
        send(printer, std::string(64 * 1024, 'x'));
        typist.join();
        bool failed = printer.take_error();
        close(held);
        return held >= 0 && failed && typed == "x\x1b";
    });
}

TEST_F(TerminalWriteFaults, PrinterThatTakesNothingGivesWayWhenTheTerminalGoesAway) {
    in_reader_process([&] {
        int held = hold_pipe();
        int master = -1, terminal = -1;
        if (openpty(&master, &terminal, nullptr, nullptr, nullptr) != 0) {
            return false;
        }
        dup2(terminal, STDIN_FILENO);
        close(terminal);
        DeviceStream printer;
        printer.open(pipe_path_.c_str());
        std::thread hang_up([master] {
            usleep(200 * 1000);
            close(master);
        });
        send(printer, std::string(64 * 1024, 'x'));
        hang_up.join();
        bool failed = printer.take_error();
        close(held);
        return held >= 0 && failed;
    });
}

TEST_F(TerminalWriteFaults, SlowPrinterGetsEveryByte) {
    int held = hold_pipe();
    ASSERT_GE(held, 0);
    const std::string text(100 * 1024, 'z');
    size_t received = 0;
    bool only_text = true;
    std::thread slow_reader([&] {
        char bytes[1000];
        while (received < text.size()) {
            ssize_t got = read(held, bytes, sizeof bytes);
            if (got > 0) {
                only_text = only_text && std::string(bytes, got) == std::string(got, 'z');
                received += static_cast<size_t>(got);
            } else {
                usleep(1000);
            }
        }
    });
    DeviceStream printer;
    int screen_updates = 0;
    printer.set_before_wait([&] { ++screen_updates; });
    printer.open(pipe_path_.c_str());
    send(printer, text);
    EXPECT_FALSE(printer.take_error());
    EXPECT_EQ(screen_updates, 1) << "the screen is brought up to date before the reader waits";
    slow_reader.join();
    printer.close();
    close(held);
    EXPECT_EQ(received, text.size());
    EXPECT_TRUE(only_text);
}

TEST_F(TerminalWriteFaults, OutputFileWhoseReaderHasGoneFails) {
    in_reader_process([&] {
        int held = hold_pipe();
        int fd = open(pipe_path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (held < 0 || fd < 0) {
            return false;
        }
        FileStream stream;
        stream.attach(fd);
        close(held);
        send(stream, "held back until close");
        stream.close();
        return stream.take_error();
    });
}

TEST_F(TerminalWriteFaults, FilePastTheSizeLimitFailsWithoutKillingTheReader) {
    const std::string file = path("OUTFILE");
    in_reader_process([&] {
        rlimit small{};
        getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = FileStream::buffer_size;
        setrlimit(RLIMIT_FSIZE, &small);
        PosixFiles files;
        OutputStream* stream = files.create(ShortString(std::string_view(file)), false);
        if (stream == nullptr) {
            return false;
        }
        send(*stream, std::string(3 * FileStream::buffer_size, 'a'));
        bool failed = stream->take_error();
        stream->close();
        return failed;
    });
    EXPECT_EQ(contents(file), std::string(FileStream::buffer_size, 'a'));
}

TEST_F(TerminalWriteFaults, FolderIsNoExistingFile) {
    PosixFiles files;
    const ShortString folder(std::string_view(folder_.string()));
    EXPECT_EQ(files.kind_of(folder), NameKind::not_a_file) << "no overwrite question for a folder";
    EXPECT_EQ(files.create(folder, true), nullptr);
    EXPECT_EQ(files.create(folder, false), nullptr);
    write_file(path("present"), "x");
    EXPECT_EQ(files.kind_of(ShortString(std::string_view(path("present")))),
              NameKind::regular_file);
}

} // namespace
} // namespace tessel
