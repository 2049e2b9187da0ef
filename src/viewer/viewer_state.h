#pragma once
// The viewer state: the one record that the viewer owns for the whole run and hands by
// reference to every feature it calls. It holds the index of the document, the view, the
// work fields of Find, links and printing, and the values set once at start-up.

#include "common/code_pages.h"
#include "common/colour_scheme_table.h"
#include "common/short_string.h"
#include "document/document_block.h"
#include "document/document_format.h"
#include "document/document_index.h"
#include "document/volume_table.h"
#include "platform/pc_key_codes.h"
#include "platform/platform.h"
#include "screen/screen_layer.h"

#include <cstdint>

namespace tessel {

// Key codes the viewer and its features compare with.
constexpr uint8_t key_enter = enter_character;
constexpr uint8_t key_escape = escape_character;
constexpr uint8_t key_backspace = backspace_character;

// Attributes that do not follow the colour scheme.
constexpr uint8_t notice_attribute = 0xF0;
constexpr uint8_t prompt_attribute = 0x1E;
constexpr uint8_t field_attribute = 0x1F;

// The index (text start, text end, line count, line table, pick table, pick count and the two
// printing permissions) is the base of the record.
struct ViewerState : DocumentIndex {
    explicit ViewerState(Platform& machine) : platform(machine) {}

    Platform& platform;

    // The document, read in place.
    const DocumentBlock* block = nullptr;
    const SettingsRecord* settings = nullptr;

    // The book's volumes: the table checked at start-up, the volume shown and its characters
    // (the block's text area while `text.text_area` is null). The index is the shown
    // volume's; the menu picks are volume 1's, their count kept while another is shown.
    CarriedVolumes volume_area;
    VolumeTable volumes;
    uint8_t volume = 1;
    DocumentText text;
    uint16_t book_text_start = 1;
    uint8_t book_pick_count = 0;
    uint8_t previous_match_volume = 1;

    // The view.
    uint16_t text_position = 1;
    uint16_t bottom_line = 0;
    uint16_t column = 1;
    uint8_t current_character = 0;
    uint8_t saved_attribute = 0x07;

    // Work fields of Find, links and printing.
    uint16_t scan_position = 0;
    uint16_t work_line = 0;
    uint16_t page_length = 66;
    uint16_t page_number = 1;
    uint8_t pattern_length = 0;
    uint16_t match_index = 1;
    uint16_t previous_match_end = 0;
    bool previous_match_found = false;
    bool searching = false;

    // Values set at start-up and then only read.
    ScreenState screen;
    uint8_t screen_rows = 25;
    uint8_t video_class = 3;
    ColourTriple colours;

    // The setting bytes, taken from the settings record at start-up.
    bool output_error_flag = false;
    bool send_epson_codes = true;
    bool send_style_characters_to_file = true;
    bool screen_only = false;
    bool to_file = false;
    // The code page the book is written in: the one of the settings record.
    const CodePage* code_page = &code_page_437();

    // Values of single features that live for the whole run.
    ShortString find_text;
    ShortString search_pattern;
    bool insert_mode = true;
    uint16_t edit_result = 0;
    bool last_key_extended = false;

    // Character at 1-based text position `position`; a blank outside the text area.
    uint8_t character(uint32_t position) const {
        const uint32_t size = text.text_area != nullptr ? text.area_size : text_area_size;
        if (position < 1 || position > size) {
            return ' ';
        }
        return text.text_area != nullptr ? text.text_area[position - 1]
                                         : block->text_area[position - 1];
    }
    uint8_t window_height() const { return static_cast<uint8_t>(screen_rows - 2); }
};

} // namespace tessel
