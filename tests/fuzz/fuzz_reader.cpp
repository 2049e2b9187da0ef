// Fuzz target: a whole reader session on the fake platform for an arbitrary document block and
// an arbitrary key script.
//
// Input: a header of settings bytes, then the text area's bytes, then the key script.
//   byte 0      screen rows, 24 + (byte % 37): 24..60
//   byte 1      bit 0 monochrome; bits 1..3 the command-line argument (see `argument_of`);
//               bit 4 "OUTFILE" exists; bit 5 a small disk; bit 6 a printer that stops taking
//               bytes early; bit 7 the file "OUTFILE" cannot be created
//   byte 2      the argument's value
//   byte 3      the printer status byte
//   byte 4      setting bytes: bit 0 printer allowed, bit 1 file allowed, bit 2 output error,
//               bit 3 Epson codes, bit 4 style characters to file, bit 5 screen only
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

#include "document/document_block.h"
#include "document/document_index.h"
#include "platform/fake/fake_platform.h"
#include "viewer/viewer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessel {

namespace {

constexpr size_t header_size = 13;
constexpr size_t most_keys = 2000;
constexpr uint8_t carriage_return_code = 13;
constexpr uint8_t link_marker_code = 15;
constexpr uint16_t end_mark = 65520;

void fail(const char* what) {
    std::fprintf(stderr, "fuzz_reader: %s\n", what);
    std::abort();
}

void check(bool condition, const char* what) {
    if (!condition) {
        fail(what);
    }
}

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
        fake.arguments = {"+" + decimal(value % 20)};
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
    const char address[] = "Tessel Books, 25 Row Street, Cellton";
    record.address_line_length = sizeof address - 1;
    std::memset(record.address_line, ' ', sizeof record.address_line);
    std::memcpy(record.address_line, address, sizeof address - 1);
    return record;
}

// The index as the format defines it, worked out step by step for a block that the block
// check accepted, and compared with what the index build made.
void check_index(const DocumentBlock& block, const DocumentIndex& index, bool printer_setting,
                 bool file_setting) {
    const uint8_t* text = block.text_area;
    const uint32_t text_end = stored_length_of(block) - 1u;
    uint32_t text_start = 1;
    bool printer = printer_setting;
    bool file = file_setting;
    const uint8_t first = text[0];
    if (first == '#' || first == 'f' || first == 'p') {
        while (text_start < text_end && text[text_start - 1] != carriage_return_code) {
            ++text_start;
        }
        ++text_start;
        printer = first == 'p';
        file = first == 'f';
    }
    check(index.text_start == text_start, "index: text start");
    check(index.text_end == text_end, "index: text end");
    check(index.print_to_printer_allowed == printer, "index: print to printer allowed");
    check(index.print_to_file_allowed == file, "index: print to file allowed");

    uint32_t n = 1;
    uint32_t picks = 0;
    check(index.line_table[1] == text_start, "index: line table entry 1");
    for (uint32_t j = text_start; j <= text_end; ++j) {
        const uint8_t c = text[j - 1];
        if (c == carriage_return_code) {
            ++n;
            check(index.line_table[n] == j + 1, "index: line table entry after a CR");
        } else if (n < 100 && c == link_marker_code && picks < pick_table_entries) {
            ++picks;
            check(index.pick_table[picks] == j, "index: pick table entry");
        }
    }
    if (text_start <= text_end && text[text_end - 1] != carriage_return_code) {
        ++n; // the last line has no CR of its own and is counted
        check(index.line_table[n] == text_end + 1, "index: entry past an unterminated line");
    }
    check(index.pick_count == picks, "index: pick count");
    check(index.line_count == n - 1, "index: line count");
    check(index.line_table[n + 1] == end_mark, "index: end mark after the entry past the end");
}

// The state a session must leave behind once Esc has ended it.
void check_exit(FakePlatform& fake, int rows, int exit_code) {
    check(exit_code == 0, "the exit code after Esc is not 0");
    check(!fake.bright_background, "bright background left on at the exit");
    check(fake.cursor_visible, "the cursor is hidden at the exit");
    Console& console = fake.platform().console;
    check(console.cursor_column() == 1 && console.cursor_row() == 1,
          "the cursor is not at the top left at the exit");
    const ScreenBuffer& buffer = fake.platform().video.screen_buffer();
    for (int i = 0; i < rows * screen_columns; ++i) {
        check(buffer.cells[i] == Cell{' ', 0x07}, "a cell not blanked at the exit");
    }
}

// Cells below the last screen row are never written.
void check_outside_screen(FakePlatform& fake, int rows) {
    const ScreenBuffer& buffer = fake.platform().video.screen_buffer();
    for (int i = rows * screen_columns; i < most_screen_rows * screen_columns; ++i) {
        check(buffer.cells[i] == Cell{}, "a cell below the screen's last row was written");
    }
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

// The keyboard of a session: the key script, all typed ahead, or one key (an extended key's
// two characters together) every `pace` virtual milliseconds of the fake's clock. Waiting for
// a key lets the clock run on to it. (The fake's own timed keys cost a scan of every key not
// yet due on each read: too slow for a script of thousands of keys.)
class ScriptedKeyboard : public Keyboard {
  public:
    ScriptedKeyboard(FakePlatform& fake, std::string script, uint32_t pace)
        : fake_(fake), script_(std::move(script)) {
        uint32_t time = 0;
        for (size_t i = 0; i < script_.size(); ++i) {
            due_.push_back(time);
            if (script_[i] == '\0' && i + 1 < script_.size()) {
                due_.push_back(time);
                ++i;
            }
            time += pace;
        }
    }

    bool key_available() override { return next_ < script_.size() && due_[next_] <= fake_.now; }
    uint8_t read_character() override {
        if (next_ >= script_.size()) {
            throw KeyScriptExhausted();
        }
        if (due_[next_] > fake_.now) {
            fake_.now = due_[next_];
        }
        ++fake_.reads;
        return static_cast<uint8_t>(script_[next_++]);
    }

  private:
    FakePlatform& fake_;
    std::string script_;
    std::vector<uint32_t> due_; // when each character arrives
    size_t next_ = 0;
};

uint16_t word_at(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

} // namespace

} // namespace tessel

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tessel;
    if (size < header_size) {
        return 0;
    }
    const int rows = 24 + data[0] % 37;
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
    std::memcpy(block->text_area, rest, text_length);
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
    ScriptedKeyboard keyboard(fake, std::move(script), data[12] * 20u);
    Platform& fake_platform = fake.platform();
    Platform platform{keyboard,
                      fake_platform.console,
                      fake_platform.video,
                      fake_platform.printer,
                      fake_platform.files,
                      fake_platform.clock,
                      fake_platform.command_line};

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
#ifdef TESSEL_FUZZ_TRACE
    trace(fake, rows);
#endif
    return 0;
}
