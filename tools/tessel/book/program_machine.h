#pragma once
// The machine a program file is made for, read from its ELF header or, for Windows, its PE
// header: which of the targets of Tessel books it runs on, if any.

#include "support/file_access.h"

#include <string>

namespace tessel {

struct ProgramMachine {
    std::string target; // one of `target_table`'s; empty when the file is for none of them
    std::string what;   // the machine in words ("64-bit ARM"), or why the file is for none
};

ProgramMachine machine_of_program(const Bytes& file);

} // namespace tessel
