/*
 * Splits one sequence into its parts in a single forward pass, then reads numbers from the
 * parameter text. Nothing is copied, so the caller's bytes must outlive the views returned.
 * Parameters keeps its place between calls, and parameter_or starts a new pass each time.
 */
#include "platform/terminal/control_sequences.h"

namespace tessel {

bool is_control_sequence(std::string_view bytes, size_t at) {
    return at + 1 < bytes.size() && bytes[at] == escape_character && bytes[at + 1] == '[';
}

ControlSequence read_control_sequence(std::string_view bytes, size_t at) {
    ControlSequence sequence;
    // Skips ESC [ unchecked, so the caller must have found it here first.
    size_t i = at + 2;
    if (i < bytes.size() &&
        (bytes[i] == '?' || bytes[i] == '<' || bytes[i] == '=' || bytes[i] == '>')) {
        sequence.private_marker = bytes[i];
        ++i;
    }
    const size_t parameters_start = i;
    while (i < bytes.size() && bytes[i] >= 0x30 && bytes[i] <= 0x3F) {
        ++i;
    }
    sequence.parameters = bytes.substr(parameters_start, i - parameters_start);
    while (i < bytes.size() && bytes[i] >= 0x20 && bytes[i] <= 0x2F) {
        sequence.has_intermediate = true;
        ++i;
    }
    if (i < bytes.size() && bytes[i] >= 0x40 && bytes[i] <= 0x7E) {
        sequence.final = bytes[i];
        // Counts from ESC through the final byte: ESC [ 2 J gives 4.
        sequence.length = i + 1 - at;
    }
    return sequence;
}

bool Parameters::next(int& value) {
    if (done_) {
        return false;
    }
    value = 0;
    while (at_ < text_.size() && text_[at_] != ';' && text_[at_] != ':') {
        // Digits stop counting once the value reaches 10000, so it never exceeds 99999 and cannot
        // overflow.
        if (text_[at_] >= '0' && text_[at_] <= '9' && value < 10000) {
            value = value * 10 + (text_[at_] - '0');
        }
        ++at_;
    }
    if (at_ < text_.size()) {
        // A trailing separator leaves one more, empty parameter: "5;" gives 5, then 0.
        ++at_;
    } else {
        done_ = true;
    }
    return true;
}

int parameter_or(std::string_view parameters, int index, int fallback) {
    Parameters reader(parameters);
    int value = 0;
    for (int i = 0; i <= index; ++i) {
        if (!reader.next(value)) {
            return fallback;
        }
    }
    return value == 0 ? fallback : value;
}

} // namespace tessel
