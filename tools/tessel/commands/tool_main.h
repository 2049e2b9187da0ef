#pragma once
// The whole of `tessel`: reads the command line, runs the command, and returns the exit
// status (0 done, 1 refused or failed, 2 usage error). Messages go to `out` and `err`.

#include <iosfwd>
#include <string>
#include <vector>

namespace tessel {

int run_tool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

} // namespace tessel
