#include "platform/terminal/shorter_sequences.h"

#include "platform/terminal/control_sequences.h"

namespace tessel {

namespace {

class ShorterWriter {
  public:
    ShorterWriter(int lines, int columns, std::string& out)
        : lines_(lines), columns_(columns), bottom_(lines), out_(out) {}

    void write(std::string_view bytes) {
        size_t at = 0;
        while (at < bytes.size()) {
            if (is_control_sequence(bytes, at)) {
                const ControlSequence sequence = read_control_sequence(bytes, at);
                if (sequence.length == 0) {
                    out_.append(bytes.substr(at));
                    return;
                }
                take_sequence(sequence, bytes.substr(at, sequence.length));
                at += sequence.length;
            } else if (bytes[at] == escape_character) {
                at += take_escape(bytes.substr(at));
            } else {
                take_character(bytes[at]);
                ++at;
            }
        }
    }

  private:
    void forget() {
        row_ = 0;
        column_ = 0;
    }

    // True when a line feed takes the cursor to `row`: it is on the row above, which is not
    // the last of the scrolling region (where a line feed scrolls).
    bool line_feed_reaches(int row) const {
        return row_ > 0 && row == row_ + 1 && row_ != bottom_ && row <= lines_;
    }

    void append(std::string_view text) {
        out_.append(text);
        if (!text.empty()) {
            sgr_end_ = std::string::npos;
        }
    }

    void take_character(char byte) {
        const auto value = static_cast<unsigned char>(byte);
        out_.push_back(byte);
        sgr_end_ = std::string::npos;
        if (byte == '\r') {
            column_ = 1;
        } else if (byte == '\n') {
            if (row_ > 0 && row_ != bottom_ && row_ < lines_) {
                ++row_;
            }
            // Where the terminal turns it into CR LF, the column is 1.
            if (column_ != 1) {
                column_ = 0;
            }
        } else if (byte == '\b') {
            column_ = column_ > 1 && column_ <= columns_ ? column_ - 1 : column_ == 1 ? 1 : 0;
        } else if (byte == '\a') {
            // The bell moves nothing.
        } else if (value < 0x20 || value == 0x7F) {
            forget();
        } else if ((value & 0xC0) == 0x80) {
            // The rest of a UTF-8 character: its first byte took the column.
        } else if (column_ == 0 || column_ > columns_) {
            // Perhaps (or surely) past the last column: the cursor wraps.
            forget();
        } else {
            ++column_;
        }
    }

    // ESC and one or two more bytes; returns how many it took.
    size_t take_escape(std::string_view bytes) {
        if (bytes.size() < 2) {
            append(bytes);
            forget();
            return bytes.size();
        }
        const char kind = bytes[1];
        if ((kind == '(' || kind == ')') && bytes.size() >= 3) {
            append(bytes.substr(0, 3)); // a character set chosen
            return 3;
        }
        append(bytes.substr(0, 2));
        if (kind == 'M' && row_ > 0 && row_ != top_) {
            --row_; // reverse index above the region's first row
        } else if (kind != '7' && kind != '=' && kind != '>') {
            forget();
        }
        return 2;
    }

