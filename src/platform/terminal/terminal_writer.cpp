#include "platform/terminal/terminal_writer.h"

#include "platform/terminal/control_sequences.h"

#include <cstring>

namespace tessel {

namespace {

// Appends the decimal digits of `value` (0..9999).
int put_number(int value, char* out) {
    char digits[8];
    int count = 0;
    // The digits come out lowest first and are turned round below: 42 is stored as 2, 4 and
    // written as 42. The loop runs at least once, so 0 still gives a digit.
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = 0; i < count; ++i) {
        out[i] = digits[count - 1 - i];
    }
    return count;
}

// ESC [ `number` `final`, the number left out where it is 1 (the default).
int put_sequence(int number, char final, char* out) {
    int length = 0;
    out[length++] = '\x1b';
    out[length++] = '[';
    if (number != 1) {
        length += put_number(number, out + length);
    }
    out[length++] = final;
    return length;
}

int put_repeated(char byte, int count, char* out) {
    for (int i = 0; i < count; ++i) {
        out[i] = byte;
    }
    return count;
}

// Appends the SGR codes of `look` set from the terminal's own colours and plain text.
int put_colour(int colour, int base, char* out) {
    // Colours from 8 up use the bright codes, 60 above the plain ones: with base 30, colour 3
    // gives 33 and colour 12 gives 30 + 60 + 4 = 94.
    return colour < 8 ? put_number(base + colour, out) : put_number(base + 60 + colour - 8, out);
}

// The codes of a change from `from` to `to`, each followed by ';'.
int put_changes(const CellLook& from, const CellLook& to, char* out) {
    int length = 0;
    auto code = [&](int number) {
        length += put_number(number, out + length);
        out[length++] = ';';
    };
    // Each attribute has its own code for off, so one can be dropped while the others stay.
    if (from.bold != to.bold) {
        code(to.bold ? 1 : 22);
    }
    if (from.underline != to.underline) {
        code(to.underline ? 4 : 24);
    }
    if (from.blink != to.blink) {
        code(to.blink ? 5 : 25);
    }
    if (from.reverse != to.reverse) {
        code(to.reverse ? 7 : 27);
    }
    if (from.foreground != to.foreground) {
        // A negative colour stands for the terminal's own, which has a code of its own: 39 here,
        // 49 for the background.
        if (to.foreground < 0) {
            code(39);
        } else {
            length += put_colour(to.foreground, 30, out + length);
            out[length++] = ';';
        }
    }
    if (from.background != to.background) {
        if (to.background < 0) {
            code(49);
        } else {
            length += put_colour(to.background, 40, out + length);
            out[length++] = ';';
        }
    }
    return length;
}

// ESC [ codes m, the last ';' of `codes` dropped.
int put_sgr(const char* codes, int count, char* out) {
    out[0] = '\x1b';
    out[1] = '[';
    std::memcpy(out + 2, codes, static_cast<size_t>(count > 0 ? count - 1 : 0));
    int length = 2 + (count > 0 ? count - 1 : 0);
    out[length++] = 'm';
    return length;
}

} // namespace

int look_sequence(const CellLook* from, const CellLook& look, char* out) {
    // Equal looks have to be answered here: a change without codes would come out as ESC [ m,
    // which resets everything.
    if (from != nullptr && *from == look) {
        return 0;
    }
    // The reset form: everything from plain text ("ESC [ m" alone for plain text).
    char reset_codes[48];
    int reset_count = put_changes(CellLook{}, look, reset_codes);
    char reset[64];
    int reset_length;
    if (reset_count == 0) {
        reset_length = put_sgr("", 0, reset);
    } else {
        // The leading 0 clears whatever was set before, so this form works from an unknown look:
        // bold with colour 1 becomes ESC [ 0;1;31 m.
        char with_zero[52] = {'0', ';'};
        std::memcpy(with_zero + 2, reset_codes, static_cast<size_t>(reset_count));
        reset_length = put_sgr(with_zero, reset_count + 2, reset);
    }
    if (from != nullptr) {
        char change_codes[48];
        int change_count = put_changes(*from, look, change_codes);
        char change[64];
        int change_length = put_sgr(change_codes, change_count, change);
        // The shorter form is sent, the change on a tie. Dropping bold from bold red takes 5 bytes
        // as ESC [ 22 m against 7 for ESC [ 0;31 m; going from bold red to plain text takes 8 as a
        // change but 3 as ESC [ m.
        if (change_length <= reset_length) {
            std::memcpy(out, change, static_cast<size_t>(change_length));
            return change_length;
        }
    }
    std::memcpy(out, reset, static_cast<size_t>(reset_length));
    return reset_length;
}

