#include "commands/usage.h"

namespace tessel {

namespace {

// The options that every command reading a source or a Markdown text takes.
constexpr const char* source_options = "[SOURCE-OPTIONS]";

} // namespace

const std::vector<OptionUsage>& option_usages() {
    static const std::vector<OptionUsage> options = {
        {"--output", "-o", "FILE", "the file to write (a folder with --all-targets)"},
        {"--reader", nullptr, "READER", "the reader to copy (the tessel-reader beside tessel)"},
        {"--target", nullptr, "TARGET", "the template of this machine ('tessel targets')"},
        {"--all-targets", nullptr, nullptr, "one book for every template, into the folder -o"},
        {"--raw", nullptr, nullptr, "a document's exact bytes, not a source"},
        {"--book", nullptr, nullptr, "html: the input is a book"},
        {"--colours", "--colors", "COLOURS",
         "colour defaults BAR,NORMAL,HIGHLIGHT (70,9F,9E), or a scheme 0..18 (Markdown)"},
        {"--from", nullptr, "markdown|tessel", "read the input as this, whatever its name"},
        {"--width", nullptr, "N", "the columns Markdown text is filled to, 20..80 (78)"},
        {"--transliterate", nullptr, nullptr,
         "stand-ins for characters the code page lacks (\" -- ...)"},
        {"--codepage", nullptr, "N|auto",
         "the book's code page: 437, 850, 852, 857, 866, 737, 869, 860, 863, 865, or auto"},
        {"--title", nullptr, "TITLE", "a Markdown book's title"},
        {"--print", nullptr, "none|printer|file", "whether a Markdown book may be printed"},
        {"--allow", nullptr, "NAME[,NAME]", "silence the warnings of these kinds (as @allow)"},
        {"--against", nullptr, "READER", "verify: compare with this reader only"},
        {"--volume", nullptr, "N", "extract --raw: the bytes of volume N (1..64)"},
        {"--quiet", "-q", nullptr, "bind: say nothing when the book is written"},
        {"--help", "-h", nullptr, "this help, or a command's own"},
    };
    return options;
}

const std::vector<CommandUsage>& command_usages() {
    static const std::string bind_form =
        std::string("bind SOURCE -o BOOK [--reader READER | --target TARGET] [-q] ") +
        source_options;
    static const std::string all_form =
        std::string("bind SOURCE --all-targets -o DIR [-q] ") + source_options;
    static const std::string html_form = std::string("html SOURCE -o PAGE ") + source_options;
    static const std::string check_form = std::string("check SOURCE ") + source_options;
    static const std::string preview_form =
        std::string("preview SOURCE [--reader READER] ") + source_options;
    static const std::string import_form =
        std::string("import FILE.md [-o SOURCE] ") + source_options;
    static const std::vector<const char*> reading = {"--from",     "--width", "--transliterate",
                                                     "--codepage", "--title", "--print",
                                                     "--colours",  "--allow"};
    const auto with_reading = [](std::vector<const char*> options) {
        options.insert(options.end(), reading.begin(), reading.end());
        return options;
    };
    static const std::vector<CommandUsage> commands = {
        {Command::bind,
         "bind",
         {bind_form.c_str(), all_form.c_str(),
          "bind --raw DOCUMENT -o BOOK [--reader READER | --target TARGET] [--colours "
          "COLOURS]",
          "bind --raw DOCUMENT DOCUMENT... -o BOOK [--reader READER | --target TARGET]"},
         "Bind a source text (.tsl) or a Markdown text (.md) into BOOK, a new copy\n"
         "of the reader, and say its size, lines and menu picks (-q: say nothing);\n"
         "--all-targets: one book for every target, DIR/BOOKNAME-TARGET; --raw:\n"
         "a DOCUMENT's bytes exactly as they are (CR line ends, control codes),\n"
         "each further DOCUMENT the next volume.",
         with_reading({"--output", "--reader", "--target", "--all-targets", "--raw", "--quiet"})},
        {Command::html,
         "html",
         {html_form.c_str(), "html --book BOOK -o PAGE",
          "html --raw DOCUMENT -o PAGE [--colours COLOURS]"},
         "Write the book as one web page (HTML) that reads it in a browser.",
         with_reading({"--output", "--book", "--raw"})},
        {Command::check,
         "check",
         {check_form.c_str()},
         "Report the errors and warnings of a source; write nothing.",
         with_reading({})},
        {Command::preview,
         "preview",
         {preview_form.c_str()},
         "Bind SOURCE into a temporary book, read it here, and remove it.",
         with_reading({"--reader"})},
        {Command::import,
         "import",
         {import_form.c_str()},
         "Write a Markdown text as an editable source (to standard output without\n"
         "-o); a file whose name does not end in .md or .markdown needs --from\n"
         "markdown.",
         with_reading({"--output"})},
        {Command::extract,
         "extract",
         {"extract BOOK [-o SOURCE] [--raw [--volume N]]"},
         "Write a source that binds to the same book (to standard output without\n"
         "-o); --raw writes the document's exact bytes instead (--volume N: those\n"
         "of volume N).",
         {"--output", "--raw", "--volume"}},
        {Command::info,
         "info",
         {"info BOOK"},
         "Describe a book: title, printing, size, lines, menu picks, volumes,\n"
         "colours, address.",
         {}},
        {Command::verify,
         "verify",
         {"verify BOOK [--against READER]"},
         "Tell, without running it, whether BOOK is a Tessel reader with a\n"
         "document in it.",
         {"--against"}},
        {Command::targets,
         "targets",
         {"targets"},
         "List the reader templates there are, one for each machine, and where\n"
         "they are.",
         {}},
        {Command::boot_image,
         "boot-image",
         {"boot-image BOOK -o IMAGE"},
         "Write a book bound with --target pc as a CD or USB stick image that\n"
         "boots a PC (or a virtual machine) straight into the book, with GRUB.",
         {"--output"}},
        {Command::help,
         "help",
         {"COMMAND --help", "--help | --version"},
         "Say how to use tessel, or one command.",
         {}},
    };
    return commands;
}

const OptionUsage* option_named(const std::string& word) {
    for (const OptionUsage& option : option_usages()) {
        if (word == option.name || (option.alias && word == option.alias)) {
            return &option;
        }
    }
    return nullptr;
}

std::vector<std::string> option_words() {
    std::vector<std::string> words;
    for (const OptionUsage& option : option_usages()) {
        words.emplace_back(option.name);
        if (option.alias) {
            words.emplace_back(option.alias);
        }
    }
    return words;
}

const CommandUsage* command_usage_named(const std::string& word) {
    for (const CommandUsage& usage : command_usages()) {
        if (word == usage.name) {
            return &usage;
        }
    }
    return nullptr;
}

namespace {

// "Bind ...\nthe reader ..." indented by `indent` on every line.
std::string indented(const std::string& text, const std::string& indent) {
    std::string out = indent;
    for (const char c : text) {
        out += c;
        if (c == '\n') {
            out += indent;
        }
    }
    return out + "\n";
}

// "-o, --output FILE", "--colours, --colors COLOURS": a short alias first, a long one after.
std::string option_shown(const OptionUsage& option) {
    std::string shown = option.name;
    if (option.alias) {
        shown = option.alias[1] == '-' ? shown + ", " + option.alias
                                       : std::string(option.alias) + ", " + shown;
    }
    if (option.value) {
        shown += std::string(" ") + option.value;
    }
    return shown;
}

} // namespace

std::string tool_help_text() {
    std::string text = "tessel " TESSEL_VERSION " - makes and examines Tessel books\n\nUsage:\n";
    for (const CommandUsage& usage : command_usages()) {
        for (const char* form : usage.forms) {
            text += std::string("  tessel ") + form + "\n";
        }
        text += indented(usage.meaning, "    ");
    }
    text += "\nOptions:\n";
    for (const OptionUsage& option : option_usages()) {
        text += "  " + option_shown(option) + "\n    " + option.meaning + "\n";
    }
    text += "\nSOURCE is a book source (.tsl) or a Markdown text (.md). SOURCE-OPTIONS:\n"
            "--from markdown|tessel, --width N, --transliterate, --codepage N|auto, --allow\n"
            "NAME[,NAME], and for Markdown --title TITLE, --print none|printer|file,\n"
            "--colours COLOURS.\n"
            "SOURCE may be - for standard input. READER defaults to the tessel-reader\n"
            "beside this program. BOOK is written beside its name and renamed over it: an\n"
            "existing regular file is replaced, anything else is refused; READER is never\n"
            "changed. Exit status: 0 done (warnings allowed), 1 errors, nothing written,\n"
            "2 wrong usage.\n";
    return text;
}

std::string command_help_text(const CommandUsage& usage) {
    std::string text = "Usage:\n";
    for (const char* form : usage.forms) {
        text += std::string("  tessel ") + form + "\n";
    }
    text += "\n" + indented(usage.meaning, "");
    if (!usage.options.empty()) {
        text += "\nOptions:\n";
    }
    for (const char* name : usage.options) {
        const OptionUsage* option = option_named(name);
        text += "  " + option_shown(*option) + "\n    " + option->meaning + "\n";
    }
    return text;
}

} // namespace tessel
