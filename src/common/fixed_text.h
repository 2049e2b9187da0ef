#pragma once
// Texts made when the program is compiled, for messages that name a limit by its number: the
// number is written once, where the limit is defined, and every message that names it is made
// from it ("more than " + thousands_text<6998>() gives "more than 6,998").

#include <cstddef>
#include <cstdint>

namespace tessel {

// A text of Size - 1 characters and its closing NUL.
template <size_t Size> struct FixedText {
    char text[Size] = {};

    constexpr const char* c_str() const { return text; }
    static constexpr size_t length() { return Size - 1; }
};

// A string literal as a FixedText.
template <size_t Size> constexpr FixedText<Size> fixed_text(const char (&literal)[Size]) {
    FixedText<Size> result;
    for (size_t i = 0; i < Size; ++i) {
        result.text[i] = literal[i];
    }
    return result;
}

template <size_t A, size_t B>
constexpr FixedText<A + B - 1> operator+(const FixedText<A>& first, const FixedText<B>& second) {
    FixedText<A + B - 1> result;
    for (size_t i = 0; i + 1 < A; ++i) {
        result.text[i] = first.text[i];
    }
    for (size_t i = 0; i < B; ++i) {
        result.text[A - 1 + i] = second.text[i];
    }
    return result;
}

template <size_t A, size_t B>
constexpr FixedText<A + B - 1> operator+(const FixedText<A>& first, const char (&second)[B]) {
    return first + fixed_text(second);
}

template <size_t A, size_t B>
constexpr FixedText<A + B - 1> operator+(const char (&first)[A], const FixedText<B>& second) {
    return fixed_text(first) + second;
}

// The characters of `value` written with a comma between thousands.
constexpr size_t thousands_length(uint32_t value) {
    size_t digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits + (digits - 1) / 3;
}

// `Value` as the messages write it: 49999 gives "49,999".
template <uint32_t Value> constexpr FixedText<thousands_length(Value) + 1> thousands_text() {
    FixedText<thousands_length(Value) + 1> result;
    uint32_t rest = Value;
    size_t at = thousands_length(Value);
    for (int digit = 0;; ++digit) {
        if (digit > 0 && digit % 3 == 0) {
            result.text[--at] = ',';
        }
        result.text[--at] = static_cast<char>('0' + rest % 10);
        rest /= 10;
        if (rest == 0) {
            break;
        }
    }
    return result;
}

} // namespace tessel
