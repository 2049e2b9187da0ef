#pragma once
// The functions that the page's host script gives the reader's module (import module
// "tessel"). The waits (`read_character`, `delay`, and `key_available` when the host takes the
// moment to let the page handle its events) return to the page while they wait: the build
// makes them asynchronous with binaryen's asyncify, so the reader's code calls them as plain
// blocking calls.

#include <cstdint>

#define TESSEL_WEB_IMPORT(name) __attribute__((import_module("tessel"), import_name(#name)))

namespace tessel::web {

extern "C" {

// Where the screen record lives (`WebScreen`); the host reads it whenever it shows the screen.
TESSEL_WEB_IMPORT(screen_at) void host_screen_at(const void* screen);
// The number of screen rows, 24..255, from the window's height at start-up.
TESSEL_WEB_IMPORT(rows) int host_rows();
// True when a key waits; may first let the page handle its events.
TESSEL_WEB_IMPORT(key_available) int host_key_available();
// The next PC key code byte; shows the screen and waits when none waits.
TESSEL_WEB_IMPORT(read_character) int host_read_character();
// Shows the screen, then waits; keys typed meanwhile stay queued.
TESSEL_WEB_IMPORT(delay) void host_delay(int milliseconds);
TESSEL_WEB_IMPORT(bell) void host_bell();
// The command line: the page's address gives at most one argument.
TESSEL_WEB_IMPORT(argument_count) int host_argument_count();
// Copies argument 1 into `buffer` (at most `capacity` bytes) and returns its length.
TESSEL_WEB_IMPORT(argument) int host_argument(uint8_t* buffer, int capacity);
// A download: its name, its bytes in order, and its end, when the page offers it.
TESSEL_WEB_IMPORT(download_begin) void host_download_begin(const uint8_t* name, int length);
TESSEL_WEB_IMPORT(download_write) void host_download_write(const uint8_t* bytes, int count);
TESSEL_WEB_IMPORT(download_end) void host_download_end();
}

} // namespace tessel::web
