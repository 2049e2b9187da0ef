// The warnings about a finished document: things a book may hold that are most likely not
// what its author meant.

#include "book/document_shape.h"
#include "source/book_compiler.h"
#include "support/number_text.h"

#include <deque>
#include <iterator>
#include <string>

namespace tessel {

namespace {

void warn_about_labels(const Bytes& document, const DocumentShape& shape,
                       const OriginTrail& origins, Diagnostics& diagnostics) {
    for (const size_t marker : shape.markers) {
        size_t label = 0;
        if (link_has_label(document, shape.text_start, marker, label)) {
            continue;
        }
        std::string reach = "and it is no menu pick: nothing leads there";
        for (size_t pick = 0; pick < shape.picks.size(); ++pick) {
            if (shape.picks[pick] == marker) {
                reach = "only Alt-" + std::to_string(pick + 1) + " (menu pick " +
                        std::to_string(pick + 1) + ") leads there";
            }
        }
        diagnostics.warning(origins[marker], "unlabelled-link",
                            "a link without a label digit in front: no digit "
                            "key follows it, " +
                                reach);
    }
    size_t early = 0;
    for (const size_t marker : shape.markers) {
        if (shape.line_of(marker) > static_cast<size_t>(most_pick_lines)) {
            break;
        }
        if (++early == pick_table_entries + 1) {
            diagnostics.warning(origins[marker], "tenth-link",
                                "a tenth link in lines 1..99: only the first "
                                "nine are menu picks (Alt-1 .. Alt-9)");
        }
    }
}

// Two links with the same label digit that can stand on one screen (a window of 22 lines, as
// on a 24-row terminal): the digit key follows only the upper one.
void warn_about_shared_digits(const Bytes& document, const DocumentShape& shape,
                              const OriginTrail& origins, Diagnostics& diagnostics) {
    constexpr size_t window_lines = 22;
    struct Labelled {
        size_t line;
        uint32_t target;
        Origin origin;
    };
    // Of each digit, the links still within a window of the one read, in order; of links one
    // after another with one target only the last, which is all the search below can find:
    // it looks for the nearest link above with another target.
    std::deque<Labelled> with_digit[10];
    for (const size_t marker : shape.markers) {
        size_t label = 0;
        if (!link_has_label(document, shape.text_start, marker, label)) {
            continue;
        }
        const int digit = document[label] - '0';
        const size_t line = shape.line_of(label);
        const uint32_t target = link_number_at(document, marker).value;
        for (auto earlier = with_digit[digit].rbegin();
             earlier != with_digit[digit].rend() && earlier->line + window_lines > line;
             ++earlier) {
            if (earlier->target != target) {
                diagnostics.warning(origins[label], "shared-digit",
                                    "label " + std::to_string(digit) +
                                        " is also the label of a link on " +
                                        diagnostics.line_text(earlier->origin.line) +
                                        ", which can be on screen with this one: the digit key "
                                        "follows the upper one only");
                break;
            }
        }
        std::deque<Labelled>& earlier = with_digit[digit];
        while (!earlier.empty() && earlier.front().line + window_lines <= line) {
            earlier.pop_front();
        }
        if (!earlier.empty() && earlier.back().target == target) {
            earlier.back() = {line, target, origins[label]};
        } else {
            earlier.push_back({line, target, origins[label]});
        }
    }
}

void warn_about_open_emphasis(const Bytes& document, const DocumentShape& shape,
                              const OriginTrail& origins, Diagnostics& diagnostics) {
    struct Family {
        uint8_t on;
        uint8_t off;
        const char* name;
        bool open;
        size_t opened_at;
    };
    Family families[std::size(emphasis_kinds)] = {};
    for (size_t k = 0; k < std::size(emphasis_kinds); ++k) {
        families[k] = {emphasis_kinds[k].on_code, emphasis_kinds[k].off_code,
                       emphasis_kinds[k].name, false, 0};
    }
    for (size_t j = shape.text_start; j < document.size(); ++j) {
        for (Family& family : families) {
            if (document[j] == family.on) {
                family.open = true;
                family.opened_at = j;
            } else if (document[j] == family.off) {
                family.open = false;
            }
        }
    }
    for (const Family& family : families) {
        if (family.open) {
            diagnostics.warning(origins[family.opened_at], "emphasis-left-on",
                                std::string(family.name) +
                                    " switched on here is still on at the end of the book");
        }
    }
}

// The screen columns of a line as the reader draws it: a TAB is 8 cells, style codes and a
// link (marker and digits) none, every other byte one. Warns at the first byte drawn past
// column 80.
void warn_about_width(const Bytes& document, size_t begin, size_t end, bool title_row,
                      const OriginTrail& origins, Diagnostics& diagnostics) {
    size_t column = 1;
    size_t first_cut = end;
    for (size_t j = begin; j < end; ++j) {
        const uint8_t c = document[j];
        if (c == tab_character) {
            column += 8;
        } else if (!title_row && is_style_code(c)) {
        } else if (!title_row && c == link_marker) {
            while (j + 1 < end && is_digit(document[j + 1])) {
                ++j;
            }
        } else {
            if (column > screen_columns && first_cut == end) {
                first_cut = j;
            }
            ++column;
        }
    }
    if (first_cut != end) {
        diagnostics.warning(origins[first_cut], "wide-line",
                            std::string(title_row ? "the title" : "this line") + " is " +
                                std::to_string(column - 1) + " columns wide on screen; the " +
                                (title_row ? "title row" : "reader") +
                                " shows 80 and cuts it here");
    }
}

} // namespace

void warn_about_document(const Bytes& document, const OriginTrail& origins,
                         Diagnostics& diagnostics) {
    const DocumentShape shape = shape_of_document(document);
    warn_about_labels(document, shape, origins, diagnostics);
    warn_about_shared_digits(document, shape, origins, diagnostics);
    warn_about_open_emphasis(document, shape, origins, diagnostics);
    if (shape.text_start > 0) {
        const size_t title_end = shape.text_start - 1;
        const bool has_cr = title_end < document.size() && document[title_end] == 13;
        warn_about_width(document, 1, has_cr ? title_end : document.size(), true, origins,
                         diagnostics);
    }
    for (size_t line = 0; line < shape.line_count(); ++line) {
        const size_t begin = shape.line_starts[line];
        size_t end = line + 1 < shape.line_count() ? shape.line_starts[line + 1] : document.size();
        if (end > begin && document[end - 1] == carriage_return) {
            --end;
        }
        warn_about_width(document, begin, end, false, origins, diagnostics);
    }
}

} // namespace tessel
