#pragma once
// The command line: the process arguments after the program name, and the name the program
// was started by.

#include "platform/command_line.h"

namespace tessel {

// The name the program was started by (the last part of its first argument), which its
// messages begin with: a book renamed `mybook` speaks as "mybook". "tessel-reader" where
// there is none.
const char* program_name(int argc, char** argv);

class TerminalCommandLine : public CommandLine {
  public:
    TerminalCommandLine(int argc, char** argv) : argc_(argc), argv_(argv) {}

    int argument_count() override { return argc_ > 0 ? argc_ - 1 : 0; }
    // Argument `number` cut to 255 bytes; empty outside 1..argument_count().
    ShortString argument(int number) override;

  private:
    int argc_;
    char** argv_;
};

} // namespace tessel
