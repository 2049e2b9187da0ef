#pragma once
// Errors and warnings about a source text, each at a line and column of the source.

#include "source/source_map.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <set>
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
    // What to write in a source instead ("; write {u-} for that"): shown after the message
    // where the fault is reported at a source's own place, left out at a Markdown text's.
    std::string source_advice;
    std::string kind;   // a warning's name, which `@allow` silences
    uint32_t count = 1; // the same message on the same line, reported once
};

// Keeps the errors and warnings that will be shown (the first `most_shown` in source order,
// errors before warnings)
// and only counts the rest, so that a source full of faults costs no more memory than one with
// a hundred.
class Diagnostics {
  public:
    static constexpr size_t most_shown = 100;

    void error(Origin origin, std::string message, std::string source_advice = {});
    // A warning of kind `kind` ("wide-line"), unless that kind is allowed.
    void warning(Origin origin, const std::string& kind, std::string message);
    void allow(const std::string& kind) { allowed_.insert(kind); }

    bool has_errors() const { return error_count_ > 0; }
    int error_count() const { return error_count_; }
    // Every error and warning reported, the ones no longer kept included.
    size_t total_count() const { return kept_.size() + dropped_count_; }
    // The kept ones in source order (line, then column); at one place in the order reported.
    std::vector<Diagnostic> in_source_order() const;
    // Writes "FILE:LINE:COLUMN: message" (and "warning: " for warnings), one per line.
    void print(std::ostream& err, const std::string& file_name) const;

    // Takes in what `other` reported, each at its place through `other`'s source map (the
    // source made from a Markdown text reports at the text's places), so that one list holds
    // both, each fault once.
    void add_mapped(const Diagnostics& other);

    // The lines read from elsewhere (included files, a Markdown text): printed at their places.
    void set_source_map(SourceMap map) { map_ = std::move(map); }
    const SourceMap& source_map() const { return map_; }
    // "line 12", or "line 3 of part.tsl" for a line of another file.
    std::string line_text(uint32_t line) const;

  private:
    struct Kept {
        Diagnostic item;
        size_t sequence;   // the order reported, for two at one place
        MappedPlace place; // where it comes from, through the source map
    };
    // False when the same fault was reported at the same place already.
    bool add(Diagnostic item);

    std::vector<Kept> kept_;
    size_t reported_count_ = 0;
    size_t dropped_count_ = 0;
    int error_count_ = 0;
    std::set<std::string> allowed_;
    SourceMap map_;
};

} // namespace tessel
