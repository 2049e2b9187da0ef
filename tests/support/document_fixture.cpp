/*
 * Builds document blocks in memory for the viewer tests and runs the viewer on them over the fake
 * platform. make_block works out a stored length from the text and passes both to
 * make_block_with_length, which fills the whole block. run_session and IndexedViewer share the one
 * settings record from delivered_settings. The first plays a key script through the full viewer,
 * the second only builds the index, so that a test can call single procedures on its state.
 */
#include "support/document_fixture.h"

#include "document/document_index.h"
#include "viewer/viewer.h"

#include <cstring>
#include <stdexcept>

namespace tessel {

std::unique_ptr<DocumentBlock> make_block_with_length(std::string_view text, uint16_t length) {
    if (text.size() > static_cast<size_t>(text_area_size)) {
        throw std::invalid_argument("text longer than the text area");
    }
    auto block = std::make_unique<DocumentBlock>();
    // Low byte first: a length of 300 (0x012C) is stored as 0x2C, 0x01.
    block->stored_length[0] = static_cast<uint8_t>(length & 0xFF);
    block->stored_length[1] = static_cast<uint8_t>(length >> 8);
    const uint8_t marker[6] = {0x05, 'Z', 'Z', 'Z', 'Z', 'Z'};
    std::memcpy(block->image_marker, marker, sizeof marker);
    // Blanks go in before the text, so what lies past the text's end reads as spaces.
    std::memset(block->text_area, ' ', sizeof block->text_area);
    std::memcpy(block->text_area, text.data(), text.size());
    block->bar_default = 0x70;
    block->normal_default = 0x9F;
    block->highlight_default = 0x9E;
    return block;
}

std::unique_ptr<DocumentBlock> make_block(std::string_view text) {
    // The stored length counts one more than the text: 10 characters give 11.
    return make_block_with_length(text, static_cast<uint16_t>(text.size() + 1));
}

const SettingsRecord& delivered_settings() {
    static const SettingsRecord record = [] {
        SettingsRecord r{};
        const uint8_t marker[8] = {0x07, 'S', 'E', 'T', 'T', 'I', 'N', 'G'};
        std::memcpy(r.marker, marker, sizeof marker);
        const uint8_t values[setting_byte_count] = {0, 0, 0, 1, 1, 0, 0, 0};
        std::memcpy(r.setting_bytes, values, sizeof values);
        const char address[] = "Tessel Books, 25 Row Street, Cellton";
        r.address_line_length = sizeof address - 1;
        std::memset(r.address_line, ' ', sizeof r.address_line);
        std::memcpy(r.address_line, address, sizeof address - 1);
        return r;
    }();
    return record;
}

std::string numbered_lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += "Line " + std::to_string(i) + "\r";
    }
    return text;
}

int run_session(FakePlatform& fake, const DocumentBlock& block) {
    try {
        // A script that runs out leaves the viewer by exception; the fake keeps its screen and
        // bell count for the checks that follow.
        return run_viewer(fake.platform(), block, delivered_settings());
    } catch (const KeyScriptExhausted&) {
        return -1;
    }
}

IndexedViewer::IndexedViewer(FakePlatform& fake, const DocumentBlock& block)
    : state(fake.platform()) {
    // Only the address is kept, so the block must outlive this object; a temporary from make_block
    // would not.
    state.block = &block;
    state.settings = &delivered_settings();
    state.screen_rows = static_cast<uint8_t>(fake.platform().console.text_rows());
    state.colours = ColourTriple{block.normal_default, block.highlight_default, block.bar_default};
    build_index(block, state);
    state.text_position = state.text_start;
}

std::string trimmed_row(const FakePlatform& fake, int row) {
    std::string text = fake.row_text(row);
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

} // namespace tessel
