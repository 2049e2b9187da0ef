// What the compiler's code expects of a C and C++ runtime, for a program that has none: the
// memory functions it calls for copies of records, and the ends of an abstract call and of a
// deleting destructor, which the reader never reaches (it allocates nothing).

#include "platform/pc/port_io.h"

#include <cstddef>

extern "C" {

void* memcpy(void* to, const void* from, size_t count) {
    auto* t = static_cast<unsigned char*>(to);
    const auto* f = static_cast<const unsigned char*>(from);
    for (size_t i = 0; i < count; ++i) {
        t[i] = f[i];
    }
    return to;
}

void* memmove(void* to, const void* from, size_t count) {
    auto* t = static_cast<unsigned char*>(to);
    const auto* f = static_cast<const unsigned char*>(from);
    if (t < f) {
        for (size_t i = 0; i < count; ++i) {
            t[i] = f[i];
        }
    } else {
        for (size_t i = count; i > 0; --i) {
            t[i - 1] = f[i - 1];
        }
    }
    return to;
}

void* memset(void* to, int value, size_t count) {
    auto* t = static_cast<unsigned char*>(to);
    for (size_t i = 0; i < count; ++i) {
        t[i] = static_cast<unsigned char>(value);
    }
    return to;
}

int memcmp(const void* a, const void* b, size_t count) {
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    for (size_t i = 0; i < count; ++i) {
        if (x[i] != y[i]) {
            return x[i] < y[i] ? -1 : 1;
        }
    }
    return 0;
}

size_t strlen(const char* text) {
    size_t length = 0;
    while (text[length] != 0) {
        ++length;
    }
    return length;
}

void __cxa_pure_virtual() {
    tessel::pc::halt_for_good();
}

} // extern "C"

void operator delete(void*) noexcept {
    tessel::pc::halt_for_good();
}
void operator delete(void*, size_t) noexcept {
    tessel::pc::halt_for_good();
}
