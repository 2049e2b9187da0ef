// `tessel import FILE.md [-o SOURCE]`: a Markdown text written as an editable book source.

#include "book/file_access.h"
#include "commands/book_input.h"
#include "commands/commands.h"
#include "markdown/markdown_import.h"

#include <ostream>

namespace tessel {

int run_import(const ToolRequest& request, std::ostream& out, std::ostream& err) {
    const std::string& path = request.input;
    std::string reason;
    const auto input = read_whole_file(path, reason, markdown_read_limit);
    if (!input) {
        err << "tessel: " << path << ": cannot read: " << reason << '\n';
        return 1;
    }
    Diagnostics import_diagnostics;
    ImportOptions options;
    options.width = request.width;
    options.transliterate = request.transliterate;
    options.code_page = request.code_page;
    options.title = title_from_file_name(path);
    const ImportedSource imported = import_markdown(input->bytes, options, import_diagnostics);
    import_diagnostics.print(err, path);
    if (import_diagnostics.has_errors()) {
        err << "tessel: " << path << ": " << errors_text(import_diagnostics)
            << "; no source written\n";
        return 1;
    }
    if (!imported.transliterated.empty()) {
        err << "tessel: " << path << ": " << imported.transliterated.text() << '\n';
    }
    const Bytes source(imported.text.begin(), imported.text.end());
    const bool to_output = request.output.empty() || request.output == "-";
    if (to_output) {
        out.write(imported.text.data(), static_cast<std::streamsize>(imported.text.size()));
    } else {
        if (is_same_file(request.output, path)) {
            err << "tessel: " << request.output
                << ": is the Markdown file itself; choose another output name\n";
            return 1;
        }
        if (!write_file_replacing(request.output, source, 0644, reason)) {
            err << "tessel: " << request.output << ": cannot write: " << reason << '\n';
            return 1;
        }
    }
    // What binding the source will say, at its own lines: the faults to mend there.
    Diagnostics diagnostics;
    const CompiledBook book = compile_source(source, diagnostics);
    const std::string name = to_output ? std::string("<standard output>") : request.output;
    diagnostics.print(err, name);
    if (diagnostics.has_errors()) {
        err << "tessel: " << name << ": written; " << diagnostics.error_count()
            << (diagnostics.error_count() == 1 ? " error" : " errors")
            << " to mend before it binds\n";
    } else if (!to_output) {
        out << name << ": " << book_summary(book.document, book.settings.code_page) << '\n';
    }
    return 0;
}

} // namespace tessel
