#pragma once
// The command line: the process arguments after the program name.

#include "platform/command_line.h"

namespace tessel {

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
