#pragma once
// A length-prefixed string of at most 255 bytes: the one string type of the reader's core.
// Texts that the reader composes are cut at 255 characters; nothing is ever allocated.

#include <cstdint>
#include <cstring>
#include <string_view>

namespace tessel {

class ShortString {
  public:
    static constexpr int capacity = 255;

    constexpr ShortString() = default;
    constexpr ShortString(const char* text) { append(std::string_view(text)); }
    constexpr explicit ShortString(std::string_view text) { append(text); }

    constexpr int length() const { return length_; }
    constexpr bool empty() const { return length_ == 0; }
    constexpr uint8_t operator[](int index) const { return bytes_[index]; }
    constexpr uint8_t& operator[](int index) { return bytes_[index]; }
    constexpr const uint8_t* data() const { return bytes_; }
    std::string_view view() const {
        return std::string_view(reinterpret_cast<const char*>(bytes_), length_);
    }

    constexpr void clear() { length_ = 0; }
    // Appends one byte; a full string stays as it is.
    constexpr void push_back(uint8_t byte) {
        if (length_ < capacity) {
            bytes_[length_++] = byte;
        }
    }
    constexpr void append(std::string_view text) {
        for (char c : text) {
            push_back(static_cast<uint8_t>(c));
        }
    }
    constexpr void append(const char* text) { append(std::string_view(text)); }
    constexpr void append(const ShortString& text) {
        for (int i = 0; i < text.length(); ++i) {
            push_back(text[i]);
        }
    }
    // Keeps the first `new_length` bytes (a longer length changes nothing).
    constexpr void truncate(int new_length) {
        if (new_length < length_) {
            length_ = static_cast<uint8_t>(new_length < 0 ? 0 : new_length);
        }
    }
    // Inserts a byte before 0-based `index`; the last byte of a full string is lost.
    constexpr void insert(int index, uint8_t byte) {
        if (index < 0 || index > length_) {
            return;
        }
        int last = length_ < capacity ? length_ : capacity - 1;
        for (int i = last; i > index; --i) {
            bytes_[i] = bytes_[i - 1];
        }
        bytes_[index] = byte;
        if (length_ < capacity) {
            ++length_;
        }
    }
    // Removes the byte at 0-based `index`; an index past the end removes nothing.
    constexpr void erase(int index) {
        if (index < 0 || index >= length_) {
            return;
        }
        for (int i = index; i + 1 < length_; ++i) {
            bytes_[i] = bytes_[i + 1];
        }
        --length_;
    }

    friend constexpr bool operator==(const ShortString& a, const ShortString& b) {
        if (a.length_ != b.length_) {
            return false;
        }
        for (int i = 0; i < a.length_; ++i) {
            if (a.bytes_[i] != b.bytes_[i]) {
                return false;
            }
        }
        return true;
    }

  private:
    uint8_t length_ = 0;
    uint8_t bytes_[capacity] = {};
};

// `count` copies of `character` (count 0..255).
constexpr ShortString repeat_character(uint8_t character, int count) {
    ShortString result;
    for (int i = 0; i < count; ++i) {
        result.push_back(character);
    }
    return result;
}

// The decimal digits of `value`, right-aligned with blanks in a field of `width` (no cut).
constexpr ShortString decimal_text(uint32_t value, int width = 0) {
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    ShortString result;
    for (int i = count; i < width; ++i) {
        result.push_back(' ');
    }
    while (count > 0) {
        result.push_back(static_cast<uint8_t>(digits[--count]));
    }
    return result;
}

} // namespace tessel
