#pragma once
// The name a Windows program was started by, for its messages.

#include <string>

namespace tessel {

// The first argument without its folder (after the last '\', '/' or drive ':') and without
// ".exe": a book renamed `mybook.exe` speaks as "mybook". "tessel-reader" where there is none.
std::string console_program_name(int argc, char** argv);

} // namespace tessel
