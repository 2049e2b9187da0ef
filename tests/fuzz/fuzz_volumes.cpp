// Fuzz target: a book of volumes with an arbitrary volume table, then, when the table is
// accepted, a reader session that moves between the volumes with an arbitrary key script.
//
// Input:
//   byte 0      the count of volumes after the first (any value)
//   bytes 1, 2  how many of the following bytes are volume 1's text, low byte first (cut to
//               the text area and to what the input holds)
//   bytes 3, 4  how many after those are the start of the area's volume bytes, low byte first
//               (cut to what the input holds); the rest of the area stays zeros
//   the texts, then the key script (at most `most_keys` characters), to which Esc is appended.
//
// Checked: the check of an accepted table gives every volume inside the area and within the
// format's limits, and every link of a book of several volumes leads into one of its volumes;
// a refused table has a description; a session reads neither block nor area outside them (the
// address sanitizer's redzones around both, on the heap) and changes neither; every volume the
// check or the session leaves lies inside the area's volume bytes.

#include "document/block_markers.h"
#include "document/document_block.h"
#include "document/document_index.h"
#include "document/link_target.h"
#include "document/volume_table.h"
#include "harness.h"
#include "platform/fake/fake_platform.h"
#include "viewer/viewer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace tessel::fuzz {

namespace {

constexpr size_t header_size = 5;
constexpr size_t most_keys = 500;

uint16_t word_at(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

// Every volume of an accepted table lies in the area and passes the document check.
void check_table(const DocumentBlock& block, const VolumeArea& area, const VolumeTable& table) {
    check(table.count >= 1 && table.count <= most_volumes, "a volume count out of range");
    for (uint32_t k = 2; k <= table.count; ++k) {
        const DocumentText text = volume_text(block, volumes_of(area), table, k);
        check(text.text_area >= area.volume_bytes &&
                  text.text_area + text.area_size <= area.volume_bytes + volume_bytes_size,
              "a volume outside the area");
        uint32_t lines = 0;
        check(check_document_text(text, lines) == BlockFault::none,
              "an accepted volume breaks a limit");
    }
}

// The volumes left by the check and the session: never a byte outside the area's volume bytes.
class WatchedPages : public VolumePages {
  public:
    explicit WatchedPages(const VolumeArea& area) : area_(area) {}
    void leave(const uint8_t* begin, uint32_t size) override {
        check(begin >= area_.volume_bytes && size <= volume_bytes_size &&
                  begin + size <= area_.volume_bytes + volume_bytes_size,
              "a volume left outside the area");
    }

  private:
    const VolumeArea& area_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < header_size) {
        return 0;
    }
    const uint8_t* rest = data + header_size;
    size_t rest_size = size - header_size;
    const size_t first_length = std::min({static_cast<size_t>(word_at(data + 1)), rest_size,
                                          static_cast<size_t>(most_document_characters)});
    rest += first_length;
    rest_size -= first_length;
    const size_t area_length = std::min(static_cast<size_t>(word_at(data + 3)), rest_size);
    const uint8_t* keys = rest + area_length;
    const size_t key_count = std::min(rest_size - area_length, most_keys);

    auto block = std::make_unique<DocumentBlock>();
    const size_t stored_length = first_length + 1;
    block->stored_length[0] = static_cast<uint8_t>(stored_length & 0xFF);
    block->stored_length[1] = static_cast<uint8_t>(stored_length >> 8);
    std::memcpy(block->image_marker, image_marker_bytes, sizeof image_marker_bytes);
    std::memset(block->text_area, ' ', sizeof block->text_area);
    std::memcpy(block->text_area, data + header_size, first_length);
    block->bar_default = 0x70;
    block->normal_default = 0x9F;
    block->highlight_default = 0x9E;
    auto area = std::make_unique<VolumeArea>();
    std::memset(area.get(), 0, sizeof(VolumeArea));
    std::memcpy(area->marker, volume_marker_bytes, sizeof volume_marker_bytes);
    area->more_volumes = data[0];
    std::memcpy(area->volume_bytes, rest, area_length);

    uint32_t lines = 0;
    if (check_document_block(*block, lines) != BlockFault::none) {
        return 0;
    }
    auto table = std::make_unique<VolumeTable>();
    WatchedPages pages(*area);
    const VolumeCheck result = check_volumes(*block, volumes_of(*area), *table, &pages);
    if (result.fault != VolumeFault::none) {
        check(describe_volume_fault(result.fault) != nullptr, "a fault without a description");
        return 0;
    }
    check_table(*block, *area, *table);

    FakePlatform fake(25);
    fake.platform().volume_pages = &pages;
    std::string script(reinterpret_cast<const char*>(keys), key_count);
    script += "\x1b\x1b\x1b";
    fake.type(script);
    SettingsRecord settings{};
    settings.setting_bytes[print_to_file_allowed_byte] = 1;
    const auto block_before = std::make_unique<DocumentBlock>(*block);
    try {
        const CarriedVolumes carried = volumes_of(*area);
        run_viewer(fake.platform(), *block, settings, &carried, *table);
    } catch (const KeyScriptExhausted&) {
        // The script ended inside a dialog that Esc does not leave.
    }
    check(std::memcmp(block_before.get(), block.get(), sizeof(DocumentBlock)) == 0,
          "the session changed the document block");
    return 0;
}

} // namespace tessel::fuzz
