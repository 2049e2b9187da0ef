#pragma once
// Helpers of the authoring tool's tests: a temporary folder, small fake reader files that
// carry a document block (and a settings record) among other bytes, and a way to run the tool
// as its command line would.

#include "support/file_access.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessel::tool_test {

class ToolTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A path inside the test's own folder.
    std::string path(const std::string& name) const { return folder_ + "/" + name; }
    void write(const std::string& name, const Bytes& bytes) const;
    void write(const std::string& name, const std::string& text) const;
    Bytes read(const std::string& name) const;

    // A fake reader: some bytes, the block (and the settings record), some more bytes.
    std::string make_reader(const std::string& name = "reader", bool with_settings = true) const;

    // Runs `tessel` with these arguments; the output and messages land in out_ and err_.
    int run(const std::vector<std::string>& arguments);

    std::string out_;
    std::string err_;

  private:
    std::string folder_;
};

// The text area's document of a book file: text positions 1 .. stored length - 1.
Bytes document_of_book(const Bytes& book);
// Bytes from a string literal that may hold NUL bytes.
template <size_t N> Bytes bytes_of(const char (&text)[N]) {
    return Bytes(reinterpret_cast<const uint8_t*>(text),
                 reinterpret_cast<const uint8_t*>(text) + N - 1);
}
inline Bytes bytes_of(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

} // namespace tessel::tool_test