    void take_sequence(const ControlSequence& sequence, std::string_view raw) {
        if (sequence.plain() && sequence.final == 'm') {
            take_sgr(sequence.parameters);
            return;
        }
        if (!sequence.plain()) {
            append(raw);
            const bool mode =
                sequence.private_marker == '?' && (sequence.final == 'h' || sequence.final == 'l');
            const bool cursor_style = sequence.has_intermediate && sequence.final == 'q';
            if (!mode && !cursor_style) {
                forget();
            }
            return;
        }
        const std::string_view parameters = sequence.parameters;
        switch (sequence.final) {
        case 'H':
        case 'f':
            move_to(parameter_or(parameters, 0, 1), parameter_or(parameters, 1, 1), raw);
            return;
        case 'd':
            move_to_row(parameter_or(parameters, 0, 1), raw);
            return;
        case 'r':
            set_region(parameter_or(parameters, 0, 1), parameter_or(parameters, 1, lines_));
            return;
        default:
            break;
        }
        append(raw);
        const int count = parameter_or(parameters, 0, 1);
        switch (sequence.final) {
        case 'G':
        case '`':
            column_ = count;
            break;
        case 'A':
            if (row_ > 0) {
                const int stop = row_ >= top_ ? top_ : 1;
                row_ = row_ - count < stop ? stop : row_ - count;
            }
            break;
        case 'B':
            if (row_ > 0) {
                const int stop = row_ <= bottom_ ? bottom_ : lines_;
                row_ = row_ + count > stop ? stop : row_ + count;
            }
            break;
        case 'C':
            if (column_ > 0) {
                column_ = column_ + count > columns_ ? columns_ : column_ + count;
            }
            break;
        case 'D':
            if (column_ > 0) {
                const int from = column_ > columns_ ? columns_ : column_;
                column_ = from - count < 1 ? 1 : from - count;
            }
            break;
        case 'b':
            // The last character again, `count` times.
            if (column_ > 0 && column_ + count <= columns_ + 1) {
                column_ += count;
            } else {
                forget();
            }
            break;
        case 'K':
        case 'J':
        case 'X':
        case 'P':
        case '@':
        case 'S':
        case 'T':
        case 't':
        case 'h':
        case 'l':
            break; // the cursor stays
        default:
            forget();
            break;
        }
    }

    void take_sgr(std::string_view parameters) {
        if (sgr_end_ == out_.size()) {
            // An empty parameter list is 0, which must then be written.
            if (sgr_end_ - sgr_start_ == 3) {
                out_.insert(sgr_end_ - 1, "0");
            }
            out_.back() = ';';
            out_.append(parameters.empty() ? std::string_view("0") : parameters);
        } else {
            sgr_start_ = out_.size();
            out_.append("\x1b[");
            out_.append(parameters);
        }
        out_.push_back('m');
        sgr_end_ = out_.size();
    }

    void move_to(int row, int column, std::string_view raw) {
        std::string shorter = "\x1b[";
        if (row != 1 || column != 1) {
            shorter += std::to_string(row);
        }
        if (column != 1) {
            shorter += ';' + std::to_string(column);
        }
        shorter += 'H';
        if (row_ > 0 && row == row_) {
            // Along the same row.
            std::string along = column == 1 ? "\r" : "\x1b[" + std::to_string(column) + "G";
            if (along.size() < shorter.size()) {
                shorter = along;
            }
        } else if (line_feed_reaches(row)) {
            std::string by_line_feed;
            if (column == 1) {
                by_line_feed = column_ == 1 ? "\n" : "\r\n";
            } else {
                by_line_feed = "\n\x1b[" + std::to_string(column) + "G";
            }
            if (by_line_feed.size() < shorter.size()) {
                shorter = by_line_feed;
            }
        }
        append(shorter.size() < raw.size() ? std::string_view(shorter) : raw);
        row_ = row > lines_ ? lines_ : row;
        column_ = column > columns_ ? columns_ : column;
    }

    void move_to_row(int row, std::string_view raw) {
        append(line_feed_reaches(row) && column_ == 1 ? std::string_view("\n") : raw);
        row_ = row > lines_ ? lines_ : row;
    }

    void set_region(int top, int bottom) {
        if (top == 1 && bottom == lines_) {
            append("\x1b[r");
        } else {
            append("\x1b[" + std::to_string(top) + ';' + std::to_string(bottom) + 'r');
        }
        top_ = top;
        bottom_ = bottom;
        // Setting the region takes the cursor home.
        row_ = 1;
        column_ = 1;
    }

    const int lines_;
    const int columns_;
    // The cursor, 1-based; 0 where it is not known. A column past the last is the wrap to
    // come.
    int row_ = 0;
    int column_ = 0;
    int top_ = 1;
    int bottom_;
    std::string& out_;
    // Where the last SGR sequence written starts and ends: the next one right after it joins
    // it.
    size_t sgr_start_ = std::string::npos;
    size_t sgr_end_ = std::string::npos;
};

} // namespace

void append_shorter(std::string_view bytes, int lines, int columns, std::string& out) {
    ShorterWriter writer(lines, columns, out);
    writer.write(bytes);
}

} // namespace tessel
