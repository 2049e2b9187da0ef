// `tessel targets`: the reader templates this `tessel` can make books with, and where they are.

#include "book/reader_templates.h"
#include "commands/commands.h"

#include <ostream>

namespace tessel {

int run_targets(const ToolRequest&, std::ostream& out, std::ostream& err) {
    const std::string folder = template_folder();
    const std::vector<ReaderTemplate> found = templates_in(folder);
    if (found.empty()) {
        err << "tessel: no reader templates found in " << folder << '\n';
        return 1;
    }
    for (const ReaderTemplate& reader : found) {
        out << reader.target << std::string(10 - reader.target.size(), ' ') << reader.path << '\n';
    }
    return 0;
}

} // namespace tessel
