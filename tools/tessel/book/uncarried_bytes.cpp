#include "book/uncarried_bytes.h"

#include "document/document_block.h"
#include "support/number_text.h"

#include <cstddef>

namespace tessel {

namespace {

// The text area after the document, which binding fills with blanks.
void check_text_after_document(const ReaderImage& book, std::vector<std::string>& found) {
    const size_t length = book.stored_length();
    const uint8_t* text = book.block() + text_area_offset;
    size_t count = 0;
    size_t first = 0;
    for (size_t at = length - 1; at < static_cast<size_t>(text_area_size); ++at) {
        if (text[at] != ' ') {
            first = count == 0 ? at : first;
            ++count;
        }
    }
    if (count > 0) {
        found.push_back("the text area after the document holds " + with_thousands(count) +
                        (count == 1 ? " byte" : " bytes") +
                        " other than blanks, the first at text position " +
                        with_thousands(first + 1) + "; binding fills it with blanks");
    }
}

void check_setting_bytes(const ReaderImage& book, std::vector<std::string>& found) {
    const uint8_t* bytes = book.settings() + offsetof(SettingsRecord, setting_bytes);
    static constexpr struct {
        int index;
        const char* name;
    } switches[] = {
        {print_to_printer_allowed_byte, "print to printer allowed"},
        {print_to_file_allowed_byte, "print to file allowed"},
        {send_epson_codes_byte, "send Epson codes"},
        {send_style_characters_to_file_byte, "send style characters to file"},
    };
    for (const auto& setting : switches) {
        const uint8_t value = bytes[setting.index];
        if (value > 1) {
            found.push_back("the \"" + std::string(setting.name) + "\" setting byte is " +
                            std::to_string(value) + "; binding writes 0 or 1");
        }
    }
    if (bytes[print_to_printer_allowed_byte] != 0 && bytes[print_to_file_allowed_byte] != 0) {
        found.push_back("the setting bytes allow printing to the printer and to a file both; "
                        "binding sets only \"print to file allowed\" for that");
    }
}

// The address line: its length within the line, blanks after it.
void check_address_line(const ReaderImage& book, std::vector<std::string>& found) {
    const uint8_t* record = book.settings();
    const size_t length = record[offsetof(SettingsRecord, address_line_length)];
    if (length > static_cast<size_t>(address_line_capacity)) {
        found.push_back("the address line's length byte is " + std::to_string(length) +
                        "; the line holds at most " + std::to_string(address_line_capacity));
        return;
    }
    const uint8_t* line = record + offsetof(SettingsRecord, address_line);
    for (size_t at = length; at < static_cast<size_t>(address_line_capacity); ++at) {
        if (line[at] != ' ') {
            found.push_back("the address line's bytes after its " + std::to_string(length) +
                            " characters are not all blanks; binding fills them with blanks");
            return;
        }
    }
}

} // namespace

std::vector<std::string> uncarried_bytes_of(const ReaderImage& book) {
    std::vector<std::string> found;
    check_text_after_document(book, found);
    if (book.settings_offset) {
        check_setting_bytes(book, found);
        check_address_line(book, found);
    }
    return found;
}

} // namespace tessel
