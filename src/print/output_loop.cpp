#include "print/output_loop.h"

#include "print/output_character.h"
#include "print/page_header.h"
#include "print/print_range.h"
#include "prompts/message_line.h"
#include "viewer/command_bar.h"
#include "viewer/volumes.h"

namespace tessel {

namespace {

// True when Esc was typed; any other character waiting is read and dropped.
bool escape_typed(ViewerState& v) {
    Keyboard& keyboard = v.platform.keyboard;
    return keyboard.key_available() && keyboard.read_character() == key_escape;
}

enum class OutputEnd { range_sent, cancelled, out_of_disk_space };

void report_out_of_disk_space(ViewerState& v) {
    bell(v);
    notice(v, "Out of disk space");
}

// A failed write to the output file ends the job; what was written stays.
bool out_of_disk_space(ViewerState& v) {
    if (!v.to_file || !v.output_error_flag) {
        return false;
    }
    report_out_of_disk_space(v);
    return true;
}

// The page break: form feed, the pause question, the next page header. False when the
// answer to "Continue with next page" was no.
bool break_page(ViewerState& v, PrintJobState& job) {
    OutputStream& output = *job.output;
    if (!v.to_file) {
        const uint8_t feed = form_feed;
        output.write(&feed, 1);
    }
    ++v.page_number;
    if (job.pause_after_each_page) {
        if (!yes_no_question(v, "Continue with next page")) {
            return false;
        }
        printing_banner(v);
    }
    if (!v.to_file) {
        page_header(v, output);
    }
    v.work_line = 0;
    return true;
}

// The first page's number and header.
void start_first_page(ViewerState& v, PrintJobState& job) {
    v.page_number = 1;
    v.work_line = 0;
    if (!v.to_file) {
        page_header(v, *job.output);
    }
}

// Sends the range, or as much of it as the keyboard and the output let through.
OutputEnd send_range(ViewerState& v, PrintJobState& job) {
    OutputStream& output = *job.output;
    uint16_t& lines_on_page = v.work_line;
    bool inside_a_line = false;
    uint16_t position = job.range.first;
    while (position <= job.range.last) {
        if (escape_typed(v)) {
            draw_command_bar(v);
            return OutputEnd::cancelled;
        }
        if (lines_on_page == v.page_length - lines_off_each_page && !inside_a_line) {
            if (!break_page(v, job)) {
                return OutputEnd::cancelled;
            }
        }
        while (v.character(position) == link_marker) {
            // The marker and the digits of its line number are not sent; style codes between
            // them are. A link straight after another is passed over the same way.
            ++position;
            while (is_style_code(v.character(position))) {
                output_character(v, output, v.character(position));
                if (out_of_disk_space(v)) {
                    return OutputEnd::out_of_disk_space;
                }
                ++position;
            }
            while (is_digit(v.character(position))) {
                ++position;
            }
        }
        const uint8_t c = v.character(position);
        output_character(v, output, c);
        if (out_of_disk_space(v)) {
            return OutputEnd::out_of_disk_space;
        }
        inside_a_line = true;
        if (c == carriage_return) {
            ++lines_on_page;
            inside_a_line = false;
        }
        ++position;
    }
    return OutputEnd::range_sent;
}

// The whole book: every volume in order, each from a new page, the page numbers running on.
// The volume on screen is indexed again at the end.
OutputEnd send_every_volume(ViewerState& v, PrintJobState& job) {
    const uint8_t shown_volume = v.volume;
    OutputEnd end = OutputEnd::range_sent;
    for (uint8_t volume = 1; volume <= v.volumes.count && end == OutputEnd::range_sent; ++volume) {
        select_volume(v, volume);
        if (volume > 1 && !break_page(v, job)) {
            end = OutputEnd::cancelled;
            break;
        }
        job.range = whole_document_range(v);
        end = send_range(v, job);
    }
    select_volume(v, shown_volume);
    return end;
}

} // namespace

void output_loop(ViewerState& v, PrintJobState& job) {
    OutputStream& output = *job.output;
    start_first_page(v, job);
    const OutputEnd end =
        v.screen_only || !has_volumes(v) ? send_range(v, job) : send_every_volume(v, job);
    if (end == OutputEnd::range_sent && !v.to_file) {
        for (uint16_t line = v.work_line; line < last_page_fill_lines; ++line) {
            write_line_end(output);
        }
    }
    output.close();
    job.output = nullptr;
    // A file may hold its last bytes back until it is closed; when they cannot be written out
    // the file is short, and the user hears of it as of any other failed write.
    if (v.to_file && end != OutputEnd::out_of_disk_space && output.take_error()) {
        report_out_of_disk_space(v);
    }
}

} // namespace tessel