void TerminalWriter::set_size(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
}

void TerminalWriter::assume_whole_region() {
    // Sends nothing, so the terminal must already scroll as a whole. A top of 0 in the record
    // stands for the whole screen.
    region_known_ = true;
    region_top_ = 0;
    region_bottom_ = 0;
}

void TerminalWriter::forget() {
    // Rows and columns count from 1, so 0 marks a place not known. The next move then has to be
    // absolute, and the next look takes the reset form.
    row_ = 0;
    column_ = 0;
    look_known_ = false;
    region_known_ = false;
}

void TerminalWriter::control(const char* text) {
    append(text, static_cast<int>(std::strlen(text)));
}

int TerminalWriter::plan_vertical(int row, char* out) const {
    const int steps = row - row_;
    if (steps == 0) {
        return 0;
    }
    char best[16];
    int best_length = put_sequence(row, 'd', best); // VPA: not held by the region's margins
    if (!region_known_) {
        std::memcpy(out, best, static_cast<size_t>(best_length));
        return best_length;
    }
    const int top_margin = region_top_ == 0 ? 1 : region_top_;
    const int bottom_margin = region_top_ == 0 ? rows_ : region_bottom_;
    // Line feeds and CUD stop at (or scroll at) the bottom margin when they start above it;
    // CUU stops at the top margin when it starts below it.
    if (steps > 0 && !(row_ <= bottom_margin && row > bottom_margin)) {
        if (steps < best_length) {
            best_length = put_repeated('\n', steps, best);
        }
        char down[16];
        int down_length = put_sequence(steps, 'B', down);
        if (down_length < best_length) {
            std::memcpy(best, down, static_cast<size_t>(down_length));
            best_length = down_length;
        }
    }
    if (steps < 0 && !(row_ >= top_margin && row < top_margin)) {
        char up[16];
        // One row up: RI, which scrolls only at the top margin (and the cursor is not there).
        int up_length = 2;
        if (steps == -1 && row_ != top_margin) {
            up[0] = '\x1b';
            up[1] = 'M';
        } else {
            up_length = put_sequence(-steps, 'A', up);
        }
        if (up_length < best_length) {
            std::memcpy(best, up, static_cast<size_t>(up_length));
            best_length = up_length;
        }
    }
    std::memcpy(out, best, static_cast<size_t>(best_length));
    return best_length;
}

int TerminalWriter::plan_horizontal(int from_column, int column, char* out) const {
    if (from_column == column) {
        return 0;
    }
    // A carriage return takes a single byte and works from an unknown column too.
    if (column == 1) {
        out[0] = '\r';
        return 1;
    }
    char best[16];
    int best_length = put_sequence(column, 'G', best);
    // An unknown column, as after a glyph in the last one, rules out steps relative to it.
    if (from_column != 0) {
        const int steps = column - from_column;
        char relative[16];
        // Up to four backspaces are never longer than the sequence for the same steps, which takes
        // 3 bytes for one step and 4 for two to nine.
        int relative_length =
            steps < 0 && -steps <= 4
                ? put_repeated('\b', -steps, relative)
                : put_sequence(steps < 0 ? -steps : steps, steps < 0 ? 'D' : 'C', relative);
        if (relative_length < best_length) {
            std::memcpy(best, relative, static_cast<size_t>(relative_length));
            best_length = relative_length;
        }
    }
    // From the row's start: CR and a step right.
    char from_start[16] = {'\r'};
    int from_start_length = 1 + put_sequence(column - 1, 'C', from_start + 1);
    if (from_start_length < best_length) {
        std::memcpy(best, from_start, static_cast<size_t>(from_start_length));
        best_length = from_start_length;
    }
    std::memcpy(out, best, static_cast<size_t>(best_length));
    return best_length;
}

