// Output files by the name typed: what a name is, creation, failures, a full disk.

#include "platform/terminal/file_stream.h"
#include "platform/terminal/posix_files.h"
#include "terminal_test_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace tessel {
namespace {

// Drives PosixFiles with real files in a temporary folder and with /dev/full. A path becomes a
// ShortString, create turns it into a stream pointer (null where the name cannot be used), and
// bytes go out through send. A failed write is learned from take_error, so tests ask right after
// the step that matters and then read the file back. The tests close streams but do not delete
// them.
class TerminalFiles : public TerminalTestFolder {
  protected:
    static ShortString name(const std::string& text) { return ShortString(std::string_view(text)); }
    static void send(OutputStream& stream, const std::string& text) {
        stream.write(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()));
    }

    PosixFiles files;
};

TEST_F(TerminalFiles, CreateWritesAndEmptiesAnExistingFile) {
    EXPECT_EQ(files.kind_of(name(path("OUTFILE"))), NameKind::new_name);
    write_file(path("OUTFILE"), "old contents that are longer");
    EXPECT_EQ(files.kind_of(name(path("OUTFILE"))), NameKind::regular_file);
    EXPECT_EQ(files.create(name(path("OUTFILE")), false), nullptr) << "only a new file is made";
    EXPECT_EQ(contents(path("OUTFILE")), "old contents that are longer");

    OutputStream* stream = files.create(name(path("OUTFILE")), true);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(contents(path("OUTFILE")), "") << "emptied at once";
    send(*stream, "line\r\n");
    stream->close();
    EXPECT_FALSE(stream->take_error());
    EXPECT_EQ(contents(path("OUTFILE")), "line\r\n");
}

// Every kind of entry a name can stand for, made in the test's folder: what the name is taken
// for, whether a file opens for the job, and what the folder holds afterwards.
TEST_F(TerminalFiles, OnlyARegularFileOrANewNameOpens) {
    write_file(path("file"), "old");
    write_file(path("target"), "kept");
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(path("folder").c_str(), 0700), 0);
    ASSERT_EQ(symlink(path("nowhere").c_str(), path("dangling").c_str()), 0);
    ASSERT_EQ(symlink(path("target").c_str(), path("link").c_str()), 0);
    ASSERT_EQ(symlink("/dev/null", path("device link").c_str()), 0);
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socket_path = path("socket");
    ASSERT_LT(socket_path.size(), sizeof address.sun_path);
    socket_path.copy(address.sun_path, socket_path.size());
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // A character device of the test's own where it may make one (as root), else the
    // system's null device.
    std::string device = path("device");
    if (mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
        device = "/dev/null";
    }

    struct NameCase {
        std::string name;
        NameKind kind;
        bool opens; // with the overwrite question answered yes where it is asked
    };
    const NameCase cases[] = {
        {path("new"), NameKind::new_name, true},
        {path("file"), NameKind::regular_file, true},
        {device, NameKind::not_a_file, false},
        {path("fifo"), NameKind::not_a_file, false},
        {socket_path, NameKind::not_a_file, false},
        {path("folder"), NameKind::not_a_file, false},
        {path("dangling"), NameKind::not_a_file, false},
        {path("link"), NameKind::not_a_file, false},
        {path("device link"), NameKind::not_a_file, false},
    };
    for (const NameCase& c : cases) {
        const NameKind kind = files.kind_of(name(c.name));
        EXPECT_EQ(kind, c.kind) << c.name;
        // What the dialog does with the kind, and both ways regardless: nothing but a
        // regular file or a new name ever opens.
        for (bool replace : {true, false}) {
            OutputStream* stream = files.create(name(c.name), replace);
            const bool expected = c.opens && replace == (c.kind == NameKind::regular_file);
            EXPECT_EQ(stream != nullptr, expected) << c.name << (replace ? " replaced" : " new");
            if (stream != nullptr) {
                send(*stream, "job");
                stream->close();
            }
        }
    }
    close(listener);

    EXPECT_EQ(contents(path("new")), "job");
    EXPECT_EQ(contents(path("file")), "job");
    EXPECT_EQ(contents(path("target")), "kept") << "not written through the link";
    EXPECT_FALSE(std::filesystem::exists(path("nowhere"))) << "a dangling link's target";
    EXPECT_TRUE(std::filesystem::is_symlink(path("dangling")));
    EXPECT_TRUE(std::filesystem::is_fifo(path("fifo")));
    EXPECT_TRUE(std::filesystem::is_empty(path("folder")));
    EXPECT_TRUE(std::filesystem::is_character_file(device));
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, std::size(cases) - (device == "/dev/null" ? 1 : 0) + 1)
        << "nothing else made (the link's target besides the cases)";
}

