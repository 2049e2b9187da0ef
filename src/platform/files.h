#pragma once
// The file service: what a typed name is, and creation of an output file by that name.

#include "common/short_string.h"
#include "platform/output_stream.h"

namespace tessel {

// What a name stands for, as far as printing to it goes.
enum class NameKind : uint8_t {
    // Nothing by that name (or nothing that can be seen): a new file may be made.
    new_name,
    // A regular file: it may be emptied and written, after asking.
    regular_file,
    // Something else by that name: a folder, a device, a named pipe, a socket or a symbolic
    // link. Nothing is ever written to it.
    not_a_file,
};

class Files {
  public:
    virtual ~Files() = default;
    // What the named entry is, without following a symbolic link.
    virtual NameKind kind_of(const ShortString& name) = 0;
    // Opens the named file for writing: with `replace` an existing regular file is emptied;
    // without it only a new file is made. nullptr when that fails, or when the name is
    // anything but a regular file by then (a link is never followed).
    virtual OutputStream* create(const ShortString& name, bool replace) = 0;
};

} // namespace tessel
