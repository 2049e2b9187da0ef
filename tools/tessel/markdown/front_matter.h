#pragma once
// The front matter of a Markdown text: a YAML block between two "---" lines at its very start,
// which sets the book's title and, in its `tessel:` map, the book's settings. It is never text
// of the book.

#include "source/diagnostics.h"
#include "support/file_access.h"

#include <optional>
#include <string>
#include <vector>

namespace tessel {

// A value of the front matter and the place it stands at.
struct FrontMatterValue {
    std::string text;
    Origin origin;
};

struct FrontMatter {
    size_t length = 0; // the bytes of the text that the block takes, its closing line included
    std::optional<FrontMatterValue> title;
    std::optional<FrontMatterValue> print;    // none, printer or file
    std::optional<FrontMatterValue> colours;  // a scheme number, or "normal XX highlight XX ..."
    std::optional<FrontMatterValue> address;  // the maker's line on the help screen
    std::optional<FrontMatterValue> width;    // the columns text is filled to, 20..80
    std::optional<FrontMatterValue> codepage; // the book's code page: a number or auto
    // The warning kinds silenced, as `@allow` names them (a list, or names parted by blanks).
    std::vector<std::string> allowed;
};

// Reads the front matter at the start of `text` (none when it does not start with "---" alone
// on its line, or has no closing "---" or "..." line); faults are reported at their places.
FrontMatter read_front_matter(const Bytes& text, Diagnostics& diagnostics);

} // namespace tessel
