#include "tool_fixture.h"

#include "book/reader_image.h"
#include "commands/tool_main.h"
#include "common/code_pages.h"
#include "document/block_markers.h"
#include "document/document_block.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace tessel::tool_test {

void ToolTest::SetUp() {
    // An array and not a pointer to a literal, because mkdtemp writes the final name over the X
    // characters.
    char name[] = "/tmp/tessel-test-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    folder_ = name;
}

void ToolTest::TearDown() {
    std::filesystem::remove_all(folder_);
}

void ToolTest::write(const std::string& name, const Bytes& bytes) const {
    std::string error;
    ASSERT_TRUE(write_file_replacing(path(name), bytes, 0644, error)) << error;
}

void ToolTest::write(const std::string& name, const std::string& text) const {
    write(name, bytes_of(text));
}

Bytes ToolTest::read(const std::string& name) const {
    std::string error;
    const auto contents = read_whole_file(path(name), error, book_read_limit);
    // EXPECT, since ASSERT cannot be used in a function that returns a value; the caller then gets
    // empty bytes.
    EXPECT_TRUE(contents) << name << ": " << error;
    return contents ? contents->bytes : Bytes{};
}

std::string ToolTest::make_reader(const std::string& name, bool with_settings) const {
    // The ELF identification and machine of an x86-64 program, then some code: 35 bytes.
    Bytes file = bytes_of("\x7f"
                          "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0\x3e\0"
                          "code before it.");
    Bytes block(sizeof(DocumentBlock), 'x');
    block[0] = 3; // a stored length as some earlier book left it
    block[1] = 0;
    std::copy(std::begin(image_marker_bytes), std::end(image_marker_bytes), block.begin() + 2);
    block[colour_defaults_offset] = 0x70;
    block[colour_defaults_offset + 1] = 0x9F;
    block[colour_defaults_offset + 2] = 0x9E;
    file.insert(file.end(), block.begin(), block.end());
    file.insert(file.end(), {'g', 'a', 'p'});
    if (with_settings) {
        Bytes record(std::begin(settings_marker_bytes), std::end(settings_marker_bytes));
        const uint8_t setting_values[setting_byte_count] = {0, 0, 0, 1, 1, 0, 0, 0};
        record.insert(record.end(), std::begin(setting_values), std::end(setting_values));
        const std::string address = "Tessel Books, 25 Row Street, Cellton";
        record.push_back(static_cast<uint8_t>(address.size()));
        record.insert(record.end(), address.begin(), address.end());
        record.resize(code_page_offset, ' ');
        record.push_back(default_code_page_number & 0xFF);
        record.push_back(default_code_page_number >> 8);
        file.insert(file.end(), record.begin(), record.end());
    }
    file.insert(file.end(), {'e', 'n', 'd'});
    std::string error;
    EXPECT_TRUE(write_file_replacing(path(name), file, 0755, error)) << error;
    return path(name);
}

int ToolTest::run(const std::vector<std::string>& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = run_tool(arguments, out, err);
    out_ = out.str();
    err_ = err.str();
    return status;
}

Bytes document_of_book(const Bytes& book) {
    std::string error;
    auto image = locate_reader_parts({book, 0755}, false, error);
    EXPECT_TRUE(image) << error;
    return image ? image->document() : Bytes{};
}

} // namespace tessel::tool_test
