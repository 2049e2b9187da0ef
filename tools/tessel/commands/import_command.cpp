// `tessel import FILE.md [-o SOURCE]`: a Markdown text written as an editable book source.

#include "commands/book_input.h"
#include "commands/commands.h"
#include "markdown/markdown_import.h"
#include "support/file_access.h"

#include <ostream>

namespace tessel {

int run_import(const ToolRequest& request, std::ostream& out, std::ostream& err) {
    const std::string& path = request.input;
    if (!reads_markdown(request)) {
        // A book source imported as Markdown would become one filled paragraph.
        err << "tessel: " << path
            << ": import reads Markdown, and the name does not end in .md or .markdown; give "
               "--from markdown to read it as Markdown\n";
        return 1;
    }
    std::string reason;
    auto input = read_whole_file(path, reason, markdown_read_limit);
    if (!input) {
        err << "tessel: " << path << ": cannot read: " << reason << '\n';
        return 1;
    }
    Diagnostics import_diagnostics;
    ImportedSource imported =
        import_markdown(std::move(input->bytes), import_options_of(request), import_diagnostics);
    const Bytes source(imported.text.begin(), imported.text.end());
    // What binding the source will say: at its own lines in a file written, the faults to mend
    // there; at the Markdown text's places when the source goes to standard output or is not
    // written.
    Diagnostics diagnostics;
    const CompiledBook book = compile_source(source, diagnostics);
    const bool to_output = request.output.empty() || request.output == "-";
    const bool import_failed = import_diagnostics.has_errors();
    if (import_failed || to_output) {
        diagnostics.set_source_map(std::move(imported.map));
        import_diagnostics.add_mapped(diagnostics);
    }
    import_diagnostics.print(err, path);
    if (import_failed) {
        err << "tessel: " << path << ": " << errors_text(import_diagnostics)
            << "; no source written\n";
        return 1;
    }
    if (!imported.transliterated.empty()) {
        err << "tessel: " << path << ": " << imported.transliterated.text() << '\n';
    }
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
        diagnostics.print(err, request.output);
    }
    // The errors as they were shown: at the Markdown text's places each fault once, or at the
    // source's lines.
    const Diagnostics& shown = to_output ? import_diagnostics : diagnostics;
    if (diagnostics.has_errors()) {
        err << "tessel: " << (to_output ? path : request.output) << ": written; "
            << errors_text(shown) << " to mend before it binds\n";
    } else if (!to_output) {
        out << request.output << ": " << book_summary(book.document, book.settings.code_page)
            << '\n';
    }
    return 0;
}

} // namespace tessel
