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
        constexpr size_t column = 16;
        const size_t width = reader.target.size() < column ? column - reader.target.size() : 1;
        out << reader.target << std::string(width, ' ') << reader.path << '\n';
    }
    return 0;
}

} // namespace tessel
