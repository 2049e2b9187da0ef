#pragma once
// The file service: existence test and creation of an output file by the name typed.

#include "common/short_string.h"
#include "platform/output_stream.h"

namespace tessel {

class Files {
public:
    virtual ~Files() = default;
    // Opens the named file for reading and closes it again; true when the open succeeded.
    virtual bool open_for_reading(const ShortString& name) = 0;
    // Creates the named file for writing (an existing one is emptied); nullptr when that fails.
    virtual OutputStream* create(const ShortString& name) = 0;
};

} // namespace tessel
