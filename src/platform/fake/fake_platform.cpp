#include "platform/fake/fake_platform.h"

namespace tessel {

// Bytes stored before a failure stay, and the rest of the call is dropped: with room for 3 bytes,
// writing 5 keeps 3 and sets the error.
void FakeOutput::write(const uint8_t* bytes, int count) {
    for (int i = 0; i < count; ++i) {
        if (!open || this->bytes.size() >= capacity) {
            error = true;
            return;
        }
        // Disarmed before returning, so a later write passes this point; the byte that hit it is
        // not stored.
        if (this->bytes.size() == fail_once_at) {
            fail_once_at = static_cast<size_t>(-1);
            error = true;
            return;
        }
        this->bytes.push_back(static_cast<char>(bytes[i]));
    }
}

// Only closing an open output can fail, so a second close adds no error.
void FakeOutput::close() {
    if (open && close_fails) {
        error = true;
    }
    open = false;
}

bool FakeOutput::take_error() {
    bool was = error;
    error = false;
    return was;
}

FakePlatform::FakePlatform(int rows)
    : rows_(rows), platform_{*this, *this, *this, *this, *this, *this, *this},
      window_bottom_(static_cast<uint8_t>(rows)) {}

void FakePlatform::type(std::string_view characters) {
    for (char c : characters) {
        keys_.push_back(static_cast<uint8_t>(c));
    }
}

void FakePlatform::type_at(uint32_t time, std::string_view characters) {
    later_keys_.push_back(TimedKeys{time, std::string(characters)});
}

void FakePlatform::type_after_output(size_t bytes, std::string_view characters) {
    keys_after_output_.push_back(KeysAfterOutput{bytes, std::string(characters)});
}

// Creating a file again empties its entry, so this sum can fall.
size_t FakePlatform::output_bytes() const {
    size_t total = printer_output.bytes.size();
    for (const auto& [name, output] : outputs) {
        total += output.bytes.size();
    }
    return total;
}

// Entries leave their list once typed, so each is released once. Several due together follow the
// order they were added, not their times.
void FakePlatform::release_due_keys() {
    if (!keys_after_output_.empty()) {
        const size_t written = output_bytes();
        for (auto it = keys_after_output_.begin(); it != keys_after_output_.end();) {
            if (it->bytes <= written) {
                type(it->characters);
                it = keys_after_output_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto it = later_keys_.begin(); it != later_keys_.end();) {
        if (it->time <= now) {
            type(it->characters);
            it = later_keys_.erase(it);
        } else {
            ++it;
        }
    }
}

bool FakePlatform::key_available() {
    release_due_keys();
    return !keys_.empty();
}

uint8_t FakePlatform::read_character() {
    release_due_keys();
    if (keys_.empty() && !later_keys_.empty()) {
        // Waiting for a key lets the virtual clock run on to the next key typed.
        uint32_t next = later_keys_.front().time;
        for (const TimedKeys& keys : later_keys_) {
            next = keys.time < next ? keys.time : next;
        }
        // With the clock at 100 and keys due at 500 and 300, it moves to 300 and only the second
        // batch is released.
        now = next > now ? next : now;
        release_due_keys();
    }
    if (keys_.empty()) {
        // An empty script throws, because waiting here would never end.
        throw KeyScriptExhausted();
    }
    uint8_t c = keys_.front();
    keys_.pop_front();
    ++reads;
    return c;
}

std::string FakePlatform::row_text(int row) const {
    std::string text;
    for (int column = 1; column <= screen_columns; ++column) {
        text.push_back(static_cast<char>(cell(column, row).character));
    }
    return text;
}

Cell FakePlatform::cell(int column, int row) const {
    if (column < 1 || column > screen_columns || row < 1 || row > rows_) {
        throw std::out_of_range("no such cell");
    }
    return buffer_.cells[(row - 1) * screen_columns + (column - 1)];
}

void FakePlatform::fill_screen(uint8_t character, uint8_t attribute) {
    for (int i = 0; i < rows_ * screen_columns; ++i) {
        buffer_.cells[i] = Cell{character, attribute};
    }
}

// The cursor returns to the window's top left, since its old position was relative to the previous
// window.
void FakePlatform::set_window(uint8_t top_row, uint8_t bottom_row) {
    window_top_ = top_row;
    window_bottom_ = bottom_row;
    cursor_column_ = 1;
    cursor_row_ = 1;
}

void FakePlatform::insert_line() {
    const int row = window_top_ + cursor_row_ - 1;
    for (int r = window_bottom_; r > row; --r) {
        for (int c = 0; c < screen_columns; ++c) {
            buffer_.cells[(r - 1) * screen_columns + c] =
                buffer_.cells[(r - 2) * screen_columns + c];
        }
    }
    for (int c = 0; c < screen_columns; ++c) {
        buffer_.cells[(row - 1) * screen_columns + c] = Cell{' ', text_attribute_};
    }
}

void FakePlatform::delete_line() {
    const int row = window_top_ + cursor_row_ - 1;
    // Runs top down, the reverse of insertion, for the same reason.
    for (int r = row; r < window_bottom_; ++r) {
        for (int c = 0; c < screen_columns; ++c) {
            buffer_.cells[(r - 1) * screen_columns + c] = buffer_.cells[r * screen_columns + c];
        }
    }
    for (int c = 0; c < screen_columns; ++c) {
        buffer_.cells[(window_bottom_ - 1) * screen_columns + c] = Cell{' ', text_attribute_};
    }
}

void FakePlatform::go_to(uint8_t column, uint8_t row) {
    if (column < 1 || column > screen_columns || row < 1 ||
        row > window_bottom_ - window_top_ + 1) {
        return;
    }
    cursor_column_ = column;
    cursor_row_ = row;
}

void FakePlatform::write_text(const ShortString& text) {
    for (int i = 0; i < text.length(); ++i) {
        uint8_t c = text[i];
        if (c == 7) {
            ++bells;
            continue;
        }
        console_text.push_back(static_cast<char>(c));
        if (c == 13) {
            cursor_column_ = 1;
        } else if (c == 10) {
            // On the window's last row a line feed leaves the cursor where it is; nothing scrolls.
            if (window_top_ + cursor_row_ - 1 < window_bottom_) {
                ++cursor_row_;
            }
        } else {
            const int row = window_top_ + cursor_row_ - 1;
            buffer_.cells[(row - 1) * screen_columns + cursor_column_ - 1] =
                Cell{c, text_attribute_};
            // The cursor stops at the last column, so further characters overwrite that cell
            // instead of wrapping.
            if (cursor_column_ < screen_columns) {
                ++cursor_column_;
            }
        }
    }
}

void FakePlatform::set_cursor_shape(uint8_t start_line, uint8_t end_line) {
    cursor_start = start_line;
    cursor_end = end_line;
    cursor_visible = !(start_line == 0 && end_line == 0);
}

// Earlier printer bytes are kept across openings, unlike those of a file created again.
OutputStream& FakePlatform::open() {
    ++printer_opens;
    printer_output.open = true;
    return printer_output;
}

NameKind FakePlatform::kind_of(const ShortString& name) {
    const std::string key(name.view());
    if (not_files.count(key) != 0) {
        return NameKind::not_a_file;
    }
    return files.count(key) != 0 ? NameKind::regular_file : NameKind::new_name;
}

OutputStream* FakePlatform::create(const ShortString& name, bool replace) {
    std::string key(name.view());
    if (swapped_before_creation.count(key) != 0) {
        not_files.insert(key);
    }
    if (key.empty() || uncreatable.count(key) != 0 || not_files.count(key) != 0 ||
        files.count(key) != (replace ? 1u : 0u)) {
        return nullptr;
    }
    FakeOutput& output = outputs[key];
    output = FakeOutput{};
    output.open = true;
    output.capacity = disk_capacity;
    output.close_fails = file_close_fails;
    files[key] = std::string();
    return &output;
}

void FakePlatform::delay(uint16_t milliseconds) {
    // Captures the bottom row before time advances; keys falling due during the delay are queued
    // at the next key call.
    bottom_rows_at_delay.push_back(row_text(rows_));
    now += milliseconds;
}

ShortString FakePlatform::argument(int number) {
    if (number < 1 || number > argument_count()) {
        return ShortString();
    }
    std::string_view text = arguments[number - 1];
    return ShortString(text.substr(0, 255));
}

} // namespace tessel
