#pragma once
// Output files by the name typed, and the printer "LPT1", on Windows. A name is a path,
// relative to the current folder, only ever opened; its bytes of code page 437 name the file
// by their glyphs. Only a regular file on disk is written: a device name (CON, NUL, LPT1...),
// a folder or a link (a reparse point, never followed) is not a file, as on the terminal.

#include "common/code_pages.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/windows/handle_stream.h"

namespace tessel {

class ConsoleFiles : public Files {
  public:
    // `page` is the book's code page, whose glyphs name the file.
    explicit ConsoleFiles(const CodePage& page) : page_(page) {}

    NameKind kind_of(const ShortString& name) override;
    // The stream lives in this object: one output file at a time.
    OutputStream* create(const ShortString& name, bool replace) override;

  private:
    const CodePage& page_;
    HandleStream stream_;
};

// "LPT1" is the device named by the environment variable TESSEL_PRINTER, else LPT1 itself. A
// file named there is appended to, like a printer that keeps printing, and made when it does
// not exist yet.
class ConsolePrinter : public Printer {
  public:
    // Ready when the device opens for writing (a missing file named by TESSEL_PRINTER is made
    // then); not ready when it cannot be opened.
    uint8_t status() override;
    OutputStream& open() override;

  private:
    HandleStream stream_;
};

} // namespace tessel
