#pragma once
// `@include FILE`: the lines of another source file read in place of the directive, as if
// they stood there. The lines are numbered through all files in the order read; the source
// map tells each line's own file and line, for the diagnostics.

#include "source/diagnostics.h"
#include "source/source_text.h"
#include "support/file_access.h"

#include <string>
#include <vector>

namespace tessel {

// True for a directive line "@include ...".
bool is_include_line(const SourceLine& line);

// Decodes `source` (the file `path`; "" for a source that is no file, whose includes are
// named from the current folder) with every @include replaced by the lines it names, the
// directive line itself kept before them. Faults (a file that cannot be read, a cycle) are
// reported at the directive. When a file was included, `diagnostics` gets the source map.
SourceLines read_with_includes(const Bytes& source, const std::string& path,
                               Diagnostics& diagnostics);

} // namespace tessel
