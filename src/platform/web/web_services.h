#pragma once
// The page's keyboard, clock, printer, files and command line, over the host's functions.

#include "platform/clock.h"
#include "platform/command_line.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/printer.h"

namespace tessel::web {

class WebKeyboard : public Keyboard {
  public:
    bool key_available() override;
    uint8_t read_character() override;
};

class WebClock : public Clock {
  public:
    void delay(uint16_t milliseconds) override;
};

// An output file becomes a download under the name typed, with every byte written to it.
class DownloadStream : public OutputStream {
  public:
    void begin(const ShortString& name);
    void write(const uint8_t* bytes, int count) override;
    bool take_error() override { return false; }
    void close() override;

  private:
    bool open_ = false;
};

// A page has no parallel port: the printer is never ready, and a stream opened on it fails.
class NoPrinter : public Printer, private OutputStream {
  public:
    uint8_t status() override { return not_ready_status; }
    OutputStream& open() override { return *this; }

  private:
    // Busy, not selected: what a port with no printer answers.
    static constexpr uint8_t not_ready_status = 0x00;
    void write(const uint8_t*, int) override { error_ = true; }
    bool take_error() override;
    void close() override {}
    bool error_ = false;
};

// A download never overwrites a file, so no name is ever found existing.
class DownloadFiles : public Files {
  public:
    NameKind kind_of(const ShortString&) override { return NameKind::new_name; }
    OutputStream* create(const ShortString& name, bool replace) override;

  private:
    DownloadStream stream_;
};

class WebCommandLine : public CommandLine {
  public:
    int argument_count() override;
    ShortString argument(int number) override;
};

} // namespace tessel::web
