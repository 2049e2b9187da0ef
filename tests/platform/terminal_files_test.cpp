// Output files by the name typed: existence, creation, failures, a full disk.

#include "platform/terminal/file_stream.h"
#include "platform/terminal/posix_files.h"
#include "terminal_test_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>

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
    EXPECT_FALSE(files.open_for_reading(name(path("OUTFILE"))));
    write_file(path("OUTFILE"), "old contents that are longer");
    EXPECT_TRUE(files.open_for_reading(name(path("OUTFILE"))));

    OutputStream* stream = files.create(name(path("OUTFILE")));
    ASSERT_NE(stream, nullptr);
    // Read before any byte is sent or the stream closed, so the old text must have gone in create
    // itself.
    EXPECT_EQ(contents(path("OUTFILE")), "") << "emptied at once";
    send(*stream, "line\r\n");
    stream->close();
    EXPECT_FALSE(stream->take_error());
    EXPECT_EQ(contents(path("OUTFILE")), "line\r\n");
}

TEST_F(TerminalFiles, NamesThatCannotBeCreated) {
    EXPECT_EQ(files.create(name(folder_.string())), nullptr) << "a folder";
    EXPECT_EQ(files.create(name(path("missing/OUTFILE"))), nullptr) << "a missing folder";
    EXPECT_EQ(files.create(name("")), nullptr) << "the empty name";
    EXPECT_FALSE(files.open_for_reading(name("")));

    ShortString with_zero = name(path("ab"));
    // As a C string this name would end at the zero, and create would make the file "ab"; the last
    // check looks for just that file.
    with_zero.push_back(0);
    with_zero.append("cd");
    EXPECT_EQ(files.create(with_zero), nullptr) << "a name holding a zero byte";
    EXPECT_FALSE(std::filesystem::exists(path("ab")));
}

TEST_F(TerminalFiles, ANameIsOnlyAPath) {
    // Shell syntax in a name is part of the name.
    const std::string odd = path("out; touch hacked $(id) *.txt");
    OutputStream* stream = files.create(name(odd));
    ASSERT_NE(stream, nullptr);
    stream->close();
    EXPECT_TRUE(std::filesystem::exists(odd));
    EXPECT_FALSE(std::filesystem::exists(path("hacked")));
}

TEST_F(TerminalFiles, FullDiskShowsWhenTheBufferGoesOut) {
    // On Linux /dev/full opens normally, but writes to it fail for want of space.
    OutputStream* stream = files.create(name("/dev/full"));
    ASSERT_NE(stream, nullptr);
    const std::string byte = "x";
    // Sends one byte fewer than the buffer holds, so nothing has had to go to the device yet.
    for (int i = 1; i < FileStream::buffer_size; ++i) {
        send(*stream, byte);
        ASSERT_FALSE(stream->take_error()) << "held in the buffer, at byte " << i;
    }
    send(*stream, byte);
    EXPECT_TRUE(stream->take_error()) << "the byte that filled the buffer";
    EXPECT_FALSE(stream->take_error()) << "asking clears it";
    // Four bytes do not fill the buffer, so they first meet the full device in close.
    send(*stream, "tail");
    stream->close();
    EXPECT_TRUE(stream->take_error()) << "what close could not write";
}

// A file size limit stops the file in the middle of a buffer: the bytes before the limit stay.
TEST_F(TerminalFiles, WhatWasWrittenBeforeAFailureStays) {
    // The first buffer fits whole and the second crosses the limit after 1000 bytes.
    constexpr rlim_t limit = FileStream::buffer_size + 1000;
    struct sigaction ignore {
    }, previous_action{};
    // By default SIGXFSZ ends the process; ignored, it lets the write past the limit fail with an
    // error instead.
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &previous_action), 0);
    rlimit previous_limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous_limit), 0);
    rlimit small = previous_limit;
    small.rlim_cur = limit;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    const std::string file = path("OUTFILE");
    OutputStream* stream = files.create(name(file));
    bool created = stream != nullptr;
    std::string first(FileStream::buffer_size, 'a');
    std::string second(FileStream::buffer_size, 'b');
    // Both start as the opposite of what is expected.
    bool first_failed = true, second_failed = false;
    if (created) {
        send(*stream, first);
        first_failed = stream->take_error();
        send(*stream, second);
        second_failed = stream->take_error();
        stream->close();
    }
    // The limit and the signal action belong to the whole process, so both are given back before
    // the assertions, which may leave the test early.
    setrlimit(RLIMIT_FSIZE, &previous_limit);
    sigaction(SIGXFSZ, &previous_action, nullptr);

    ASSERT_TRUE(created);
    EXPECT_FALSE(first_failed);
    EXPECT_TRUE(second_failed);
    EXPECT_EQ(contents(file), first + second.substr(0, limit - first.size()));
}

TEST_F(TerminalFiles, CreatingAgainClosesThePreviousFile) {
    OutputStream* first = files.create(name(path("one")));
    ASSERT_NE(first, nullptr);
    send(*first, "first");
    OutputStream* second = files.create(name(path("two")));
    ASSERT_NE(second, nullptr);
    send(*second, "second");
    second->close();
    // The test never closed the first stream, so its five bytes can be here only because the
    // second create sent them out.
    EXPECT_EQ(contents(path("one")), "first");
    EXPECT_EQ(contents(path("two")), "second");
}

} // namespace
} // namespace tessel
