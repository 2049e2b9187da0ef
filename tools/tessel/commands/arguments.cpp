#include "commands/arguments.h"

#include "book/reader_templates.h"
#include "screen/argument_number.h"

namespace tessel {

namespace {

std::optional<Command> command_named(const std::string& word) {
    if (word == "bind") {
        return Command::bind;
    }
    if (word == "check") {
        return Command::check;
    }
    if (word == "extract") {
        return Command::extract;
    }
    if (word == "info") {
        return Command::info;
    }
    if (word == "targets") {
        return Command::targets;
    }
    if (word == "verify") {
        return Command::verify;
    }
    if (word == "html") {
        return Command::html;
    }
    if (word == "import") {
        return Command::import;
    }
    if (word == "preview") {
        return Command::preview;
    }
    if (word == "boot-image") {
        return Command::boot_image;
    }
    if (word == "help" || word == "--help" || word == "-h") {
        return Command::help;
    }
    if (word == "--version" || word == "version") {
        return Command::version;
    }
    return std::nullopt;
}

// What is wrong with the choice of template by target, if anything.
std::optional<std::string> target_fault(const ToolRequest& request) {
    const bool by_target = !request.target.empty() || request.all_targets;
    if (by_target && request.command != Command::bind) {
        return std::string("--target and --all-targets apply to bind only");
    }
    if (by_target && !request.reader.empty()) {
        return std::string("--target and --all-targets exclude --reader");
    }
    if (request.all_targets && !request.target.empty()) {
        return std::string("--target and --all-targets exclude each other");
    }
    if (!request.target.empty() && !is_target_name(request.target)) {
        return "unknown target '" + request.target + "' (the targets: " + target_name_list() + ")";
    }
    return std::nullopt;
}

ParsedArguments failure(std::string message) {
    return {std::nullopt, std::move(message)};
}

} // namespace

std::optional<std::array<uint8_t, 3>> parse_colour_list(const std::string& text) {
    if (text.size() != 8 || text[2] != ',' || text[5] != ',') {
        return std::nullopt;
    }
    std::array<uint8_t, 3> colours{};
    for (int i = 0; i < 3; ++i) {
        const int high = hexadecimal_digit(static_cast<uint8_t>(text[static_cast<size_t>(i * 3)]));
        const int low =
            hexadecimal_digit(static_cast<uint8_t>(text[static_cast<size_t>(i * 3 + 1)]));
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        colours[static_cast<size_t>(i)] = static_cast<uint8_t>(high * 16 + low);
    }
    return colours;
}

ParsedArguments parse_arguments(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        return failure("no command given");
    }
    const auto command = command_named(arguments[0]);
    if (!command) {
        return failure("unknown command '" + arguments[0] + "'");
    }
    ToolRequest request;
    request.command = *command;
    if (*command == Command::help || *command == Command::version || *command == Command::targets) {
        if (arguments.size() > 1) {
            return failure("'" + arguments[0] + "' takes no arguments");
        }
        return {request, {}};
    }
    const std::string& name = arguments[0];
    std::optional<std::string> colour_text;
    bool have_input = false;
    bool options_ended = false;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (options_ended || word == "-" || word.empty() || word[0] != '-') {
            if (have_input) {
                return failure(name + " takes one file, found another: '" + word + "'");
            }
            request.input = word;
            have_input = true;
            continue;
        }
        if (word == "--") {
            options_ended = true;
            continue;
        }
        if (word == "--help" || word == "-h") {
            request.command = Command::help;
            return {request, {}};
        }
        if (word == "--raw") {
            request.raw = true;
            continue;
        }
        if (word == "--all-targets") {
            request.all_targets = true;
            continue;
        }
        if (word == "--book") {
            request.book = true;
            continue;
        }
        if (word == "--transliterate") {
            request.transliterate = true;
            continue;
        }
        if (word == "-q" || word == "--quiet") {
            request.quiet = true;
            continue;
        }
        // The options with a value: "-o FILE", "--output FILE" or "--output=FILE".
        std::string option = word;
        std::optional<std::string> value;
        if (const size_t equals = word.find('='); word.rfind("--", 0) == 0 && equals != word.npos) {
            option = word.substr(0, equals);
            value = word.substr(equals + 1);
        }
        const bool takes_value = option == "-o" || option == "--output" || option == "--reader" ||
                                 option == "--colours" || option == "--colors" ||
                                 option == "--target" || option == "--against" ||
                                 option == "--from" || option == "--width";
        if (!takes_value) {
            return failure("unknown option '" + word + "'");
        }
        if (!value) {
            if (i + 1 >= arguments.size()) {
                return failure("option " + option + " needs a value");
            }
            value = arguments[++i];
        }
        if (value->empty()) {
            return failure("option " + option + " needs a value");
        }
        if (option == "-o" || option == "--output") {
            request.output = *value;
        } else if (option == "--reader") {
            request.reader = *value;
        } else if (option == "--target") {
            request.target = *value;
        } else if (option == "--against") {
            request.against = *value;
        } else if (option == "--from") {
            if (*value != "markdown" && *value != "tessel") {
                return failure("--from wants markdown or tessel, not '" + *value + "'");
            }
            request.from = *value;
        } else if (option == "--width") {
            const bool digits =
                value->size() <= 2 && value->find_first_not_of("0123456789") == std::string::npos;
            const int width = digits ? std::stoi(*value) : 0;
            if (width < 20 || width > 80) {
                return failure("--width wants a number of columns 20..80, not '" + *value + "'");
            }
            request.width = static_cast<uint32_t>(width);
        } else {
            colour_text = *value;
        }
    }
    if (!have_input) {
        return failure(name + " needs a file");
    }
    const Command what = request.command;
    if (what == Command::bind && request.output.empty()) {
        return failure("bind needs -o BOOK");
    }
    if (what == Command::html && request.output.empty()) {
        return failure("html needs -o PAGE");
    }
    if (what == Command::boot_image && request.output.empty()) {
        return failure("boot-image needs -o IMAGE");
    }
    if (request.book && (what != Command::html || request.raw)) {
        return failure("--book applies to html only, without --raw");
    }
    if ((what == Command::check || what == Command::info || what == Command::preview) &&
        !request.output.empty()) {
        return failure(name + " writes no file: -o does not apply");
    }
    if (what != Command::bind && what != Command::preview && !request.reader.empty()) {
        return failure("--reader applies to bind and preview only");
    }
    const bool reads_source = what == Command::bind || what == Command::check ||
                              what == Command::html || what == Command::preview ||
                              what == Command::import;
    if (!reads_source && (!request.from.empty() || request.transliterate)) {
        return failure("--from and --transliterate apply to bind, check, html, preview and import");
    }
    if (request.quiet && what != Command::bind) {
        return failure("-q applies to bind only");
    }
    if (what == Command::import && request.from == "tessel") {
        return failure("import reads Markdown: --from tessel does not apply");
    }
    if (request.raw && (!request.from.empty() || request.transliterate)) {
        return failure("bind --raw takes the document's bytes as they are: --from and "
                       "--transliterate do not apply");
    }
    if (const auto fault = target_fault(request)) {
        return failure(*fault);
    }
    if (what != Command::verify && !request.against.empty()) {
        return failure("--against applies to verify only");
    }
    if (what == Command::verify && !request.output.empty()) {
        return failure("verify writes no file: -o does not apply");
    }
    if (request.raw && what != Command::bind && what != Command::extract && what != Command::html) {
        return failure("--raw applies to bind, html and extract only");
    }
    if (colour_text) {
        if ((what != Command::bind && what != Command::html) || !request.raw) {
            return failure("--colours applies to bind --raw and html --raw only (a source sets "
                           "@colours)");
        }
        request.colours = parse_colour_list(*colour_text);
        if (!request.colours) {
            return failure("--colours wants BAR,NORMAL,HIGHLIGHT, two hex digits each (70,9F,9E), "
                           "not '" +
                           *colour_text + "'");
        }
    }
    return {request, {}};
}

} // namespace tessel
