#include "source/diagnostics.h"

#include <algorithm>
#include <ostream>

namespace tessel {

void Diagnostics::add(Diagnostic item) {
    // One report for a message repeated on a line: a rule of 42 unknown characters is one fault.
    for (auto it = items_.rbegin(); it != items_.rend() && it->origin.line == item.origin.line;
         ++it) {
        if (it->is_warning == item.is_warning && it->message == item.message) {
            ++it->count;
            return;
        }
    }
    items_.push_back(std::move(item));
}

void Diagnostics::error(Origin origin, std::string message) {
    add({origin, false, std::move(message), {}, 1});
    ++error_count_;
}

void Diagnostics::warning(Origin origin, const std::string& kind, std::string message) {
    if (!allowed_.contains(kind)) {
        add({origin, true, std::move(message), kind, 1});
    }
}

std::vector<Diagnostic> Diagnostics::in_source_order() const {
    std::vector<Diagnostic> sorted = items_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Diagnostic& a, const Diagnostic& b) {
        return a.origin.line != b.origin.line ? a.origin.line < b.origin.line
                                              : a.origin.column < b.origin.column;
    });
    return sorted;
}

std::string Diagnostics::line_text(uint32_t line) const {
    const MappedPlace place = map_.place_of(line, 1);
    return "line " + std::to_string(place.line) + (place.file ? " of " + *place.file : "");
}

void Diagnostics::print(std::ostream& err, const std::string& file_name) const {
    constexpr size_t most_shown = 100; // a binary file given as a source need not fill the screen
    const std::vector<Diagnostic> sorted = in_source_order();
    if (sorted.size() > most_shown) {
        err << file_name << ": showing the first " << most_shown << " of " << sorted.size()
            << " errors and warnings\n";
    }
    for (size_t i = 0; i < sorted.size() && i < most_shown; ++i) {
        const Diagnostic& item = sorted[i];
        const MappedPlace place = map_.place_of(item.origin.line, item.origin.column);
        err << (place.file ? *place.file : file_name) << ':' << place.line << ':' << place.column
            << ": " << (item.is_warning ? "warning: " : "") << item.message;
        if (item.count > 1) {
            err << " (" << item.count << " times on this line)";
        }
        if (item.is_warning) {
            err << " [" << item.kind << ']';
        }
        err << '\n';
    }
}

} // namespace tessel
