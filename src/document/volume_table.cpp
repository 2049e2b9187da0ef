// The check of a book's volumes and the way to each of them.

#include "document/volume_table.h"

#include "document/link_target.h"

namespace tessel {

namespace {

// True when every link of `text` leads into one of `count` volumes.
bool links_stay_in_book(const DocumentText& text, uint32_t count) {
    const uint32_t end = text.stored_length - 1u;
    for (uint32_t p = 1; p <= end; ++p) {
        if (text.text_area[p - 1] != link_marker) {
            continue;
        }
        uint32_t number = 0;
        int digits = 0;
        for (uint32_t q = p + 1; q <= end && is_digit(text.text_area[q - 1]); ++q) {
            if (digits < most_volume_link_digits) {
                number = number * 10 + (text.text_area[q - 1] - '0');
                ++digits;
            }
        }
        const LinkTarget target = link_target_of(number, true);
        if (target.volume > count) {
            return false;
        }
    }
    return true;
}

} // namespace

VolumeCheck check_volumes(const DocumentBlock& block, const CarriedVolumes& area,
                          VolumeTable& table, VolumePages* pages) {
    VolumeCheck check;
    table.count = 1;
    if (area.more_volumes > most_volumes - 1) {
        check.fault = VolumeFault::too_many_volumes;
        check.count = area.more_volumes + 1u;
        return check;
    }
    const uint32_t count = area.more_volumes + 1u;
    if (count > 1 && !links_stay_in_book(text_of_block(block), count)) {
        check.fault = VolumeFault::link_to_missing_volume;
        check.volume = 1;
        return check;
    }
    // Each volume is read once, whole, and then left.
    uint32_t place = 0;
    for (uint32_t k = 2; k <= count; ++k) {
        check.volume = k;
        if (place + 2 > static_cast<uint32_t>(volume_bytes_size)) {
            check.fault = VolumeFault::past_area_end;
            return check;
        }
        const uint16_t stored_length =
            static_cast<uint16_t>(area.volume_bytes[place] | (area.volume_bytes[place + 1] << 8));
        const uint32_t characters = stored_length > 0 ? stored_length - 1u : 0u;
        if (place + 2 + characters > static_cast<uint32_t>(volume_bytes_size)) {
            check.fault = VolumeFault::past_area_end;
            return check;
        }
        table.start[k] = place;
        const DocumentText text{area.volume_bytes + place + 2, stored_length,
                                static_cast<uint16_t>(characters)};
        check.block_fault = check_document_text(text, check.lines);
        if (check.block_fault != BlockFault::none) {
            check.fault = VolumeFault::document_fault;
            return check;
        }
        if (!links_stay_in_book(text, count)) {
            check.fault = VolumeFault::link_to_missing_volume;
            return check;
        }
        if (pages != nullptr) {
            pages->leave(area.volume_bytes, place + 2 + characters);
        }
        place += 2 + characters;
    }
    table.count = static_cast<uint8_t>(count);
    table.end = place;
    check.volume = 0;
    return check;
}

const char* describe_volume_fault(VolumeFault fault) {
    switch (fault) {
    case VolumeFault::none:
        return "the volume table is valid";
    case VolumeFault::too_many_volumes:
        return "the volume table names more than 64 volumes";
    case VolumeFault::past_area_end:
        return "the volume runs past the end of the volume area";
    case VolumeFault::document_fault:
        return "the volume breaks a limit of the document format";
    case VolumeFault::link_to_missing_volume:
        return "a link of the volume leads into a volume the book does not have";
    }
    return "the volume table is invalid";
}

DocumentText volume_text(const DocumentBlock& block, const CarriedVolumes& area,
                         const VolumeTable& table, uint32_t volume) {
    if (volume <= 1 || volume > table.count) {
        return text_of_block(block);
    }
    const uint32_t place = table.start[volume];
    const uint16_t stored_length =
        static_cast<uint16_t>(area.volume_bytes[place] | (area.volume_bytes[place + 1] << 8));
    return DocumentText{area.volume_bytes + place + 2, stored_length,
                        static_cast<uint16_t>(stored_length - 1)};
}

} // namespace tessel
