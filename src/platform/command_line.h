#pragma once
// The command line: the number of arguments and each argument as text (cut to 255).

#include "common/short_string.h"

namespace tessel {

class CommandLine {
  public:
    virtual ~CommandLine() = default;
    virtual int argument_count() = 0;
    // Argument 1..argument_count().
    virtual ShortString argument(int number) = 0;
};

} // namespace tessel
