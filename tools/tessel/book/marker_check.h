#pragma once
// A book holds each of its two markers exactly once, or the tool could not find its block and
// its settings record again. These checks keep a marker out of everything the tool writes.

#include "book/reader_image.h"

#include <optional>
#include <string>

namespace tessel {

// Where a marker would begin in the settings record's address line as written (its length
// byte, then its characters): 0 for the length byte itself, i for the address's character i
// (1-based); nothing when the line makes no marker.
std::optional<size_t> marker_in_address_line(const Bytes& address);

// The message for a marker found there.
std::string address_marker_message(size_t at);

// A finished book that holds either marker other than exactly once (the settings record's only
// where the template had one): a message that names the places, or nothing.
std::optional<std::string> marker_fault_of_book(const ReaderImage& book);

} // namespace tessel
