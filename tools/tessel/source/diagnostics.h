#pragma once
// Errors and warnings about a source text, each at a line and column of the source.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace tessel {

// A place in the source: 1-based line, and 1-based column counted in characters.
struct Origin {
    uint32_t line = 1;
    uint32_t column = 1;
};

struct Diagnostic {
    Origin origin;
    bool is_warning = false;
    std::string message;
};

class Diagnostics {
  public:
    void error(Origin origin, std::string message);
    void warning(Origin origin, std::string message);

    bool has_errors() const { return error_count_ > 0; }
    int error_count() const { return error_count_; }
    // In source order (line, then column); at one place in the order reported.
    std::vector<Diagnostic> in_source_order() const;
    // Writes "FILE:LINE:COLUMN: message" (and "warning: " for warnings), one per line.
    void print(std::ostream& err, const std::string& file_name) const;

  private:
    std::vector<Diagnostic> items_;
    int error_count_ = 0;
};

} // namespace tessel
