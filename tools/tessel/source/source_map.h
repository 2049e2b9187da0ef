#pragma once
// Where the lines that a book source is read from really come from: another file (through
// @include) or a Markdown text that the source was made from. Diagnostics are reported at
// those places.

#include <cstdint>
#include <string>
#include <vector>

namespace tessel {

// From column `from_column` on, a line's characters come from `line` and `column` of the
// original (the column counts on from there).
struct SourceSpan {
    uint32_t from_column = 1;
    uint32_t line = 1;
    uint32_t column = 1;
};

struct MappedLine {
    uint32_t file = 0;             // index into SourceMap::files
    std::vector<SourceSpan> spans; // in order of from_column; the first starts at column 1
};

struct MappedPlace {
    const std::string* file = nullptr; // nullptr: the file named by the caller
    uint32_t line = 1;
    uint32_t column = 1;
};

struct SourceMap {
    std::vector<std::string> files; // files[0] is the caller's own file ("" keeps its name)
    std::vector<MappedLine> lines;  // entry k - 1 for line k

    // The original place of line `line`, column `column`; a line the map does not hold is
    // its own place.
    MappedPlace place_of(uint32_t line, uint32_t column) const;
};

} // namespace tessel