int TerminalWriter::plan_move(int column, int row, char* out) const {
    if (row == row_ && column == column_) {
        return 0;
    }
    // CUP, its parameters left out where they are 1.
    char best[32] = {'\x1b', '['};
    int best_length = 2;
    // The top left corner becomes ESC [ H and row 5, column 1 becomes ESC [ 5 H. Row 1, column 7
    // still names its row, as ESC [ 1;7 H.
    if (row != 1 || column != 1) {
        best_length += put_number(row, best + best_length);
    }
    if (column != 1) {
        best[best_length++] = ';';
        best_length += put_number(column, best + best_length);
    }
    best[best_length++] = 'H';
    // A relative move needs a known row. From row 5, column 20 to row 6, column 1, with no margin
    // in the way, a line feed and a carriage return take 2 bytes, against 4 for ESC [ 6 H.
    if (row_ != 0) {
        char relative[32];
        int length = plan_vertical(row, relative);
        length += plan_horizontal(column_, column, relative + length);
        if (length < best_length) {
            std::memcpy(best, relative, static_cast<size_t>(length));
            best_length = length;
        }
    }
    std::memcpy(out, best, static_cast<size_t>(best_length));
    return best_length;
}

int TerminalWriter::move_cost(int column, int row) const {
    char bytes[32];
    return plan_move(column, row, bytes);
}

void TerminalWriter::move_to(int column, int row) {
    char bytes[32];
    int length = plan_move(column, row, bytes);
    append(bytes, length);
    row_ = row;
    column_ = column;
}

int TerminalWriter::plan_look(const CellLook& look, char* out) const {
    // A look that is not known is passed as null, which forces the reset form.
    return look_sequence(look_known_ ? &look_ : nullptr, look, out);
}

int TerminalWriter::look_cost(const CellLook& look) const {
    char bytes[64];
    return plan_look(look, bytes);
}

void TerminalWriter::set_look(const CellLook& look) {
    char bytes[64];
    append(bytes, plan_look(look, bytes));
    look_ = look;
    look_known_ = true;
}

// `count` is in bytes, yet a call moves the cursor by one column, so each call must carry one
// glyph: three bytes of UTF-8 still count as one step.
void TerminalWriter::put(const char* glyph, int count) {
    append(glyph, count);
    if (column_ != 0) {
        // In the last column the cursor waits there for the next character, which would wrap.
        column_ = column_ >= columns_ ? 0 : column_ + 1;
    }
}

void TerminalWriter::bell() {
    control(control::bell);
}

void TerminalWriter::hide_cursor() {
    control(control::cursor_hidden);
}

void TerminalWriter::show_cursor() {
    control(control::cursor_shown);
}

void TerminalWriter::cursor_home() {
    control(control::cursor_home);
}

void TerminalWriter::erase_row_rest() {
    control(control::erase_row_rest);
}

void TerminalWriter::erase_below() {
    control(control::erase_below);
}

void TerminalWriter::erase_screen() {
    control(control::erase_screen);
}

void TerminalWriter::set_region(int top, int bottom) {
    if (top == 0 || (top == 1 && bottom == rows_)) {
        control(control::whole_region);
        region_top_ = 0;
        region_bottom_ = 0;
    } else {
        char bytes[32] = {'\x1b', '['};
        int length = 2 + put_number(top, bytes + 2);
        bytes[length++] = ';';
        length += put_number(bottom, bytes + length);
        bytes[length++] = 'r';
        append(bytes, length);
        region_top_ = top;
        region_bottom_ = bottom;
    }
    region_known_ = true;
    row_ = 1;
    column_ = 1;
}

bool TerminalWriter::region_is(int top, int bottom) const {
    if (!region_known_) {
        return false;
    }
    // The whole screen is asked for as 1 to `rows_` but recorded as 0, so it needs a test of its
    // own.
    if (top == 1 && bottom == rows_) {
        return region_top_ == 0;
    }
    return region_top_ == top && region_bottom_ == bottom;
}

void TerminalWriter::scroll_up_at_bottom() {
    control(control::line_feed);
}

void TerminalWriter::scroll_down_at_top() {
    control(control::reverse_index);
}

void TerminalWriter::append(const char* bytes, int count) {
    // A piece that does not fit is not split: what is waiting goes out first and the piece starts
    // the emptied buffer, so a single piece must not be longer than the whole buffer.
    if (used_ + count > static_cast<int>(sizeof buffer_)) {
        flush();
    }
    std::memcpy(buffer_ + used_, bytes, static_cast<size_t>(count));
    used_ += count;
}

void TerminalWriter::flush() {
    // With nothing waiting the output function is not called, so a spare flush costs no write.
    if (used_ > 0) {
        output_(context_, buffer_, used_);
        used_ = 0;
    }
}

} // namespace tessel
