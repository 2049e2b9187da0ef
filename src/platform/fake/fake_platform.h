#pragma once
// The fake platform of the tests: an in-memory screen, a scripted keyboard, a virtual clock,
// and in-memory files and printer whose failures a test can switch on.

#include "platform/platform.h"

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tessel {

// Raised when the reader asks for a key that the script does not hold.
struct KeyScriptExhausted : std::runtime_error {
    KeyScriptExhausted() : std::runtime_error("the key script has no more keys") {}
};

// An output stream that collects its bytes and can be told to fail.
class FakeOutput : public OutputStream {
  public:
    void write(const uint8_t* bytes, int count) override;
    bool take_error() override;
    void close() override;

    std::string bytes;
    bool open = false;
    // Writes fail once this many bytes are held (the disk is full).
    size_t capacity = static_cast<size_t>(-1);
    // The write of the byte with this index fails once; the bytes after it are written again.
    size_t fail_once_at = static_cast<size_t>(-1);
    // Closing fails, as when the last bytes held back cannot be written out.
    bool close_fails = false;
    bool error = false;
};

class FakePlatform : private Keyboard,
                     private Console,
                     private Video,
                     private Printer,
                     private Files,
                     private Clock,
                     private CommandLine {
  public:
    explicit FakePlatform(int rows = 25);
    Platform& platform() { return platform_; }

    // Keyboard: characters as the reader reads them (extended keys as "\0" + scan code).
    void type(std::string_view characters);
    // Characters that arrive once the virtual clock has reached `time` milliseconds.
    void type_at(uint32_t time, std::string_view characters);
    // Characters that arrive once the printer and the created files hold `bytes` bytes in all.
    void type_after_output(size_t bytes, std::string_view characters);
    size_t keys_left() const { return keys_.size(); }

    // Screen: the characters of a row as bytes, one per column; a cell; an attribute.
    std::string row_text(int row) const;
    Cell cell(int column, int row) const;
    uint8_t attribute_at(int column, int row) const { return cell(column, row).attribute; }
    // Fills the whole buffer with one character and attribute (a screen shown before start).
    void fill_screen(uint8_t character, uint8_t attribute);

    // What the machine answers and how it fails.
    bool colour_screen = true;
    bool ega_vga = true;
    uint8_t video_mode = 3;
    uint8_t printer_status = 0x90;
    std::vector<std::string> arguments;
    // Names that cannot be created.
    std::set<std::string> uncreatable;
    // Names that are there but are no regular file (a device, a folder, a link...).
    std::set<std::string> not_files;
    // Names that become no regular file just before they are created (swapped in while the
    // overwrite question was asked).
    std::set<std::string> swapped_before_creation;
    // Bytes an output file may hold before the disk is full.
    size_t disk_capacity = static_cast<size_t>(-1);
    // Closing a created file fails.
    bool file_close_fails = false;

    // What the reader did.
    uint32_t now = 0; // virtual milliseconds
    int bells = 0;
    bool bright_background = false;
    bool cursor_visible = true;
    uint8_t cursor_start = 6, cursor_end = 7;
    bool text_mode_set = false;
    std::string console_text; // text written at the cursor (bells excluded)
    std::map<std::string, std::string> files;
    std::map<std::string, FakeOutput> outputs; // created files, by name
    FakeOutput printer_output;
    int printer_opens = 0;
    int reads = 0;                                 // characters read from the keyboard
    std::vector<std::string> bottom_rows_at_delay; // the last row as each delay began

  private:
    bool key_available() override;
    uint8_t read_character() override;

    void set_text_mode_3() override { text_mode_set = true; }
    uint8_t text_rows() override { return static_cast<uint8_t>(rows_); }
    void set_window(uint8_t top_row, uint8_t bottom_row) override;
    void insert_line() override;
    void delete_line() override;
    void go_to(uint8_t column, uint8_t row) override;
    uint8_t cursor_column() override { return cursor_column_; }
    uint8_t cursor_row() override { return cursor_row_; }
    void write_text(const ShortString& text) override;
    uint8_t text_attribute() override { return text_attribute_; }
    void set_text_attribute(uint8_t attribute) override { text_attribute_ = attribute; }

    ScreenBuffer& screen_buffer() override { return buffer_; }
    uint8_t current_video_mode() override { return video_mode; }
    bool is_colour_screen() override { return colour_screen; }
    bool ega_vga_present() override { return ega_vga; }
    void set_cursor_shape(uint8_t start_line, uint8_t end_line) override;
    void set_bright_background(bool on) override { bright_background = on; }

    uint8_t status() override { return printer_status; }
    OutputStream& open() override;

    NameKind kind_of(const ShortString& name) override;
    OutputStream* create(const ShortString& name, bool replace) override;

    void delay(uint16_t milliseconds) override;

    int argument_count() override { return static_cast<int>(arguments.size()); }
    ShortString argument(int number) override;

    void release_due_keys();
    size_t output_bytes() const;

    struct TimedKeys {
        uint32_t time;
        std::string characters;
    };

    int rows_;
    Platform platform_;
    ScreenBuffer buffer_{};
    std::deque<uint8_t> keys_;
    std::vector<TimedKeys> later_keys_;
    struct KeysAfterOutput {
        size_t bytes;
        std::string characters;
    };
    std::vector<KeysAfterOutput> keys_after_output_;
    uint8_t window_top_ = 1, window_bottom_;
    uint8_t cursor_column_ = 1, cursor_row_ = 1;
    uint8_t text_attribute_ = 0x07;
};

} // namespace tessel
