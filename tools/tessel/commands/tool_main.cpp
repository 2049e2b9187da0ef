#include "commands/tool_main.h"

#include "commands/arguments.h"
#include "commands/commands.h"

#include <ostream>

namespace tessel {

namespace {

constexpr const char* help_text =
    "tessel " TESSEL_VERSION " - makes and examines Tessel books\n"
    "\n"
    "Usage:\n"
    "  tessel bind SOURCE -o BOOK [--reader READER | --target TARGET] [-q]\n"
    "      Bind a source text (.tsl) or a Markdown text (.md) into BOOK, a new copy of\n"
    "      the reader, and say its size, lines and menu picks (-q: say nothing).\n"
    "  tessel bind SOURCE --all-targets -o DIR\n"
    "      One book for every target there is a template for: DIR/BOOKNAME-TARGET.\n"
    "  tessel bind --raw DOCUMENT -o BOOK [--reader READER | --target TARGET]\n"
    "             [--colours BAR,NORMAL,HIGHLIGHT]\n"
    "      Bind DOCUMENT's bytes exactly as they are (CR line ends, control codes);\n"
    "      --colours sets the colour defaults, two hex digits each, e.g. 70,9F,9E.\n"
    "  tessel html SOURCE -o PAGE | --book BOOK -o PAGE | --raw DOCUMENT -o PAGE\n"
    "      Write the book as one web page (HTML) that reads it in a browser.\n"
    "  tessel check SOURCE\n"
    "      Report the errors and warnings of a source; write nothing.\n"
    "  tessel preview SOURCE [--reader READER]\n"
    "      Bind SOURCE into a temporary book, read it here, and remove it.\n"
    "  tessel import FILE.md [-o SOURCE]\n"
    "      Write a Markdown text as an editable source (to standard output without -o).\n"
    "  Options for SOURCE and FILE.md: --from markdown|tessel (else by the extension),\n"
    "      --width N (Markdown text filled to N columns, 20..80, 78 by default),\n"
    "      --transliterate (stand-ins for characters code page 437 lacks: \" -- ...).\n"
    "  tessel extract BOOK [-o SOURCE] [--raw]\n"
    "      Write a source that binds to the same book (to standard output without -o);\n"
    "      --raw writes the document's exact bytes instead.\n"
    "  tessel info BOOK\n"
    "      Describe a book: title, printing, size, lines, menu picks, colours, address.\n"
    "  tessel verify BOOK [--against READER]\n"
    "      Tell, without running it, whether BOOK is a Tessel reader with a document in it.\n"
    "  tessel boot-image BOOK -o IMAGE\n"
    "      Write a book bound with --target pc as a CD or USB stick image that\n"
    "      boots a PC (or a virtual machine) straight into the book, with GRUB.\n"
    "  tessel targets\n"
    "      List the reader templates there are, one for each machine, and where they are.\n"
    "  tessel --help | --version\n"
    "\n"
    "READER defaults to the tessel-reader beside this program. BOOK is always a new\n"
    "file; READER is never changed. Exit status: 0 done (warnings allowed), 1 errors,\n"
    "nothing written, 2 wrong usage.\n";

} // namespace

int run_tool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    const ParsedArguments parsed = parse_arguments(arguments);
    if (!parsed.request) {
        err << "tessel: " << parsed.usage_error << " (try 'tessel --help')\n";
        return 2;
    }
    const ToolRequest& request = *parsed.request;
    switch (request.command) {
    case Command::help:
        out << help_text;
        return 0;
    case Command::version:
        out << "tessel " TESSEL_VERSION "\n";
        return 0;
    case Command::bind:
        return request.raw ? run_bind_raw(request, out, err) : run_bind(request, out, err);
    case Command::check:
        return run_check(request, out, err);
    case Command::extract:
        return run_extract(request, out, err);
    case Command::info:
        return run_info(request, out, err);
    case Command::targets:
        return run_targets(request, out, err);
    case Command::verify:
        return run_verify(request, out, err);
    case Command::html:
        return run_html(request, out, err);
    case Command::import:
        return run_import(request, out, err);
    case Command::preview:
        return run_preview(request, out, err);
    case Command::boot_image:
        return run_boot_image(request, out, err);
    }
    return 2;
}

} // namespace tessel
