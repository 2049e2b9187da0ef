// The reader in a web page: the module's entry points, called by the page's host script.

#include "common/code_pages.h"
#include "document/document_index.h"
#include "document/volume_table.h"
#include "platform/pc_key_table.h"
#include "platform/web/link_label.h"
#include "platform/web/web_platform.h"
#include "viewer/reader_keys.h"
#include "viewer/viewer.h"

#include <cstdint>

namespace {

// Where asyncify keeps the call stack of a wait while the page runs: the first two words
// are the start and the end of the free space that follows them.
struct AsyncStack {
    uint32_t start;
    uint32_t end;
    uint8_t space[64 * 1024];
};
AsyncStack async_stack;

} // namespace

// The asyncify stack, its two words set for an empty stack.
extern "C" __attribute__((export_name("tessel_async_stack"))) void* tessel_async_stack() {
    async_stack.start = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(async_stack.space));
    async_stack.end = static_cast<uint32_t>(
        reinterpret_cast<uintptr_t>(async_stack.space + sizeof async_stack.space));
    return &async_stack;
}

// Shows the book until Esc; returns the exit code (1 when the carried block cannot be shown).
extern "C" __attribute__((export_name("tessel_run"))) int tessel_run() {
    using namespace tessel;
    const DocumentBlock& block = carried_document_block();
    uint32_t lines = 0;
    web::WebPlatform page;
    const BlockFault fault = check_document_block(block, lines);
    if (fault != BlockFault::none) {
        ShortString message("tessel-reader: this book cannot be shown: ");
        message.append(describe_block_fault(fault));
        page.platform().console.write_text(message);
        return 1;
    }
    const CarriedVolumes area = carried_volumes();
    VolumeTable volumes;
    const VolumeCheck check = check_volumes(block, area, volumes);
    if (check.fault != VolumeFault::none) {
        ShortString message("tessel-reader: this book cannot be shown: volume ");
        message.append(decimal_text(check.volume));
        message.append(": ");
        message.append(describe_volume_fault(check.fault));
        page.platform().console.write_text(message);
        return 1;
    }
    return run_viewer(page.platform(), block, carried_settings_record(), &area, volumes);
}

// The code page of the book the page carries.
static const tessel::CodePage& book_code_page() {
    return tessel::code_page_or_437(tessel::code_page_number_of(tessel::carried_settings_record()));
}

// The glyph of a byte in the book's code page as a Unicode code point: the host's screen and
// file names show bytes by this table, the terminal's own.
extern "C" __attribute__((export_name("tessel_glyph"))) uint32_t tessel_glyph(uint32_t byte) {
    return static_cast<uint32_t>(tessel::glyph_of(static_cast<uint8_t>(byte), book_code_page()));
}

// The byte of the book's code page whose glyph is `code_point`, or -1: the page's argument
// text becomes bytes by the terminal's own table.
extern "C" __attribute__((export_name("tessel_byte_of_glyph"))) int
tessel_byte_of_glyph(uint32_t code_point) {
    return tessel::byte_of_glyph(static_cast<char32_t>(code_point), book_code_page());
}

// A key's PC code as the page reads it: -1 for none, a character as itself, an extended key as
// 256 and its scan code.
static int packed_key_code(const tessel::PcKeyCode& code) {
    if (code.length == 0) {
        return -1;
    }
    return code.length == 1 ? code.bytes[0] : 256 + code.bytes[1];
}

// The modifier bits of the key table for the modifiers held.
static int modifiers_of(int shift, int ctrl, int alt) {
    return (shift != 0 ? tessel::pc_key::shift : 0) | (ctrl != 0 ? tessel::pc_key::ctrl : 0) |
           (alt != 0 ? tessel::pc_key::alt : 0);
}

// The PC code of named key `key` (F1 .. F12, the cursor and editing keys, keypad 5, in the
// order of the key table's names) with the modifiers held, packed as above.
extern "C" __attribute__((export_name("tessel_named_key"))) int
tessel_named_key(int key, int shift, int ctrl, int alt) {
    return packed_key_code(tessel::named_key_code(key, modifiers_of(shift, ctrl, alt)));
}

// The PC code of the character `code_point` typed with the modifiers held, packed as above:
// Tab, Enter, Esc and Backspace by their control characters, other characters as their byte
// in the book's code page.
extern "C" __attribute__((export_name("tessel_text_key"))) int
tessel_text_key(uint32_t code_point, int shift, int ctrl, int alt) {
    return packed_key_code(tessel::text_key_code(static_cast<int>(code_point),
                                                 modifiers_of(shift, ctrl, alt), book_code_page()));
}

// True when the reader acts on the extended key with `scan_code`: the page takes that key from
// the browser.
extern "C" __attribute__((export_name("tessel_reader_key"))) int
tessel_reader_key(uint32_t scan_code) {
    return scan_code < 256 && tessel::reader_acts_on_extended_key(static_cast<uint8_t>(scan_code));
}

// True when the cell at `column` of document line `line` shows a link label: the page's
// pointer follows a clicked digit only there.
extern "C" __attribute__((export_name("tessel_link_label_at"))) int
tessel_link_label_at(uint32_t line, uint32_t column) {
    return tessel::web::is_link_label_at(tessel::carried_document_block(), line, column) ? 1 : 0;
}
