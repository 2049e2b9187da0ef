#include "source/source_map.h"

#include <algorithm>

namespace tessel {

MappedPlace SourceMap::place_of(uint32_t line, uint32_t column) const {
    if (line == 0 || line > lines.size() || lines[line - 1].spans.empty()) {
        if (line == 0 || line > run_end || runs.empty() || line < runs.front().first) {
            return {nullptr, line, column};
        }
        const auto after = std::upper_bound(
            runs.begin(), runs.end(), line,
            [](uint32_t wanted, const MappedRun& run) { return wanted < run.first; });
        const MappedRun& run = *(after - 1);
        const std::string* file =
            run.file < files.size() && !files[run.file].empty() ? &files[run.file] : nullptr;
        return {file, run.line + (line - run.first), column, run.occurrence};
    }
    const MappedLine& mapped = lines[line - 1];
    const SourceSpan* span = &mapped.spans.front();
    for (const SourceSpan& next : mapped.spans) {
        if (next.from_column <= column) {
            span = &next;
        }
    }
    const uint32_t past = column > span->from_column ? column - span->from_column : 0;
    const std::string* file =
        mapped.file < files.size() && !files[mapped.file].empty() ? &files[mapped.file] : nullptr;
    return {file, span->line, span->column + past};
}

} // namespace tessel
