#include "commands/arguments.h"

#include "book/reader_templates.h"
#include "commands/book_input.h"
#include "commands/usage.h"
#include "source/markup.h"
#include "source/suggestions.h"

#include "common/digits.h"

#include <algorithm>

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
    // The order of these tests picks the message when several rules are broken: `check --target
    // x86_64` hears that the option belongs to bind. The name itself is looked up last, once the
    // option is known to apply.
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

// The absent request is what marks a failure; a successful parse returns a request with an empty
// message.
ParsedArguments failure(std::string message) {
    return {std::nullopt, std::move(message)};
}

} // namespace

std::optional<std::array<uint8_t, 3>> parse_colour_list(const std::string& text) {
    // The length and the two commas fix the pairs at 0, 3 and 6, so "7,9F,9E" or a list with added
    // blanks is refused. "70,9F,9E" gives 112, 159 and 158.
    if (text.size() != 8 || text[2] != ',' || text[5] != ',') {
        return std::nullopt;
    }
    std::array<uint8_t, 3> colours{};
    for (int i = 0; i < 3; ++i) {
        const int high = hexadecimal_digit(static_cast<uint8_t>(text[static_cast<size_t>(i * 3)]));
        const int low =
            hexadecimal_digit(static_cast<uint8_t>(text[static_cast<size_t>(i * 3 + 1)]));
        // A negative digit means that the character is not hexadecimal.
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
    if (*command == Command::help && arguments.size() == 2 && command_usage_named(arguments[1])) {
        request.help_for = arguments[1]; // "tessel help bind"
        return {request, {}};
    }
    if (*command == Command::targets && arguments.size() == 2 &&
        (arguments[1] == "--help" || arguments[1] == "-h")) {
        request.command = Command::help;
        request.help_for = arguments[0];
        return {request, {}};
    }
    if (*command == Command::help || *command == Command::version || *command == Command::targets) {
        if (arguments.size() > 1) {
            return failure("'" + arguments[0] + "' takes no arguments");
        }
        return {request, {}};
    }
    const std::string& name = arguments[0];
    std::optional<std::string> colour_text;
    std::vector<std::string> given; // the options given, by their names
    bool have_input = false;
    bool options_ended = false;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (options_ended || word == "-" || word.empty() || word[0] != '-') {
            if (have_input) {
                request.more_inputs.push_back(word); // bind --raw A B C; refused below otherwise
                continue;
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
            request.help_for = name;
            return {request, {}};
        }
        if (word == "--raw") {
            given.push_back("--raw");
            request.raw = true;
            continue;
        }
        if (word == "--all-targets") {
            given.push_back("--all-targets");
            request.all_targets = true;
            continue;
        }
        if (word == "--book") {
            given.push_back("--book");
            request.book = true;
            continue;
        }
        if (word == "--transliterate") {
            given.push_back("--transliterate");
            request.transliterate = true;
            continue;
        }
        if (word == "-q" || word == "--quiet") {
            given.push_back("--quiet");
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
        const OptionUsage* usage = option_named(option);
        if (!usage) {
            return failure("unknown option '" + word + "'" + did_you_mean(option, option_words()));
        }
        given.push_back(usage->name);
        if (!usage->value) {
            return failure("option " + option + " takes no value");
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
        } else if (option == "--codepage") {
            request.code_page = parse_code_page_request(*value);
            if (!request.code_page) {
                return failure("--codepage wants auto or one of the code pages " +
                               code_page_list() + ", not '" + *value + "'");
            }
        } else if (option == "--width") {
            const bool digits =
                value->size() <= 2 && value->find_first_not_of("0123456789") == std::string::npos;
            const int width = digits ? std::stoi(*value) : 0;
            if (width < 20 || width > 80) {
                return failure("--width wants a number of columns 20..80, not '" + *value + "'");
            }
            request.width = static_cast<uint32_t>(width);
            request.width_given = true;
        } else if (option == "--volume") {
            const bool digits =
                value->size() <= 2 && value->find_first_not_of("0123456789") == std::string::npos;
            const int volume = digits ? std::stoi(*value) : 0;
            if (volume < 1 || volume > 64) {
                return failure("--volume wants a volume number 1..64, not '" + *value + "'");
            }
            request.volume = static_cast<uint32_t>(volume);
        } else if (option == "--title") {
            request.title = *value;
        } else if (option == "--allow") {
            // NAME or NAME,NAME...; may be given again.
            size_t from = 0;
            while (from <= value->size()) {
                const size_t comma = std::min(value->find(',', from), value->size());
                const std::string name = value->substr(from, comma - from);
                const auto& names = warning_names();
                if (std::find(names.begin(), names.end(), name) == names.end()) {
                    return failure("--allow: no warning is named '" + name + "'" +
                                   did_you_mean(name, names));
                }
                request.allowed.push_back(name);
                from = comma + 1;
            }
        } else if (option == "--print") {
            if (*value != "none" && *value != "printer" && *value != "file") {
                return failure("--print wants none, printer or file, not '" + *value + "'");
            }
            request.print = *value;
        } else {
            colour_text = *value;
        }
    }
    if (!have_input) {
        return failure(name + " needs a file");
    }
    const Command what = request.command;
    if (!request.more_inputs.empty() && !(what == Command::bind && request.raw)) {
        return failure(name + " takes one file, found another: '" + request.more_inputs[0] + "'");
    }
    if (request.more_inputs.size() > 63) {
        return failure("bind --raw takes at most 64 documents, one for each volume");
    }
    if (request.volume != 0 && !(what == Command::extract && request.raw)) {
        return failure("--volume applies to extract --raw only");
    }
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
    if (request.code_page && what != Command::bind && what != Command::check &&
        what != Command::html && what != Command::preview && what != Command::import) {
        return failure("--codepage applies to bind, check, html, preview and import");
    }
    if (request.code_page && request.raw) {
        return failure("--codepage applies to a source or a Markdown text, not to --raw");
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
    const bool markdown_book =
        (what == Command::bind || what == Command::html || what == Command::check ||
         what == Command::preview || what == Command::import) &&
        !request.raw && reads_markdown(request);
    if ((!request.title.empty() || !request.print.empty()) && !markdown_book) {
        return failure("--title and --print apply to a Markdown text (a source sets @title and "
                       "@print)");
    }
    if (colour_text && markdown_book) {
        // A scheme number, or the three attributes as for --raw.
        const std::string& text = *colour_text;
        const bool digits =
            text.size() <= 2 && text.find_first_not_of("0123456789") == std::string::npos;
        if (digits && std::stoi(text) <= 18) {
            request.markdown_colours = text;
        } else if (const auto list = parse_colour_list(text)) {
            request.markdown_colours = "normal " + text.substr(3, 2) + " highlight " +
                                       text.substr(6, 2) + " bar " + text.substr(0, 2);
        } else {
            return failure("--colours wants a scheme 0..18 or BAR,NORMAL,HIGHLIGHT, two hex "
                           "digits each (70,9F,9E), not '" +
                           text + "'");
        }
        colour_text.reset();
    }
    if (colour_text) {
        if ((what != Command::bind && what != Command::html) || !request.raw) {
            return failure("--colours applies to bind --raw, html --raw and a Markdown text only "
                           "(a source sets @colours)");
        }
        request.colours = parse_colour_list(*colour_text);
        if (!request.colours) {
            return failure("--colours wants BAR,NORMAL,HIGHLIGHT, two hex digits each (70,9F,9E), "
                           "not '" +
                           *colour_text + "'");
        }
    }
    // Whatever the checks above leave: an option that the command does not take at all.
    const CommandUsage* usage = command_usage_named(name);
    for (const std::string& option : given) {
        if (usage && std::find(usage->options.begin(), usage->options.end(), option) ==
                         usage->options.end()) {
            return failure(option + " does not apply to " + name);
        }
    }
    return {request, {}};
}

} // namespace tessel
