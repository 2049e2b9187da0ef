#pragma once
// Where the lines that a book source is read from really come from: another file (through
// @include) or a Markdown text that the source was made from. Diagnostics are reported at
// those places.

#include <cstdint>
#include <deque>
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

// From global line `first` on, the lines of one reading of a file, one after another from its
// line `line`: the runs of a source whose files are included, a few numbers for each
// @include instead of an entry for every line.
struct MappedRun {
    uint32_t first = 1;
    uint32_t file = 0; // index into SourceMap::files
    uint32_t line = 1;
    uint32_t occurrence = 0; // which reading of the file: a file included twice is two places
};

struct MappedPlace {
    const std::string* file = nullptr; // nullptr: the file named by the caller
    uint32_t line = 1;
    uint32_t column = 1;
    uint32_t occurrence = 0; // of a file included more than once, which reading
};

struct SourceMap {
    std::vector<std::string> files; // files[0] is the caller's own file ("" keeps its name)
    std::vector<MappedLine> lines;  // entry k - 1 for line k
    // The lines past `lines`, up to line `run_end`, in runs in order of their first line.
    // A deque, which grows without a copy: a source of many @include lines has many runs.
    std::deque<MappedRun> runs;
    uint32_t run_end = 0;

    // The original place of line `line`, column `column`; a line the map does not hold is
    // its own place.
    MappedPlace place_of(uint32_t line, uint32_t column) const;
};

} // namespace tessel
