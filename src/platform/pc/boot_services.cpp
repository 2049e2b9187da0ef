#include "platform/pc/boot_services.h"

namespace tessel::pc {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

ShortString BootCommandLine::word(int number) {
    ShortString found;
    if (text_ == nullptr) {
        return found;
    }
    const char* at = text_;
    for (int n = 0;; ++n) {
        while (is_blank(*at)) {
            ++at;
        }
        if (*at == 0) {
            return found;
        }
        const char* end = at;
        while (*end != 0 && !is_blank(*end)) {
            ++end;
        }
        if (n == number) {
            for (; at < end && found.length() < ShortString::capacity; ++at) {
                found.push_back(static_cast<uint8_t>(*at));
            }
            return found;
        }
        at = end;
    }
}

int BootCommandLine::argument_count() {
    int count = 0;
    while (word(count + 1).length() > 0) {
        ++count;
    }
    return count;
}

ShortString BootCommandLine::argument(int number) {
    return number >= 1 ? word(number) : ShortString();
}

} // namespace tessel::pc
