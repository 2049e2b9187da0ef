#include "platform/terminal/terminal_size.h"

#include "platform/video.h"

#include <cstdio>

namespace tessel {

bool terminal_size_fits(int columns, int rows, std::string& why) {
    if (columns >= fewest_terminal_columns && rows >= fewest_terminal_rows) {
        return true;
    }
    why = "the terminal is " + std::to_string(columns) + "x" + std::to_string(rows) +
          "; the reader needs at least " + std::to_string(fewest_terminal_columns) +
          " columns and " + std::to_string(fewest_terminal_rows) + " rows";
    return false;
}

int too_small_line(char (&line)[96], int columns, int rows) {
    // The long line where it fits the terminal's width (short of the last column), else the
    // short one, cut where even that does not fit.
    const int room = columns > 1 ? columns - 1 : 0;
    int length = std::snprintf(line, sizeof line, "The reader needs %dx%d; the terminal is %dx%d.",
                               fewest_terminal_columns, fewest_terminal_rows, columns, rows);
    if (length > room) {
        length = std::snprintf(line, sizeof line, "Needs %dx%d: %dx%d", fewest_terminal_columns,
                               fewest_terminal_rows, columns, rows);
    }
    if (length > room) {
        length = room;
    }
    line[length] = '\0';
    return length;
}

int rows_used(int rows) {
    return rows > most_screen_rows ? most_screen_rows : rows;
}

} // namespace tessel
