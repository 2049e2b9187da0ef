// The printer "LPT1": its status byte and its output, with TESSEL_PRINTER naming a file.

#include "platform/terminal/printer_device.h"
#include "platform/terminal/printer_status.h"
#include "terminal_test_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tessel {
namespace {

// Checks the printer's status byte in BIOS form and the output of a PrinterDevice whose path comes
// from TESSEL_PRINTER. The mask 0xB8 picks bits 7, 5, 4 and 3, and ready wants not busy and
// selected set, out of paper and error clear. The device tests set the variable first, then ask
// for the status or open a stream, and learn of failures through take_error.
bool ready(uint8_t status) {
    return (status & 0xB8) == 0x90;
}

TEST(TerminalPrinterStatus, PortStatusInBiosForm) {
    // Port: not busy (bit 7), selected (4), no error (3 high), no acknowledge (6 high).
    EXPECT_EQ(bios_printer_status(0xD8), 0x90);
    EXPECT_TRUE(ready(bios_printer_status(0xD8)));
    // Out of paper; error line low; busy.
    EXPECT_FALSE(ready(bios_printer_status(0xF8)));
    // The error line is low when active at the port, while the BIOS form has a set bit for an
    // error. Bits 6 and 3 are thus turned round, as in 0xD8 becoming 0x90.
    EXPECT_FALSE(ready(bios_printer_status(0xD0)));
    EXPECT_FALSE(ready(bios_printer_status(0x58)));
    // Only the low eight bits count.
    EXPECT_EQ(bios_printer_status(0x1D8), 0x90);
    EXPECT_TRUE(ready(printer_ready_status));
    EXPECT_FALSE(ready(printer_not_ready_status));
}

class TerminalPrinter : public TerminalTestFolder {
  protected:
    void use_printer(const std::string& file) { setenv("TESSEL_PRINTER", file.c_str(), 1); }
    // The variable belongs to the process and would reach later tests, so it is removed before the
    // folder it points into.
    void TearDown() override {
        unsetenv("TESSEL_PRINTER");
        TerminalTestFolder::TearDown();
    }
    static void send(OutputStream& stream, const std::string& text) {
        stream.write(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()));
    }

    PrinterDevice printer;
};

TEST_F(TerminalPrinter, DevicePathFromEnvironment) {
    unsetenv("TESSEL_PRINTER");
    EXPECT_STREQ(PrinterDevice::device_path(), "/dev/lp0");
    // A variable that is set but empty counts as not set.
    setenv("TESSEL_PRINTER", "", 1);
    EXPECT_STREQ(PrinterDevice::device_path(), "/dev/lp0");
    use_printer(path("printer.txt"));
    EXPECT_EQ(std::string(PrinterDevice::device_path()), path("printer.txt"));
}

TEST_F(TerminalPrinter, StatusOfFileMissingFileAndFolder) {
    write_file(path("printer.txt"), "kept");
    use_printer(path("printer.txt"));
    EXPECT_EQ(printer.status(), printer_ready_status);
    EXPECT_EQ(contents(path("printer.txt")), "kept");
    // A file that does not exist yet is made, empty, and the printer is ready.
    use_printer(path("missing.txt"));
    EXPECT_EQ(printer.status(), printer_ready_status);
    EXPECT_TRUE(std::filesystem::is_regular_file(path("missing.txt")));
    EXPECT_EQ(contents(path("missing.txt")), "");
    // A folder, and a file in a folder that does not exist, stay not ready; nothing is made.
    use_printer(folder_.string());
    EXPECT_FALSE(ready(printer.status()));
    use_printer(path("no-folder/printer.txt"));
    EXPECT_FALSE(ready(printer.status()));
    EXPECT_FALSE(std::filesystem::exists(path("no-folder")));
}

TEST_F(TerminalPrinter, DefaultDeviceIsNeverMade) {
    // Without TESSEL_PRINTER only /dev/lp0 is asked, and a missing one is never created.
    unsetenv("TESSEL_PRINTER");
    if (std::filesystem::exists("/dev/lp0")) {
        GTEST_SKIP() << "this machine has a /dev/lp0";
    }
    EXPECT_FALSE(ready(printer.status()));
    EXPECT_FALSE(std::filesystem::exists("/dev/lp0"));
}

TEST_F(TerminalPrinter, OutputIsAppendedAcrossJobs) {
    write_file(path("printer.txt"), "earlier\r\n");
    use_printer(path("printer.txt"));
    OutputStream& first = printer.open();
    send(first, "one\r\n");
    EXPECT_FALSE(first.take_error());
    first.close();
    // A second open must add to the file; emptying it would lose both "earlier" and the first job.
    OutputStream& second = printer.open();
    send(second, "two");
    // Unbuffered: the bytes are in the file before the stream is closed.
    EXPECT_EQ(contents(path("printer.txt")), "earlier\r\none\r\ntwo");
    second.close();
    EXPECT_FALSE(second.take_error());
}

TEST_F(TerminalPrinter, DeviceThatCannotBeOpenedFailsEveryWrite) {
    use_printer(path("missing/printer.txt"));
    // Unlike create for files, open gives a reference, so there is a stream to write to even when
    // the device is missing.
    OutputStream& stream = printer.open();
    EXPECT_TRUE(stream.take_error()) << "the failed open is reported";
    EXPECT_FALSE(stream.take_error()) << "asking clears it";
    send(stream, "x");
    EXPECT_TRUE(stream.take_error());
    stream.close();
}

TEST_F(TerminalPrinter, FailedWriteSetsErrorOnce) {
    use_printer("/dev/full");
    EXPECT_EQ(printer.status(), printer_ready_status) << "/dev/full cannot answer but opens";
    OutputStream& stream = printer.open();
    EXPECT_FALSE(stream.take_error());
    // Without a buffer the write meets the full device at once, so the error is there before
    // close.
    send(stream, "ab");
    EXPECT_TRUE(stream.take_error());
    EXPECT_FALSE(stream.take_error());
    stream.close();
}

} // namespace
} // namespace tessel
