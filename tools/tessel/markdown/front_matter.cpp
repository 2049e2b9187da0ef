#include "markdown/front_matter.h"

#include "source/code_page_choice.h"
#include "source/markup.h"
#include "source/suggestions.h"

#include <yaml.h>

#include <algorithm>
#include <memory>

namespace tessel {

namespace {

// The end of the line starting at `at` (its line end excluded), and where the next one starts.
size_t line_end_from(const Bytes& text, size_t at, size_t& next) {
    size_t end = at;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') {
        ++end;
    }
    next = end;
    if (next < text.size() && text[next] == '\r') {
        ++next;
    }
    if (next < text.size() && text[next] == '\n') {
        ++next;
    }
    return end;
}

bool line_is(const Bytes& text, size_t start, size_t end, const char* marks) {
    const std::string line(text.begin() + static_cast<long>(start),
                           text.begin() + static_cast<long>(end));
    const size_t last = line.find_last_not_of(" \t");
    return line.substr(0, last == std::string::npos ? 0 : last + 1) == marks;
}

// True when the line at `at` begins "name:", as the first line of a map does.
bool starts_with_a_name(const Bytes& text, size_t at) {
    size_t i = at;
    const auto is_word = [](uint8_t c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    };
    while (i < text.size() && is_word(text[i])) {
        ++i;
    }
    return i > at && i < text.size() && text[i] == ':';
}

// The block's places: line 1 of the YAML is line 2 of the text.
Origin origin_of(const yaml_mark_t& mark) {
    return {static_cast<uint32_t>(mark.line + 2), static_cast<uint32_t>(mark.column + 1)};
}

class FrontMatterReader {
  public:
    FrontMatterReader(yaml_document_t& document, FrontMatter& result, Diagnostics& diagnostics)
        : document_(document), result_(result), diagnostics_(diagnostics) {}

    void read() {
        yaml_node_t* root = yaml_document_get_root_node(&document_);
        if (!root) {
            return; // an empty block
        }
        if (root->type != YAML_MAPPING_NODE) {
            diagnostics_.error(origin_of(root->start_mark),
                               "the front matter is not a map of names and values");
            return;
        }
        for_each_pair(root, [&](const std::string& name, yaml_node_t* key, yaml_node_t* value) {
            if (name == "title") {
                result_.title = scalar(value, "title");
            } else if (name == "tessel") {
                read_settings(key, value);
            }
            // Other names (a site generator's layout, tags, dates) say nothing to a book.
        });
    }

  private:
    template <class Each> void for_each_pair(yaml_node_t* map, Each each) {
        for (yaml_node_pair_t* pair = map->data.mapping.pairs.start;
             pair < map->data.mapping.pairs.top; ++pair) {
            yaml_node_t* key = yaml_document_get_node(&document_, pair->key);
            yaml_node_t* value = yaml_document_get_node(&document_, pair->value);
            if (!key || !value) {
                continue;
            }
            if (key->type != YAML_SCALAR_NODE) {
                diagnostics_.error(origin_of(key->start_mark), "a front matter name is not a word");
                continue;
            }
            each(text_of(key), key, value);
        }
    }

    static std::string text_of(yaml_node_t* node) {
        return std::string(reinterpret_cast<const char*>(node->data.scalar.value),
                           node->data.scalar.length);
    }

    std::optional<FrontMatterValue> scalar(yaml_node_t* value, const std::string& name) {
        if (value->type != YAML_SCALAR_NODE) {
            diagnostics_.error(origin_of(value->start_mark),
                               "front matter: " + name + " wants one value");
            return std::nullopt;
        }
        return FrontMatterValue{text_of(value), origin_of(value->start_mark)};
    }

    // `allow: raw-html heading-link` or `allow: [raw-html, heading-link]`.
    void read_allowed(yaml_node_t* value) {
        std::vector<yaml_node_t*> items;
        if (value->type == YAML_SEQUENCE_NODE) {
            for (yaml_node_item_t* item = value->data.sequence.items.start;
                 item < value->data.sequence.items.top; ++item) {
                items.push_back(yaml_document_get_node(&document_, *item));
            }
        } else {
            items.push_back(value);
        }
        const std::vector<std::string>& kinds = warning_names();
        for (yaml_node_t* item : items) {
            if (item == nullptr || item->type != YAML_SCALAR_NODE) {
                diagnostics_.error(origin_of(value->start_mark),
                                   "front matter: allow wants names of warnings");
                return;
            }
            const std::string text = text_of(item);
            size_t from = 0;
            while (from < text.size()) {
                const size_t end = std::min(text.find_first_of(" ,", from), text.size());
                const std::string name = text.substr(from, end - from);
                if (!name.empty() && std::find(kinds.begin(), kinds.end(), name) == kinds.end()) {
                    diagnostics_.error(origin_of(item->start_mark),
                                       "front matter: allow: no warning is named '" + name + "'" +
                                           did_you_mean(name, kinds));
                } else if (!name.empty()) {
                    result_.allowed.push_back(name);
                    diagnostics_.allow(name);
                }
                from = end + 1;
            }
        }
    }

