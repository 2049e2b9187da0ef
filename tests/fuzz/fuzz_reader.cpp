// Fuzz target: a whole reader session on the fake platform for an arbitrary document block and
// an arbitrary key script.
//
// Input: a header of settings bytes, then the text area's bytes, then the key script.
//   byte 0      screen rows: below 200, 24 + (byte % 37), so 24..60; from 200 on the byte
//               itself, 200..255, the tallest screens the reader takes
//   byte 1      bit 0 monochrome; bits 1..3 the command-line argument (see `set_arguments`);
//               bit 4 "OUTFILE" exists; bit 5 a small disk; bit 6 a printer that stops taking
//               bytes early; bit 7 the file "OUTFILE" cannot be created
//   byte 2      the argument's value
//   byte 3      the printer status byte
//   byte 4      setting bytes: bit 0 printer allowed, bit 1 file allowed, bit 2 output error,
//               bit 3 Epson codes, bit 4 style characters to file, bit 5 screen only;
//               bit 6: the text is repeated over the whole text area instead of blanks (a few
//               bytes then make a document of thousands of lines); bit 7: the book is in
//               code page 866 (Find and the line editor then take its letters), else 437
//   bytes 5, 6  the stored length, low byte first (any value)
//   bytes 7, 8  how many of the following bytes are text, low byte first (cut to the text
//               area and to what the input holds); the rest of the area is blanks
//   bytes 9..11 the colour defaults: bar, normal, highlight
//   byte 12     the pace of the keys: 0, all typed ahead before the start; else one key (an
//               extended key's two characters together) every 20 * byte virtual milliseconds,
//               so that a notice's wait or the help screen's flush meets only some of them
//   the text, then the key script (characters as read_character gives them, at most
//   `most_keys` of them), to which Esc is appended.
//
// Blocks that the block check refuses are not shown, but their index is still built: it must
// never read outside the text area nor write past the line table. The block and the index
// live on the heap, so that a read past the block hits a redzone; reads and writes past a
// table inside the record are caught by the bounds check of the undefined-behaviour sanitizer.
//
// Checked besides: the index of an accepted block against the format's own steps; whenever
// the key loop waits for a key, the title row and the text window against the lines that the
// position indicator names (characters), a hidden cursor and a command bar in one attribute;
// after Esc, exit code 0, the whole screen blank, the cursor shown at the top left and bright
// background off; no cell below the last screen row written; the block never changed.

#include "document/document_block.h"
#include "document/document_index.h"
#include "harness.h"
#include "platform/fake/fake_platform.h"
#include "reader_checks.h"
#include "screen_oracle.h"
#include "scripted_keyboard.h"
#include "viewer/viewer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace tessel::fuzz {

