#include "prompts/line_editor.h"

#include "screen/screen_layer.h"
#include "viewer/read_key.h"

namespace tessel {

namespace {

// Scan codes of the editing keys.

// 32..125; in a book of another code page than 437 also the page's own characters 128..255.
bool is_printable(const ViewerState& v, uint8_t c) {
    if (c >= 32 && c <= 125) {
        return true;
    }
    return v.code_page->number != default_code_page_number && page_defines(c, *v.code_page);
}

// One edit in progress: the field on screen, the working text and the cursor in it.
struct Field {
    ViewerState& v;
    int column;         // screen column of the first cell
    int row;            // screen row of the field
    int maximum_length; // characters and cells
    ShortString text;   // the working text
    int index = 1;      // 1-based index of the character under the cursor

    // The first maximum-length characters, padded with blanks to the field's width.
    void redraw() {
        ShortString shown = text;
        shown.truncate(maximum_length);
        // The blanks wipe characters left on screen when the text gets shorter.
        while (shown.length() < maximum_length) {
            shown.push_back(' ');
        }
        // The row comes from the cursor, so the cursor must already stand on the field's row.
        write_string(v, column, cursor_row(v), v.platform.console.text_attribute(), shown);
    }
    void place_cursor() { set_cursor_position(v, column + index - 1, row); }
    void move_to(int new_index) {
        index = new_index;
        place_cursor();
    }
    void delete_at_cursor() {
        text.erase(index - 1);
        redraw();
    }

    void type(uint8_t c) {
        if (v.insert_mode) {
            // A full field takes no more characters in insert mode; nothing is pushed off the end.
            if (text.length() >= maximum_length) {
                return;
            }
            text.insert(index - 1, c);
        } else {
            // The index is at most one past the text, so appending puts the character exactly
            // under the cursor.
            if (index > text.length()) {
                text.push_back(c);
            } else {
                text[index - 1] = c;
            }
        }
        // In the last cell the cursor stays put: overwriting "12345" in a field of 5 with a 9 at
        // the end gives "12349", and the next key replaces the 9.
        if (index < maximum_length) {
            move_to(index + 1);
        }
        redraw();
    }

    void plain_key(uint8_t c) {
        if (is_printable(v, c)) {
            type(c);
        } else if (c == key_backspace && index > 1) {
            move_to(index - 1);
            delete_at_cursor();
        }
    }

    void extended_key(uint8_t scan_code) {
        const int n = text.length();
        switch (scan_code) {
        case left_code:
            if (index > 1) {
                move_to(index - 1);
                redraw();
            }
            break;
        case right_code:
            if (index < maximum_length && index <= n) {
                move_to(index + 1);
                redraw();
            }
            break;
        case home_code:
            move_to(1);
            redraw();
            break;
        case end_code:
            move_to(n < maximum_length ? n + 1 : n);
            redraw();
            break;
        case delete_code:
            delete_at_cursor();
            break;
        case insert_code:
            v.insert_mode = !v.insert_mode;
            break;
        default:
            break;
        }
    }
};

} // namespace

bool is_line_editor_key(uint8_t scan_code) {
    switch (scan_code) {
    case left_code:
    case right_code:
    case home_code:
    case end_code:
    case delete_code:
    case insert_code:
        return true; // the keys of the field's extended_key
    default:
        return false;
    }
}

ShortString edit_line(ViewerState& v, int column, int row, const ShortString& initial_text,
                      int maximum_length, uint16_t& edit_result) {
    if (maximum_length < 1) {
        maximum_length = 1;
    } else if (maximum_length > screen_columns) {
        maximum_length = screen_columns;
    }
    const ShortString kept = initial_text;
    v.platform.console.set_text_attribute(field_attribute);
    cursor_on(v);
    bool first_key = true;

    set_cursor_position(v, column, row);
    Field field{v, cursor_column(v), row, maximum_length, kept};
    field.text.truncate(maximum_length);
    field.redraw();
    const int n = field.text.length();
    field.move_to(n < maximum_length ? n + 1 : maximum_length);

    uint8_t key = 0;
    bool extended = false;
    for (;;) {
        key = read_key(v);
        extended = v.last_key_extended;
        if (first_key && !extended && is_printable(v, key)) {
            // A printable first key replaces the initial text.
            field.text.clear();
            field.move_to(1);
            field.redraw();
        }
        first_key = false;
        if (!extended && (key == key_enter || key == key_escape)) {
            break;
        }
        if (extended) {
            field.extended_key(key);
        } else {
            field.plain_key(key);
        }
    }

    // Esc gives back the initial text; the field keeps showing the edited one.
    const bool accepted = key == key_enter;
    edit_result = accepted ? 1 : 0;
    cursor_off(v);
    v.platform.console.set_text_attribute(v.colours.normal);
    return accepted ? field.text : kept;
}

} // namespace tessel
