#pragma once
// What a PC without an operating system offers the reader besides its devices: no files (a
// print job to a file is answered by the print dialog's own notice), and the command line the
// boot loader passes (after the program's own name, as GRUB and QEMU give it).

#include "platform/command_line.h"
#include "platform/files.h"

namespace tessel::pc {

// No name stands for anything, and no file can be made.
class NoFiles : public Files {
  public:
    NameKind kind_of(const ShortString&) override { return NameKind::new_name; }
    OutputStream* create(const ShortString&, bool) override { return nullptr; }
};

class BootCommandLine : public CommandLine {
  public:
    // `text` is the loader's command line, ended by a zero byte; null when it gave none.
    explicit BootCommandLine(const char* text) : text_(text) {}
    int argument_count() override;
    ShortString argument(int number) override;

  private:
    // The word `number` of the line (0 is the program's name); empty when there is none.
    ShortString word(int number);

    const char* text_;
};

} // namespace tessel::pc