namespace {

constexpr size_t header_size = 13;
constexpr size_t most_keys = 2000;

std::string decimal(int value) {
    return std::to_string(value);
}

std::string hexadecimal(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%X", value);
    return text;
}

// The command line the input asks for.
void set_arguments(FakePlatform& fake, int mode, uint8_t value) {
    switch (mode) {
    case 0:
        break; // no argument
    case 1:
        fake.arguments = {decimal(value % 19)};
        break;
    case 2:
        fake.arguments = {decimal(value)};
        break;
    case 3:
        fake.arguments = {"$" + hexadecimal(value)};
        break;
    case 4:
        fake.arguments = {"-" + decimal(value % 20)};
        break;
    case 5:
        // A sign, or a number too big for any counter.
        fake.arguments = {value % 2 == 0 ? "+" + decimal(value % 20)
                                         : decimal(value) + decimal(value) + "999999999999"};
        break;
    case 6:
        fake.arguments = {std::string(1, static_cast<char>(value))};
        break;
    default:
        fake.arguments = {decimal(value % 19), "extra"}; // two arguments: both ignored
        break;
    }
}

SettingsRecord settings_of(uint8_t bits) {
    SettingsRecord record{};
    const uint8_t marker[8] = {0x07, 'S', 'E', 'T', 'T', 'I', 'N', 'G'};
    std::memcpy(record.marker, marker, sizeof marker);
    record.setting_bytes[print_to_printer_allowed_byte] = bits & 1;
    record.setting_bytes[print_to_file_allowed_byte] = (bits >> 1) & 1;
    record.setting_bytes[output_error_flag_byte] = (bits >> 2) & 1;
    record.setting_bytes[send_epson_codes_byte] = (bits >> 3) & 1;
    record.setting_bytes[send_style_characters_to_file_byte] = (bits >> 4) & 1;
    record.setting_bytes[screen_only_byte] = (bits >> 5) & 1;
    const uint16_t page = (bits >> 7) != 0 ? 866 : 437;
    record.code_page[0] = static_cast<uint8_t>(page & 0xFF);
    record.code_page[1] = static_cast<uint8_t>(page >> 8);
    const char address[] = "Tessel Books, 25 Row Street, Cellton";
    record.address_line_length = sizeof address - 1;
    std::memset(record.address_line, ' ', sizeof record.address_line);
    std::memcpy(record.address_line, address, sizeof address - 1);
    return record;
}

#ifdef TESSEL_FUZZ_TRACE
// What a session did, for a look at one input: build with -DTESSEL_FUZZ_TRACE.
void trace(FakePlatform& fake, int rows) {
    for (int row = 1; row <= rows; ++row) {
        std::fprintf(stderr, "%2d|%s|\n", row, fake.row_text(row).c_str());
    }
    std::fprintf(stderr, "keys read %d, bells %d, printer %zu bytes, delays %zu\n", fake.reads,
                 fake.bells, fake.printer_output.bytes.size(), fake.bottom_rows_at_delay.size());
    for (const auto& [name, output] : fake.outputs) {
        std::fprintf(stderr, "file %s: %zu bytes\n", name.c_str(), output.bytes.size());
    }
    for (const std::string& row : fake.bottom_rows_at_delay) {
        std::fprintf(stderr, "notice |%s|\n", row.c_str());
    }
}
#endif

uint16_t word_at(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

} // namespace

} // namespace tessel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tessel;
    using namespace tessel::fuzz;
    if (size < header_size) {
        return 0;
    }
    const int rows = data[0] < 200 ? 24 + data[0] % 37 : data[0];
    const uint8_t flags = data[1];
    const uint16_t stored_length = word_at(data + 5);
    size_t text_length = word_at(data + 7);
    const uint8_t* rest = data + header_size;
    size_t rest_size = size - header_size;
    text_length = std::min({text_length, rest_size, static_cast<size_t>(text_area_size)});
    const uint8_t* keys = rest + text_length;
    const size_t key_count = std::min(rest_size - text_length, most_keys);

    auto block = std::make_unique<DocumentBlock>();
    block->stored_length[0] = static_cast<uint8_t>(stored_length & 0xFF);
    block->stored_length[1] = static_cast<uint8_t>(stored_length >> 8);
    const uint8_t marker[6] = {0x05, 'Z', 'Z', 'Z', 'Z', 'Z'};
    std::memcpy(block->image_marker, marker, sizeof marker);
    std::memset(block->text_area, ' ', sizeof block->text_area);
    const bool tiled = (data[4] & 0x40) != 0 && text_length > 0;
    for (size_t at = 0; at < (tiled ? sizeof block->text_area : text_length); at += text_length) {
        std::memcpy(block->text_area + at, rest,
                    std::min(text_length, sizeof block->text_area - at));
    }
    block->bar_default = data[9];
    block->normal_default = data[10];
    block->highlight_default = data[11];
    const SettingsRecord settings = settings_of(data[4]);

    uint32_t lines = 0;
    const BlockFault fault = check_document_block(*block, lines);
    auto index = std::make_unique<DocumentIndex>();
    index->print_to_printer_allowed = settings.setting_bytes[print_to_printer_allowed_byte] != 0;
    index->print_to_file_allowed = settings.setting_bytes[print_to_file_allowed_byte] != 0;
    build_index(*block, *index);
    if (fault != BlockFault::none) {
        check(describe_block_fault(fault) != nullptr, "a fault without a description");
        return 0; // the reader refuses the block before anything is drawn
    }
    check(lines == index->line_count, "the block check and the index count lines differently");
    check_index(*block, *index, settings.setting_bytes[print_to_printer_allowed_byte] != 0,
                settings.setting_bytes[print_to_file_allowed_byte] != 0);

    FakePlatform fake(rows);
    fake.colour_screen = (flags & 1) == 0;
    set_arguments(fake, (flags >> 1) & 7, data[2]);
    fake.printer_status = data[3];
    if ((flags & 0x10) != 0) {
        fake.files["OUTFILE"] = "an older file";
    }
    fake.files["BOOK.TXT"] = "a file";
    fake.disk_capacity = (flags & 0x20) != 0 ? 300 : 1 << 20;
    fake.printer_output.capacity = (flags & 0x40) != 0 ? 200 : 1 << 20;
    if ((flags & 0x80) != 0) {
        fake.uncreatable.insert("OUTFILE");
    }
    std::string script(reinterpret_cast<const char*>(keys), key_count);
    script += "\x1b\x1b\x1b";
    ScreenOracle oracle(fake, *block, *index, rows);
    ScriptedKeyboard keyboard(fake, oracle, std::move(script), data[12] * 20u);
    Platform& fake_platform = fake.platform();
    Platform platform{keyboard,
                      fake_platform.console,
                      fake_platform.video,
                      fake_platform.printer,
                      fake_platform.files,
                      fake_platform.clock,
                      fake_platform.command_line};

    const auto original = std::make_unique<DocumentBlock>(*block);
    try {
        const int exit_code = run_viewer(platform, *block, settings);
        if (fake.reads > 0) {
            check_exit(fake, rows, exit_code);
        } else {
            check(exit_code == 0, "the exit code after an invalid argument is not 0");
        }
    } catch (const KeyScriptExhausted&) {
        // The script ended inside a dialog that Esc does not leave: the session stops here.
    }
    check_outside_screen(fake, rows);
    check(std::memcmp(original.get(), block.get(), sizeof(DocumentBlock)) == 0,
          "the session changed the document block");
#ifdef TESSEL_FUZZ_TRACE
    trace(fake, rows);
#endif
    return 0;
}
