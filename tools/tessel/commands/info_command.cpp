// `tessel info BOOK`: what a book holds, as the reader will see it.

#include "book/book_output.h"
#include "book/book_settings.h"
#include "book/document_limits.h"
#include "book/document_shape.h"
#include "book/program_machine.h"
#include "book/reader_templates.h"
#include "book/reader_verification.h"
#include "commands/commands.h"
#include "common/code_pages.h"
#include "document/document_block.h"
#include "document/document_index.h"
#include "document/link_target.h"
#include "document/volume_area.h"
#include "source/code_page_choice.h"
#include "source/source_text.h"
#include "support/number_text.h"

#include <cstring>
#include <memory>
#include <ostream>

namespace tessel {

namespace {

// The glyphs of a row of bytes; with `tabs`, a TAB shows as 8 blanks as on the title row.
std::string glyphs_of(const uint8_t* begin, const uint8_t* end, const CodePage& page,
                      bool tabs = false) {
    std::string text;
    for (const uint8_t* p = begin; p < end; ++p) {
        if (tabs && *p == tab_character) {
            text += "        ";
        } else {
            append_utf8(text, glyph_of(*p, page));
        }
    }
    return text;
}

// The characters of a line as the reader shows them, cut to `most` characters.
std::string visible_text(const Bytes& document, size_t begin, size_t most, const CodePage& page) {
    std::string text;
    size_t shown = 0;
    for (size_t j = begin; j < document.size() && document[j] != carriage_return; ++j) {
        const uint8_t c = document[j];
        if (is_style_code(c)) {
            continue;
        }
        if (c == link_marker) {
            while (j + 1 < document.size() && is_digit(document[j + 1])) {
                ++j;
            }
            continue;
        }
        if (shown == 0 && (c == ' ' || c == tab_character)) {
            continue; // the line's indent
        }
        if (shown == most) {
            return text + "...";
        }
        append_utf8(text, c == tab_character ? U' ' : glyph_of(c, page));
        ++shown;
    }
    return text;
}

std::string percent(size_t part, size_t whole) {
    // Adding half of `whole` rounds to the nearest percent: 345 of 6,998 is (34,500 + 3,499) /
    // 6,998, which gives 5%. `whole` must not be zero; the callers pass fixed limits.
    return std::to_string((part * 100 + whole / 2) / whole) + "%";
}

// `none` leaves the switch and shares the last return with any value outside the enum, so the
// function has an answer for every input.
const char* permission_text(PrintPermission permission) {
    switch (permission) {
    case PrintPermission::printer:
        return "to the printer";
    case PrintPermission::file:
        return "to the printer or a file";
    case PrintPermission::none:
        break;
    }
    return "not offered";
}

// A volume in the list: its title, bytes, lines and picks.
std::string volume_line(const Bytes& document, const CodePage& page) {
    const DocumentShape shape = shape_of_document(document);
    std::string title = "(no title)";
    if (has_header_line(document)) {
        const size_t end = shape.text_start > 0 ? shape.text_start - 1 : document.size();
        title =
            glyphs_of(document.data() + 1, document.data() + std::max<size_t>(end, 1), page, true);
    }
    return title + ": " + with_thousands(document.size()) + " bytes, " +
           with_thousands(shape.line_count()) + " lines, " + std::to_string(shape.picks.size()) +
           " picks";
}

// The digits of the link at `marker` as a book of volumes reads them (six count).
LinkNumber link_number_in_volumes(const Bytes& document, size_t marker) {
    LinkNumber number;
    for (size_t j = marker + 1; j < document.size() && is_digit(document[j]); ++j) {
        if (number.digit_count < most_volume_link_digits) {
            number.value = number.value * 10 + (document[j] - '0');
            ++number.digit_count;
        }
    }
    return number;
}

} // namespace

int run_info(const ToolRequest& request, std::ostream& out, std::ostream& err) {
    std::string reason;
    auto contents = read_whole_file(request.input, reason, book_read_limit);
    if (!contents) {
        err << "tessel: " << request.input << ": cannot read: " << reason << '\n';
        return 1;
    }
    const ProgramMachine machine = machine_of_program(contents->bytes);
    if (machine.target.empty()) {
        err << "tessel: " << request.input << ": not a Tessel book for any target ("
            << target_name_list() << "): " << machine.what << '\n';
        return 1;
    }
    const Verdict verdict = verify_book(contents->bytes, installed_readers());
    const auto permission_texts = permission_faults(contents->permissions);
    auto image = locate_reader_parts(*contents, true, reason);
    const bool has_settings = image.has_value();
    if (!image) {
        image = locate_reader_parts(std::move(*contents), false, reason);
    }
    if (!image) {
        err << "tessel: " << request.input << ": " << reason << '\n';
        return 1;
    }
    auto block = std::make_unique<DocumentBlock>();
    std::memcpy(block.get(), image->block(), sizeof(DocumentBlock));
    uint32_t lines = 0;
    const BlockFault fault = check_document_block(*block, lines);
    if (fault != BlockFault::none) {
        err << "tessel: " << request.input << ": " << describe_block_fault(fault)
            << "; the reader refuses this book\n";
        return 1;
    }
    if (const auto volumes_fault = volume_fault(*image)) {
        err << "tessel: " << request.input << ": " << *volumes_fault
            << "; the reader refuses this book\n";
        return 1;
    }
    const std::vector<Bytes> more_volumes = image->more_volumes();
    const BookSettings settings = read_book_settings(*image);
    auto index = std::make_unique<DocumentIndex>();
    index->print_to_printer_allowed = settings.permission == PrintPermission::printer;
    index->print_to_file_allowed = settings.permission == PrintPermission::file;
    build_index(*block, *index);
    const Bytes document = image->document();
    const DocumentShape shape = shape_of_document(document);
    const CodePage& page = code_page_or_437(settings.code_page);

    out << "Book:           " << request.input << '\n';
    if (index->text_start > 1) {
        const uint8_t* text = block->text_area;
        const size_t title_end = std::min<size_t>(index->text_start - 1, index->text_end + 1u);
        const bool ends = title_end <= index->text_end && text[title_end - 1] == 13;
        out << "Title:          "
            << glyphs_of(text + 1, text + (ends ? title_end - 1 : title_end), page, true) << '\n';
        out << "Printing:       "
            << permission_text(index->print_to_file_allowed      ? PrintPermission::file
                               : index->print_to_printer_allowed ? PrintPermission::printer
                                                                 : PrintPermission::none)
            << " (header line '" << static_cast<char>(text[0]) << "')\n";
    } else {
        out << "Title:          none (no header line)\n";
        out << "Printing:       " << permission_text(settings.permission)
            << (has_settings ? " (setting bytes)" : "") << '\n';
    }
    const size_t size = document.size();
    out << "Size:           " << with_thousands(size) << " of "
        << with_thousands(most_document_characters) << " bytes ("
        << percent(size, most_document_characters) << ")\n";
    out << "Lines:          " << with_thousands(index->line_count) << " of "
        << with_thousands(most_document_lines) << " ("
        << percent(index->line_count, most_document_lines) << ")\n";
    out << "Links:          " << with_thousands(shape.markers.size()) << '\n';
    out << "Menu picks:     " << static_cast<int>(index->pick_count) << " of " << pick_table_entries
        << "\n";
    for (int pick = 1; pick <= index->pick_count; ++pick) {
        const size_t marker = index->pick_table[pick] - 1u;
        const LinkNumber number = link_number_at(document, marker);
        out << "  Alt-" << pick << "  ";
        if (!more_volumes.empty()) {
            const LinkNumber six = link_number_in_volumes(document, marker);
            const LinkTarget target = link_target_of(six.value, true);
            if (target.volume > 1) {
                out << "volume " << target.volume << ", line " << with_thousands(target.line)
                    << '\n';
                continue;
            }
        }
        if (number.digit_count == 0 || number.value == 0 || number.value > index->line_count) {
            out << "no usable line number (the reader says \"Invalid line number\")\n";
            continue;
        }
        const std::string line = "line " + with_thousands(number.value);
        out << line << std::string(line.size() < 12 ? 12 - line.size() : 1, ' ')
            << visible_text(document, index->line_table[number.value] - 1u, 50, page) << '\n';
    }
    if (!more_volumes.empty()) {
        out << "Volumes:        " << more_volumes.size() + 1 << " of " << most_volumes << "\n";
        out << "  Vol 1  " << volume_line(document, page) << '\n';
        for (size_t k = 0; k < more_volumes.size(); ++k) {
            out << "  Vol " << k + 2 << (k + 2 < 10 ? "  " : " ")
                << volume_line(more_volumes[k], page) << '\n';
        }
    }
    out << "Code page:      " << page.number << " (" << code_page_name(page.number) << ")\n";
    const ColourDefaults& colours = settings.colours;
    out << "Colours:        bar " << two_hex_digits(colours.bar) << ", normal "
        << two_hex_digits(colours.normal) << ", highlight " << two_hex_digits(colours.highlight);
    if (const auto scheme = scheme_with_colours(colours)) {
        out << " (scheme " << *scheme << ")";
    }
    out << '\n';
    if (has_settings) {
        const Bytes& address = *settings.address;
        out << "Address line:   "
            << glyphs_of(address.data(), address.data() + address.size(), page) << '\n';
        out << "Print defaults: Epson codes " << (settings.epson_codes ? "on" : "off")
            << ", style characters to file " << (settings.style_characters ? "on" : "off") << '\n';
    } else {
        out << "Settings:       none found (no settings record)\n";
    }
    out << "Machine:        " << machine.target << " (" << machine.what << ")\n";
    out << "Verdict:        " << verdict.text << '\n';
    for (const std::string& fault : permission_texts) {
        out << "Permissions:    " << request.input << " " << fault << '\n';
    }
    return 0;
}

} // namespace tessel
