#pragma once
// Readable pieces of the expected printer and file output: page headers, document lines, line
// ends of fill, the page length command.

#include "platform/fake/fake_platform.h"
#include "support/document_fixture.h"

#include <memory>
#include <string>

namespace tessel {

inline std::string line_ends(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "\r\n";
    }
    return text;
}

// The page number right-aligned to column 73, a full stop, then five empty lines.
inline std::string header(int page) {
    const std::string digits = std::to_string(page);
    return std::string(73 - digits.size(), ' ') + digits + "." + line_ends(6);
}

// "Line first" .. "Line last" as numbered_lines makes them, each with its line end.
inline std::string printed_lines(int first, int last) {
    std::string text;
    for (int i = first; i <= last; ++i) {
        text += "Line " + std::to_string(i) + "\r\n";
    }
    return text;
}

// ESC "C" n, sent when the printer is opened.
inline std::string set_page_length(int lines) {
    return std::string("\x1b"
                       "C") +
           char(lines);
}

inline const std::string feed = "\f"; // the form feed of a page break

// A document on a 25-row fake screen with the index built, for calling print procedures.
struct PrintFixture {
    explicit PrintFixture(const std::string& document)
        : block(make_block(document)), viewer(fake, *block), v(viewer.state) {}

    FakePlatform fake;
    std::unique_ptr<DocumentBlock> block;
    IndexedViewer viewer;
    ViewerState& v;
};

} // namespace tessel