TEST_F(TerminalFiles, NamesThatCannotBeCreated) {
    EXPECT_EQ(files.create(name(path("missing/OUTFILE")), false), nullptr) << "a missing folder";
    EXPECT_EQ(files.create(name(""), false), nullptr) << "the empty name";
    EXPECT_EQ(files.kind_of(name("")), NameKind::new_name);

    ShortString with_zero = name(path("ab"));
    with_zero.push_back(0);
    with_zero.append("cd");
    EXPECT_EQ(files.create(with_zero, false), nullptr) << "a name holding a zero byte";
    EXPECT_FALSE(std::filesystem::exists(path("ab")));
}

TEST_F(TerminalFiles, ANameIsOnlyAPath) {
    // Shell syntax in a name is part of the name.
    const std::string odd = path("out; touch hacked $(id) *.txt");
    OutputStream* stream = files.create(name(odd), false);
    ASSERT_NE(stream, nullptr);
    stream->close();
    EXPECT_TRUE(std::filesystem::exists(odd));
    EXPECT_FALSE(std::filesystem::exists(path("hacked")));
}

TEST_F(TerminalFiles, FullDiskShowsWhenTheBufferGoesOut) {
    // The stream itself on a device that is always full.
    const int fd = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    FileStream full;
    full.attach(fd);
    OutputStream* stream = &full;
    const std::string byte = "x";
    for (int i = 1; i < FileStream::buffer_size; ++i) {
        send(*stream, byte);
        ASSERT_FALSE(stream->take_error()) << "held in the buffer, at byte " << i;
    }
    send(*stream, byte);
    EXPECT_TRUE(stream->take_error()) << "the byte that filled the buffer";
    EXPECT_FALSE(stream->take_error()) << "asking clears it";
    send(*stream, "tail");
    stream->close();
    EXPECT_TRUE(stream->take_error()) << "what close could not write";
}

// A file size limit stops the file in the middle of a buffer: the bytes before the limit stay.
TEST_F(TerminalFiles, WhatWasWrittenBeforeAFailureStays) {
    constexpr rlim_t limit = FileStream::buffer_size + 1000;
    struct sigaction ignore {
    }, previous_action{};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &previous_action), 0);
    rlimit previous_limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous_limit), 0);
    rlimit small = previous_limit;
    small.rlim_cur = limit;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    const std::string file = path("OUTFILE");
    OutputStream* stream = files.create(name(file), false);
    bool created = stream != nullptr;
    std::string first(FileStream::buffer_size, 'a');
    std::string second(FileStream::buffer_size, 'b');
    bool first_failed = true, second_failed = false;
    if (created) {
        send(*stream, first);
        first_failed = stream->take_error();
        send(*stream, second);
        second_failed = stream->take_error();
        stream->close();
    }
    setrlimit(RLIMIT_FSIZE, &previous_limit);
    sigaction(SIGXFSZ, &previous_action, nullptr);

    ASSERT_TRUE(created);
    EXPECT_FALSE(first_failed);
    EXPECT_TRUE(second_failed);
    EXPECT_EQ(contents(file), first + second.substr(0, limit - first.size()));
}

TEST_F(TerminalFiles, CreatingAgainClosesThePreviousFile) {
    OutputStream* first = files.create(name(path("one")), false);
    ASSERT_NE(first, nullptr);
    send(*first, "first");
    OutputStream* second = files.create(name(path("two")), false);
    ASSERT_NE(second, nullptr);
    send(*second, "second");
    second->close();
    EXPECT_EQ(contents(path("one")), "first");
    EXPECT_EQ(contents(path("two")), "second");
}

} // namespace
} // namespace tessel
