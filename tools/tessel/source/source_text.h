#pragma once
// A source text as lines of Unicode characters: UTF-8 decoded, line ends (LF or CR LF)
// removed, a byte order mark at the start skipped.

#include "source/diagnostics.h"
#include "support/file_access.h"
#include "support/utf8.h"

#include <functional>
#include <string>
#include <vector>

namespace tessel {

struct SourceLine {
    uint32_t number = 1;
    std::u32string text; // column c is text[c - 1]
};

// The most characters of one source line: those of the longest line a source of 1 MiB can
// have, so that no source within 1 MiB loses any; the parser holds a line at four bytes a
// character, so that no line costs it more than 4 MiB.
inline constexpr size_t most_line_characters = 1024 * 1024;

// The lines of a whole source (with its included files), kept as their UTF-8 one after
// another, each ended by LF, a byte or so for most characters instead of four; each is read
// back as a SourceLine in its turn. Line k (from 1) is the kth added.
class SourceLines {
  public:
    // Adds the next line: the UTF-8 of its characters.
    void add(const std::string& utf8);
    size_t size() const { return count_; }
    // Calls `visit(const SourceLine&)` for every line in order.
    void for_each(const std::function<void(const SourceLine&)>& visit) const;
    // Gives back the memory of lines no longer needed.
    void release();

  private:
    // In pieces of about a MiB, so that growing never copies what is there.
    std::vector<std::string> pieces_;
    size_t count_ = 0;
};

// Decodes the source line by line, giving `each_line` the number of each line and the UTF-8
// of its characters; malformed UTF-8 and a CR that ends no line are errors at their place
// (the offending bytes are left out of the line), and so is a line longer than
// `most_line_characters` (its rest is left out).
void decode_source(const Bytes& source, Diagnostics& diagnostics,
                   const std::function<void(uint32_t, const std::string&)>& each_line);

// The characters of one line's UTF-8, as `decode_source` gives it.
std::u32string characters_of_line(const std::string& utf8);

} // namespace tessel
