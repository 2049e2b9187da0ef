#include "source/diagnostics.h"

#include <algorithm>
#include <ostream>

namespace tessel {

void Diagnostics::error(Origin origin, std::string message) {
    items_.push_back({origin, false, std::move(message)});
    ++error_count_;
}

void Diagnostics::warning(Origin origin, std::string message) {
    items_.push_back({origin, true, std::move(message)});
}

std::vector<Diagnostic> Diagnostics::in_source_order() const {
    std::vector<Diagnostic> sorted = items_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Diagnostic& a, const Diagnostic& b) {
        return a.origin.line != b.origin.line ? a.origin.line < b.origin.line
                                              : a.origin.column < b.origin.column;
    });
    return sorted;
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
        err << file_name << ':' << item.origin.line << ':' << item.origin.column << ": "
            << (item.is_warning ? "warning: " : "") << item.message << '\n';
    }
}

} // namespace tessel
