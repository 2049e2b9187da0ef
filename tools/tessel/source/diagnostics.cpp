#include "source/diagnostics.h"

#include "book/number_text.h"

#include <algorithm>
#include <ostream>

namespace tessel {

namespace {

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

} // namespace

void Diagnostics::error(Origin origin, std::string message) {
    add({origin, false, std::move(message)});
    ++error_count_;
}

void Diagnostics::warning(Origin origin, std::string message) {
    add({origin, true, std::move(message)});
}

void Diagnostics::add(Diagnostic item) {
    Kept entry{std::move(item), reported_count_++};
    if (kept_.size() < most_shown) {
        kept_.push_back(std::move(entry));
        return;
    }
    // Full: the new one takes the place of the last shown, when it comes before it.
    ++dropped_count_;
    const auto last = std::max_element(kept_.begin(), kept_.end(), ShownFirst{});
    if (ShownFirst{}(entry, *last)) {
        *last = std::move(entry);
    }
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

void Diagnostics::print(std::ostream& err, const std::string& file_name) const {
    // A binary file given as a source need not fill the screen.
    const std::vector<Diagnostic> sorted = in_source_order();
    if (total_count() > sorted.size()) {
        err << file_name << ": showing the first " << sorted.size() << " of "
            << with_thousands(total_count()) << " errors and warnings\n";
    }
    for (const Diagnostic& item : sorted) {
        err << file_name << ':' << item.origin.line << ':' << item.origin.column << ": "
            << (item.is_warning ? "warning: " : "") << item.message << '\n';
    }
}

} // namespace tessel