    void read_settings(yaml_node_t* key, yaml_node_t* settings) {
        if (settings->type != YAML_MAPPING_NODE) {
            diagnostics_.error(origin_of(key->start_mark),
                               "front matter: tessel wants a map (print, colours, address, "
                               "width, codepage)");
            return;
        }
        static const std::vector<std::string> names = {"print", "colours",  "colors", "address",
                                                       "width", "codepage", "allow"};
        // What is silenced counts for the whole map, the names before it included.
        for_each_pair(settings, [&](const std::string& name, yaml_node_t*, yaml_node_t* value) {
            if (name == "allow") {
                read_allowed(value);
            }
        });
        for_each_pair(settings, [&](const std::string& name, yaml_node_t* inner_key,
                                    yaml_node_t* value) {
            if (name == "allow") {
                return;
            }
            if (name == "print") {
                result_.print = scalar(value, name);
                if (result_.print && result_.print->text != "none" &&
                    result_.print->text != "printer" && result_.print->text != "file") {
                    diagnostics_.error(result_.print->origin,
                                       "front matter: print wants none, printer or file, not '" +
                                           result_.print->text + "'");
                    result_.print.reset();
                }
            } else if (name == "colours" || name == "colors") {
                result_.colours = scalar(value, name);
            } else if (name == "address") {
                result_.address = scalar(value, name);
            } else if (name == "width") {
                result_.width = scalar(value, name);
                const std::string& text = result_.width ? result_.width->text : std::string();
                const bool digits = !text.empty() && text.size() <= 2 &&
                                    text.find_first_not_of("0123456789") == std::string::npos;
                const int width = digits ? std::stoi(text) : 0;
                if (result_.width && (width < 20 || width > 80)) {
                    diagnostics_.error(result_.width->origin,
                                       "front matter: width wants a number of columns 20..80, "
                                       "not '" +
                                           text + "'");
                    result_.width.reset();
                }
            } else if (name == "codepage") {
                result_.codepage = scalar(value, name);
                if (result_.codepage && !parse_code_page_request(result_.codepage->text)) {
                    diagnostics_.error(result_.codepage->origin,
                                       "front matter: codepage wants auto or one of the code "
                                       "pages " +
                                           code_page_list() + ", not '" + result_.codepage->text +
                                           "'");
                    result_.codepage.reset();
                }
            } else {
                diagnostics_.warning(origin_of(inner_key->start_mark), "front-matter",
                                     "front matter: tessel has no setting '" + name + "'" +
                                         did_you_mean(name, names) + "; it is left alone");
            }
        });
    }

    yaml_document_t& document_;
    FrontMatter& result_;
    Diagnostics& diagnostics_;
};

} // namespace

FrontMatter read_front_matter(const Bytes& text, Diagnostics& diagnostics) {
    FrontMatter result;
    size_t next = 0;
    const size_t first_end = line_end_from(text, 0, next);
    if (!line_is(text, 0, first_end, "---")) {
        return result;
    }
    const size_t body = next;
    size_t at = body;
    size_t closing_end = 0;
    bool closed = false;
    while (at < text.size()) {
        const size_t end = line_end_from(text, at, next);
        if (line_is(text, at, end, "---") || line_is(text, at, end, "...")) {
            closing_end = next;
            closed = true;
            break;
        }
        at = next;
    }
    if (!closed || at == body || !starts_with_a_name(text, body)) {
        return result; // a thematic break, or one over an underlined heading
    }
    result.length = closing_end;

    yaml_parser_t parser;
    if (!yaml_parser_initialize(&parser)) {
        diagnostics.error({1, 1}, "the front matter cannot be read: out of memory");
        return result;
    }
    std::unique_ptr<yaml_parser_t, void (*)(yaml_parser_t*)> parser_owner(&parser,
                                                                          yaml_parser_delete);
    yaml_parser_set_input_string(&parser, text.data() + body, at - body);
    yaml_document_t document;
    if (!yaml_parser_load(&parser, &document)) {
        std::string message = std::string("the front matter is not YAML: ") +
                              (parser.problem ? parser.problem : "unreadable");
        if (parser.context) {
            // "while parsing a flow sequence", and where that began.
            const Origin begun = origin_of(parser.context_mark);
            message += std::string(" ") + parser.context + " that begins at " +
                       std::to_string(begun.line) + ":" + std::to_string(begun.column);
        }
        diagnostics.error(origin_of(parser.problem_mark), message);
        return result;
    }
    std::unique_ptr<yaml_document_t, void (*)(yaml_document_t*)> document_owner(
        &document, yaml_document_delete);
    FrontMatterReader(document, result, diagnostics).read();
    return result;
}

} // namespace tessel
