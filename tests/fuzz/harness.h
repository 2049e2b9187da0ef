#pragma once
// What every fuzz target shares: a failed check is a finding (an abort, which libFuzzer
// reports with the input that caused it).

#include <cstdio>
#include <cstdlib>

// The harness's own checks need no coverage feedback, and the fuzzer runs faster without it.
#define HARNESS_ONLY __attribute__((no_sanitize("coverage")))

namespace tessel {

[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

HARNESS_ONLY inline void check(bool condition, const char* what) {
    if (!condition) {
        fail(what);
    }
}

} // namespace tessel
