#pragma once
// Milliseconds of a clock that only goes forward, for waits and time-outs.

#include <cstdint>
#include <ctime>

namespace tessel {

inline int64_t monotonic_milliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace tessel
