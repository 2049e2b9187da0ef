// `tessel html SOURCE -o PAGE` (also `--book BOOK` and `--raw DOCUMENT`): the book as one web
// page, its reader's module carrying the same document block and settings record as a book.

#include "book/book_output.h"
#include "book/book_settings.h"
#include "book/document_limits.h"
#include "book/web_page.h"
#include "book/web_template.h"
#include "commands/book_input.h"
#include "commands/commands.h"
#include "document/block_markers.h"
#include "document/volume_area.h"
#include "source/book_compiler.h"

#include <algorithm>
#include <ostream>

namespace tessel {

namespace {

// The module template with its parts located, each lying whole in one data segment.
std::optional<ReaderImage> load_module(const std::string& path, std::ostream& err) {
    auto module = load_reader(path, true, err);
    if (!module) {
        return std::nullopt;
    }
    std::string reason;
    const auto segments = data_segments_of_module(module->bytes);
    if (!segments) {
        err << "tessel: " << path << ": is not a WebAssembly module that can be read\n";
        return std::nullopt;
    }
    if (!lies_in_one_segment(*segments, module->block_offset, sizeof(DocumentBlock),
                             "document block", reason) ||
        !lies_in_one_segment(*segments, *module->settings_offset, sizeof(SettingsRecord),
                             "settings record", reason) ||
        (module->volumes_offset &&
         !lies_in_one_segment(*segments, *module->volumes_offset, sizeof(VolumeArea), "volume area",
                              reason))) {
        err << "tessel: " << path << ": " << reason << '\n';
        return std::nullopt;
    }
    return module;
}

// Volumes 2..N into the module. Its data leaves the volume area's zeros out, so they go into
// one more data segment that writes the count and the volumes over the area in memory after
// the module's own data; a book of one volume leaves the module as it is.
bool carry_volumes(ReaderImage& module, const std::vector<Bytes>& more_volumes, std::ostream& err) {
    if (module.volumes_offset || more_volumes.empty()) {
        return set_book_volumes(module, more_volumes, "the web page's module", err);
    }
    const auto markers = find_all(module.bytes, volume_marker_bytes, sizeof volume_marker_bytes);
    const auto address =
        markers.size() == 1 ? memory_address_of(module.bytes, markers[0]) : std::nullopt;
    if (!address || memory_address_of(module.bytes, markers[0] + sizeof volume_marker_bytes - 1) !=
                        *address + sizeof volume_marker_bytes - 1) {
        err << "tessel: the web page's module has no volume area in one data segment; it "
               "carries a book of one volume only\n";
        return false;
    }
    Bytes area{static_cast<uint8_t>(more_volumes.size())};
    for (const Bytes& volume : more_volumes) {
        const size_t length = volume.size() + 1;
        area.push_back(static_cast<uint8_t>(length & 0xFF));
        area.push_back(static_cast<uint8_t>(length >> 8));
        area.insert(area.end(), volume.begin(), volume.end());
    }
    auto bytes = module_with_segment(module.bytes, *address + more_volumes_offset, area);
    if (!bytes) {
        err << "tessel: the web page's module: its sections cannot be read\n";
        return false;
    }
    module.bytes = std::move(*bytes);
    return true;
}

// Puts the document of the request's input into the module, as `bind` puts it into a reader.
bool write_document(const ToolRequest& request, ReaderImage& module, std::ostream& err) {
    std::string reason;
    if (request.book) {
        const auto book = load_reader(request.input, true, err);
        if (!book) {
            return false;
        }
        std::copy_n(book->block(), sizeof(DocumentBlock), module.block());
        std::copy_n(book->settings(), sizeof(SettingsRecord), module.settings());
        if (const auto fault = volume_fault(*book)) {
            err << "tessel: " << request.input << ": " << *fault << '\n';
            return false;
        }
        return carry_volumes(module, book->more_volumes(), err);
    }
    if (request.raw) {
        const auto input = read_whole_file(request.input, reason, document_read_limit);
        if (!input) {
            err << "tessel: " << request.input << ": cannot read: " << reason << '\n';
            return false;
        }
        if (const auto fault = document_limit_fault(input->bytes)) {
            err << "tessel: " << request.input << ": " << *fault << '\n';
            return false;
        }
        module.set_document(input->bytes);
        if (request.colours) {
            std::copy_n(request.colours->begin(), 3, module.block() + colour_defaults_offset);
        }
        return true;
    }
    // A book source or a Markdown text, as for bind.
    const auto book = compile_input(request, err, "page");
    if (!book) {
        return false;
    }
    module.set_document(book->document);
    apply_book_settings(module, book->settings);
    return carry_volumes(module, more_volume_documents(*book), err);
}

} // namespace

int run_html(const ToolRequest& request, std::ostream&, std::ostream& err) {
    std::string looked_in;
    const std::string folder = web_template_folder(looked_in);
    if (folder.empty()) {
        err << "tessel: the reader for web pages (" << web_module_name << " and " << web_page_name
            << ") is in none of " << looked_in << "; build it with scripts/build-web\n";
        return 1;
    }
    const std::string module_path = folder + "/" + web_module_name;
    const std::string page_path = folder + "/" + web_page_name;
    if (!output_path_allowed(request.output, page_path, request.input, err)) {
        return 1;
    }
    auto module = load_module(module_path, err);
    if (!module || !write_document(request, *module, err)) {
        return 1;
    }
    std::string reason;
    const auto page = read_whole_file(page_path, reason, source_read_limit);
    if (!page) {
        err << "tessel: " << page_path << ": cannot read the page template: " << reason << '\n';
        return 1;
    }
    const auto filled = fill_page(
        std::string(page->bytes.begin(), page->bytes.end()), module->bytes,
        page_title(module->document(), code_page_or_437(read_book_settings(*module).code_page)),
        reason);
    if (!filled) {
        err << "tessel: " << page_path << ": " << reason << '\n';
        return 1;
    }
    if (!write_file_replacing(request.output, Bytes(filled->begin(), filled->end()), 0644,
                              reason)) {
        err << "tessel: " << request.output << ": cannot write the page: " << reason << '\n';
        return 1;
    }
    return 0;
}

} // namespace tessel
