#include "source/origin_trail.h"

namespace tessel {

namespace {

// A code below 60h: the same line, the column that many further on; 60h..7Fh: the same line,
// the column 1..20h back (a link's marker comes from its form, before the label digit). 81h..FFh:
// the next line, column 1..7Fh. 80h: how many lines on (or back) and the column written out after
// it, each in 7-bit groups, the count of lines doubled, plus one for lines back.
constexpr uint8_t most_forward = 0x5F;
constexpr uint8_t most_back = 0x7F - most_forward;
constexpr uint8_t written_out = 0x80;

void put_number(std::vector<uint8_t>& codes, uint32_t value) {
    while (value >= 0x80) {
        codes.push_back(static_cast<uint8_t>(0x80 | (value & 0x7F)));
        value >>= 7;
    }
    codes.push_back(static_cast<uint8_t>(value));
}

uint32_t take_number(const std::vector<uint8_t>& codes, size_t& at) {
    uint32_t value = 0;
    for (int shift = 0;; shift += 7) {
        const uint8_t byte = codes[at++];
        value |= static_cast<uint32_t>(byte & 0x7F) << shift;
        if (byte < 0x80) {
            return value;
        }
    }
}

Origin take_origin(const std::vector<uint8_t>& codes, size_t& at, Origin last) {
    const uint8_t code = codes[at++];
    if (code <= most_forward) {
        return {last.line, last.column + code};
    }
    if (code < written_out) {
        return {last.line, last.column - (code - most_forward)};
    }
    if (code > written_out) {
        return {last.line + 1, static_cast<uint32_t>(code - written_out)};
    }
    const uint32_t step = take_number(codes, at);
    const uint32_t line = step % 2 == 0 ? last.line + step / 2 : last.line - (step + 1) / 2;
    return {line, take_number(codes, at)};
}

} // namespace

void OriginTrail::push_back(Origin origin) {
    if (size_ % stride == 0) {
        marks_.push_back({origin, codes_.size()});
    } else if (origin.line == last_.line && origin.column >= last_.column &&
               origin.column - last_.column <= most_forward) {
        codes_.push_back(static_cast<uint8_t>(origin.column - last_.column));
    } else if (origin.line == last_.line && origin.column < last_.column &&
               last_.column - origin.column <= most_back) {
        codes_.push_back(static_cast<uint8_t>(most_forward + last_.column - origin.column));
    } else if (origin.line == last_.line + 1 && origin.column >= 1 &&
               origin.column < 0x100 - written_out) {
        codes_.push_back(static_cast<uint8_t>(written_out + origin.column));
    } else {
        codes_.push_back(written_out);
        put_number(codes_, origin.line >= last_.line ? 2 * (origin.line - last_.line)
                                                     : 2 * (last_.line - origin.line) - 1);
        put_number(codes_, origin.column);
    }
    last_ = origin;
    ++size_;
}

void OriginTrail::append(const OriginTrail& other, size_t from, size_t to) {
    if (from >= to) {
        return;
    }
    Reader reader(other, from);
    for (size_t k = from; k < to; ++k) {
        push_back(reader.next());
    }
}

Origin OriginTrail::operator[](size_t index) const {
    return Reader(*this, index).next();
}

void OriginTrail::release() {
    *this = OriginTrail{};
    codes_.shrink_to_fit();
    marks_.shrink_to_fit();
}

OriginTrail::Reader::Reader(const OriginTrail& trail, size_t index)
    : trail_(trail), index_(index - index % stride), code_(0) {
    while (index_ < index) {
        next();
    }
}

Origin OriginTrail::Reader::next() {
    if (index_ % stride == 0) {
        const Mark& mark = trail_.marks_[index_ / stride];
        last_ = mark.origin;
        code_ = mark.code;
    } else {
        last_ = take_origin(trail_.codes_, code_, last_);
    }
    ++index_;
    return last_;
}

} // namespace tessel
