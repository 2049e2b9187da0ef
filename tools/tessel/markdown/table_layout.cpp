#include "markdown/table_layout.h"

#include <algorithm>

namespace tessel {

namespace {

// The rule between rows: `left`, `middle` and `right` where column rules meet it.
Glyphs rule(const std::vector<uint32_t>& widths, char32_t left, char32_t middle, char32_t right,
            Origin origin) {
    Glyphs line;
    line.push_back({left, Emphasis::none, origin, no_link});
    // A column takes two more than its width, for the blank on either side of the text: widths 3
    // and 1 give 1 + 5 + 1 + 3 + 1 = 11 glyphs.
    for (size_t column = 0; column < widths.size(); ++column) {
        for (uint32_t i = 0; i < widths[column] + 2; ++i) {
            line.push_back({U'─', Emphasis::none, origin, no_link});
        }
        line.push_back(
            {column + 1 < widths.size() ? middle : right, Emphasis::none, origin, no_link});
    }
    return line;
}

} // namespace

std::vector<Glyphs> lay_out_table(const TableText& table, uint32_t width) {
    const size_t columns = table.alignments.size();
    if (columns == 0) {
        return {};
    }
    std::vector<uint32_t> widths(columns, 1);
    for (const auto& row : table.rows) {
        for (size_t column = 0; column < columns && column < row.size(); ++column) {
            widths[column] = std::max(widths[column], static_cast<uint32_t>(row[column].size()));
        }
    }
    // Each column is "│ text " wide, and the last rule closes the row.
    const uint32_t frame = static_cast<uint32_t>(3 * columns + 1);
    const uint32_t room = width > frame ? width - frame : static_cast<uint32_t>(columns);
    uint32_t total = 0;
    for (const uint32_t w : widths) {
        total += w;
    }
    // Narrower columns first, each as narrow as its longest word; only when the words alone
    // are too wide for the screen is one split, in the widest column.
    std::vector<uint32_t> longest_word(columns, 1);
    for (const auto& row : table.rows) {
        for (size_t column = 0; column < columns && column < row.size(); ++column) {
            uint32_t run = 0;
            for (const Glyph& glyph : row[column]) {
                run = glyph.character == U' ' || glyph.character == hard_break ? 0 : run + 1;
                longest_word[column] = std::max(longest_word[column], run);
            }
        }
    }
    while (total > room) {
        auto narrowed = widths.end();
        for (auto it = widths.begin(); it != widths.end(); ++it) {
            const size_t column = static_cast<size_t>(it - widths.begin());
            if (*it > longest_word[column] && (narrowed == widths.end() || *it > *narrowed)) {
                narrowed = it;
            }
        }
        if (narrowed == widths.end()) {
            narrowed = std::max_element(widths.begin(), widths.end());
        }
        if (*narrowed <= 1) {
            break;
        }
        --*narrowed;
        --total;
    }

    const Origin origin = table.origin;
    std::vector<Glyphs> lines;
    lines.push_back(rule(widths, U'┌', U'┬', U'┐', origin));
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const auto& row = table.rows[r];
        std::vector<std::vector<Glyphs>> cells(columns);
        size_t height = 1;
        for (size_t column = 0; column < columns; ++column) {
            if (column < row.size()) {
                cells[column] = fill_glyphs(row[column], widths[column]);
            }
            height = std::max(height, cells[column].size());
        }
        for (size_t i = 0; i < height; ++i) {
            Glyphs line;
            for (size_t column = 0; column < columns; ++column) {
                line.push_back({U'│', Emphasis::none, origin, no_link});
                line.push_back({U' ', Emphasis::none, origin, no_link});
                Glyphs text = i < cells[column].size() ? cells[column][i] : Glyphs{};
                const uint32_t size = static_cast<uint32_t>(text.size());
                const uint32_t spare = widths[column] > size ? widths[column] - size : 0;
                const uint32_t before = table.alignments[column] == CellAlignment::right ? spare
                                        : table.alignments[column] == CellAlignment::centre
                                            ? spare / 2
                                            : 0;
                for (uint32_t b = 0; b < before; ++b) {
                    line.push_back({U' ', Emphasis::none, origin, no_link});
                }
                for (Glyph glyph : text) {
                    if (r == 0 && glyph.emphasis == Emphasis::none) {
                        glyph.emphasis = Emphasis::bold; // the header row stands out
                    }
                    line.push_back(glyph);
                }
                for (uint32_t a = before; a < spare + 1; ++a) {
                    line.push_back({U' ', Emphasis::none, origin, no_link});
                }
            }
            line.push_back({U'│', Emphasis::none, origin, no_link});
            lines.push_back(std::move(line));
        }
        if (r == 0 && table.rows.size() > 1) {
            lines.push_back(rule(widths, U'├', U'┼', U'┤', origin));
        }
    }
    lines.push_back(rule(widths, U'└', U'┴', U'┘', origin));
    return lines;
}

} // namespace tessel
