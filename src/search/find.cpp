#include "search/find.h"

#include "prompts/line_editor.h"
#include "prompts/message_line.h"
#include "screen/screen_layer.h"
#include "search/match_highlight.h"
#include "search/prefix_function.h"
#include "search/text_scan.h"
#include "viewer/command_bar.h"
#include "viewer/page_view.h"
#include "viewer/volumes.h"

namespace tessel {

namespace {

constexpr int find_field_column = 7;
constexpr int find_text_length = most_pattern_characters;
// The window starts this many lines above the match line (and at line 1 near the top).
constexpr uint16_t lines_above_match = 10;

// The highest line, not above the line count, whose line table entry lies at or before
// `position`.
uint16_t line_of_position(const ViewerState& v, uint32_t position) {
    uint16_t low = 1;
    uint16_t high = v.line_count;
    while (low < high) {
        const uint16_t middle = static_cast<uint16_t>(low + (high - low + 1) / 2);
        if (v.line_table[middle] <= position) {
            low = middle;
        } else {
            high = static_cast<uint16_t>(middle - 1);
        }
    }
    return low;
}

// Scans forward from the scan position for the search pattern. On a match the searching flag
// is cleared, the scan position is the match end and `match_start` the first matched
// character. A character that breaks a partial match is compared again against the longest
// shorter partial match it may continue (the prefix function), so every occurrence is found
// in one forward pass. The work fields are kept in locals during the loop and stored when it
// ends.
void scan_for_pattern(ViewerState& v, uint32_t& match_start) {
    const ShortString& pattern = v.search_pattern;
    const uint8_t n = v.pattern_length;
    const PrefixFunction table = prefix_function_of(pattern, n);
    // The positions of the last characters compared: the partial match is the last k - 1.
    uint16_t compared[most_pattern_characters] = {};
    uint32_t compared_count = 0;
    const uint32_t text_end = v.text_end;
    uint32_t position = v.scan_position;
    uint16_t k = v.match_index;
    bool searching = v.searching;
    while (searching && position < text_end) {
        const uint32_t p = next_examined_position(v, position);
        if (p > text_end) {
            break;
        }
        position = p;
        const uint8_t c = folded(v, v.character(p));
        if (c != pattern[k - 1] && is_style_code(c)) {
            continue; // style codes neither match nor break a partial match
        }
        compared[compared_count % most_pattern_characters] = static_cast<uint16_t>(p);
        ++compared_count;
        while (k > 1 && c != pattern[k - 1]) {
            k = static_cast<uint16_t>(table.fallback[k - 1] + 1);
        }
        if (c == pattern[k - 1]) {
            k += 1;
            if (k > n) {
                searching = false;
                match_start = compared[(compared_count - n) % most_pattern_characters];
            }
        }
    }
    v.scan_position = static_cast<uint16_t>(position);
    v.match_index = k;
    v.searching = searching;
}

// The search both Find and Repeat make, from just after `position` of `volume`, on into the
// volumes after it: one forward pass over each.
void search_from(ViewerState& v, uint8_t volume, uint16_t position) {
    if (v.find_text.empty() || v.edit_result == 0) {
        return;
    }
    v.search_pattern.clear();
    for (int i = 0; i < v.find_text.length() && i < find_text_length; ++i) {
        v.search_pattern.push_back(folded(v, v.find_text[i]));
    }
    v.pattern_length = static_cast<uint8_t>(v.search_pattern.length());
    v.match_index = 1;
    v.scan_position = position;
    v.searching = true;
    write_string(v, 1, v.screen_rows, field_attribute, "Searching . . . ");

    const uint8_t shown_volume = v.volume;
    select_volume(v, volume);
    uint32_t match_start = 0;
    scan_for_pattern(v, match_start);
    while (v.searching && v.volume < v.volumes.count) {
        select_volume(v, static_cast<uint8_t>(v.volume + 1));
        v.match_index = 1;
        v.scan_position = static_cast<uint16_t>(v.text_start - 1);
        scan_for_pattern(v, match_start);
    }
    if (v.searching) {
        select_volume(v, shown_volume);
    }
    draw_command_bar(v);
    draw_position_indicator(v);
    if (v.searching) {
        notice(v, "    NOT FOUND  ");
        return;
    }
    if (v.volume != shown_volume) {
        draw_title_row(v);
    }

    v.previous_match_end = v.scan_position;
    v.previous_match_volume = v.volume;
    v.previous_match_found = true;
    v.work_line = line_of_position(v, v.scan_position);
    const uint16_t first_line = v.work_line <= lines_above_match
                                    ? 1
                                    : static_cast<uint16_t>(v.work_line - lines_above_match);
    show_page_from_line(v, first_line);
    draw_position_indicator(v);
    draw_match_highlight(v, v.work_line, v.work_line - first_line + 2, match_start,
                         v.scan_position);
}

// The position just before volume 1's text.
uint16_t before_book_text(const ViewerState& v) {
    return static_cast<uint16_t>((v.volume == 1 ? v.text_start : v.book_text_start) - 1);
}

} // namespace

void find(ViewerState& v) {
    write_string(v, 1, v.screen_rows, prompt_attribute, "Find: ");
    v.find_text = edit_line(v, find_field_column, v.screen_rows, v.find_text, find_text_length,
                            v.edit_result);
    draw_command_bar(v);
    // The whole book, from volume 1's first line.
    search_from(v, 1, before_book_text(v));
}

void repeat(ViewerState& v) {
    // Before any successful search there is no previous match: the search starts at line 1
    // of volume 1.
    if (v.previous_match_found) {
        search_from(v, v.previous_match_volume, v.previous_match_end);
    } else {
        search_from(v, 1, before_book_text(v));
    }
}

} // namespace tessel
