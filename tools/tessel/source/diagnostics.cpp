#include "source/diagnostics.h"

#include "support/number_text.h"

#include <algorithm>
#include <ostream>

namespace tessel {

namespace {

// The order the kept ones are printed in: by their place in the source.
struct ShownFirst {
    template <class K> bool operator()(const K& a, const K& b) const {
        if (a.item.origin.line != b.item.origin.line) {
            return a.item.origin.line < b.item.origin.line;
        }
        if (a.item.origin.column != b.item.origin.column) {
            return a.item.origin.column < b.item.origin.column;
        }
        return a.sequence < b.sequence;
    }
};

// The order they are kept in when there are more than are shown: every error before any
// warning, so that a source with a hundred warnings still shows why no book was written.
struct KeptFirst {
    template <class K> bool operator()(const K& a, const K& b) const {
        if (a.item.is_warning != b.item.is_warning) {
            return !a.item.is_warning;
        }
        return ShownFirst{}(a, b);
    }
};

} // namespace

void Diagnostics::error(Origin origin, std::string message, std::string source_advice) {
    if (add({origin, false, std::move(message), std::move(source_advice), {}, 1})) {
        ++error_count_;
    }
}

void Diagnostics::warning(Origin origin, const std::string& kind, std::string message) {
    if (!allowed_.contains(kind)) {
        add({origin, true, std::move(message), {}, kind, 1});
    }
}

void Diagnostics::add_mapped(const Diagnostics& other) {
    std::vector<Kept> in_order = other.kept_;
    std::sort(in_order.begin(), in_order.end(),
              [](const Kept& a, const Kept& b) { return a.sequence < b.sequence; });
    for (Kept& entry : in_order) {
        const MappedPlace place =
            other.map_.place_of(entry.item.origin.line, entry.item.origin.column);
        entry.item.origin = {place.line, place.column};
        // A Markdown text has no source forms to write instead.
        entry.item.source_advice.clear();
        if (entry.item.is_warning && allowed_.contains(entry.item.kind)) {
            continue;
        }
        const bool is_error = !entry.item.is_warning;
        if (add(std::move(entry.item)) && is_error) {
            ++error_count_;
        }
    }
    dropped_count_ += other.dropped_count_;
}

bool Diagnostics::add(Diagnostic item) {
    // One report for one fault at one place, however often it was found there (a heading's
    // text is also the contents page's line).
    // Places compared where the lines come from (a filled line may hold two Markdown lines).
    const MappedPlace place = map_.place_of(item.origin.line, item.origin.column);
    const auto same_line = [&](const Kept& kept, bool column_too) {
        const MappedPlace& other = kept.place;
        return other.file == place.file && other.occurrence == place.occurrence &&
               other.line == place.line && (!column_too || other.column == place.column);
    };
    for (const Kept& kept : kept_) {
        if (kept.item.is_warning == item.is_warning && kept.item.message == item.message &&
            same_line(kept, true)) {
            return false;
        }
    }
    // One report for a message repeated on a line: a rule of 42 unknown characters is one fault.
    for (auto it = kept_.rbegin(); it != kept_.rend() && it->item.origin.line == item.origin.line;
         ++it) {
        if (it->item.is_warning == item.is_warning && it->item.message == item.message &&
            same_line(*it, false)) {
            ++it->item.count;
            return true;
        }
    }
    Kept entry{std::move(item), reported_count_++, place};
    if (kept_.size() < most_shown) {
        kept_.push_back(std::move(entry));
        return true;
    }
    // Full: the new one takes the place of the last kept, when it comes before it.
    ++dropped_count_;
    const auto last = std::max_element(kept_.begin(), kept_.end(), KeptFirst{});
    if (KeptFirst{}(entry, *last)) {
        *last = std::move(entry);
    }
    return true;
}

std::vector<Diagnostic> Diagnostics::in_source_order() const {
    std::vector<Kept> sorted = kept_;
    std::sort(sorted.begin(), sorted.end(), ShownFirst{});
    std::vector<Diagnostic> items;
    items.reserve(sorted.size());
    for (Kept& entry : sorted) {
        items.push_back(std::move(entry.item));
    }
    return items;
}

std::string Diagnostics::line_text(uint32_t line) const {
    const MappedPlace place = map_.place_of(line, 1);
    return "line " + std::to_string(place.line) + (place.file ? " of " + *place.file : "");
}

void Diagnostics::print(std::ostream& err, const std::string& file_name) const {
    // A binary file given as a source need not fill the screen.
    std::vector<Diagnostic> sorted = in_source_order();
    if (total_count() > sorted.size()) {
        err << file_name << ": showing the first " << sorted.size() << " of "
            << with_thousands(total_count()) << " errors and warnings"
            << (has_errors() ? " (the errors first)" : "") << '\n';
        // A list that is cut shows why no book was written before what could wait.
        std::stable_partition(sorted.begin(), sorted.end(),
                              [](const Diagnostic& item) { return !item.is_warning; });
    }
    for (const Diagnostic& item : sorted) {
        const MappedPlace place = map_.place_of(item.origin.line, item.origin.column);
        err << (place.file ? *place.file : file_name) << ':' << place.line << ':' << place.column
            << ": " << (item.is_warning ? "warning: " : "") << item.message << item.source_advice;
        if (item.count > 1) {
            err << " (" << with_thousands(item.count) << " times on this line)";
        }
        if (item.is_warning) {
            err << " [" << item.kind << ']';
        }
        err << '\n';
    }
}

} // namespace tessel
