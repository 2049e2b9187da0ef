// Commands still to come.

#include "commands.h"

#include <ostream>

namespace tessel {

namespace {
// The shared answer of the commands below: the message goes to the error stream and the result is
// 1, so that a calling script sees a failure. The request and normal output stay unused.
int not_yet(const char* name, std::ostream& err) {
    err << "tessel: " << name << " is not available yet\n";
    return 1;
}
} // namespace

int run_bind(const ToolRequest&, std::ostream&, std::ostream& err) { return not_yet("bind", err); }
int run_check(const ToolRequest&, std::ostream&, std::ostream& err) {
    return not_yet("check", err);
}
int run_extract(const ToolRequest&, std::ostream&, std::ostream& err) {
    return not_yet("extract", err);
}
int run_info(const ToolRequest&, std::ostream&, std::ostream& err) { return not_yet("info", err); }

} // namespace tessel
