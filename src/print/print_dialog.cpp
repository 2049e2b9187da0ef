#include "print/print_dialog.h"

#include "print/page_length_input.h"
#include "print/print_range.h"
#include "print/printer_ready.h"
#include "prompts/line_editor.h"
#include "prompts/message_line.h"
#include "viewer/command_bar.h"

namespace tessel {

namespace {

constexpr int file_name_column = 15;
constexpr int file_name_field_length = 28;
constexpr const char* not_a_file_notice = "    NOT A FILE  ";

// The Epson command ESC "C" n: the page length in lines.
constexpr uint8_t set_page_length_command[2] = {27, 'C'};

// Reads characters, upper-cased, until one is `first`, `second` or Esc, and returns it. An
// extended key is read as two characters: its 0 is ignored, its scan code may count.
uint8_t read_choice(ViewerState& v, uint8_t first, uint8_t second) {
    for (;;) {
        const uint8_t c = upper_cased(v.platform.keyboard.read_character());
        if (c == first || c == second || c == key_escape) {
            return c;
        }
    }
}

// The file questions and inputs; opens the output file.
bool file_dialog(ViewerState& v, PrintJobState& job) {
    v.send_style_characters_to_file = yes_no_question(v, "Send special style characters to file");
    prompt(v, "Send to file: ");
    const ShortString name = edit_line(v, file_name_column, v.screen_rows, "OUTFILE",
                                       file_name_field_length, v.edit_result);
    if (v.edit_result == 0) {
        return false;
    }
    draw_command_bar(v);
    // Only a regular file is ever written: a device, a named pipe, a socket, a folder or a
    // symbolic link by that name is refused, and nothing put there after the question is
    // written to either.
    Files& files = v.platform.files;
    const NameKind kind = files.kind_of(name);
    if (kind == NameKind::not_a_file) {
        notice(v, not_a_file_notice);
        return false;
    }
    const bool replace = kind == NameKind::regular_file;
    if (replace && !yes_no_question(v, "File already exists.  Overwrite")) {
        return false;
    }
    job.output = files.create(name, replace);
    if (job.output == nullptr) {
        notice(v,
               files.kind_of(name) == NameKind::not_a_file ? not_a_file_notice : "File not found");
        return false;
    }
    prompt(v, "  SENDING TO FILE ");
    return true;
}

// The printer questions and inputs; opens the printer and sends the page length.
bool printer_dialog(ViewerState& v, PrintJobState& job) {
    if (!v.screen_only) {
        if (!page_length_input(v)) {
            return false;
        }
        draw_command_bar(v);
        job.pause_after_each_page = yes_no_question(v, "Pause after each page");
    }
    v.send_epson_codes = yes_no_question(v, "Send standard Epson printer codes");
    printing_banner(v);
    OutputStream& printer = v.platform.printer.open();
    job.output = &printer;
    const uint8_t page_length = static_cast<uint8_t>(v.page_length);
    printer.write(set_page_length_command, 2);
    printer.write(&page_length, 1);
    return true;
}

} // namespace

bool print_dialog(ViewerState& v, PrintJobState& job) {
    job = PrintJobState{};
    job.range = whole_document_range(v);
    v.to_file = false;
    if (v.print_to_file_allowed) {
        prompt(v, "Send to <P>rinter or <F>ile ? ");
        const uint8_t choice = read_choice(v, 'P', 'F');
        if (choice == key_escape) {
            return false;
        }
        v.to_file = choice == 'F';
        draw_command_bar(v);
    }
    prompt(v, "<S>creen only or <W>hole manuscript ? ");
    const uint8_t choice = read_choice(v, 'S', 'W');
    if (choice == key_escape) {
        return false;
    }
    v.screen_only = choice == 'S';
    if (v.screen_only) {
        job.range = screen_only_range(v);
    }
    draw_command_bar(v);
    if (!v.to_file && !printer_ready(v)) {
        bell(v);
        notice(v, "   PRINTER NOT READY   ");
        return false;
    }
    return v.to_file ? file_dialog(v, job) : printer_dialog(v, job);
}

} // namespace tessel
