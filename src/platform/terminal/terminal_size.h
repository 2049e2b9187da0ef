#pragma once
// The terminal sizes the reader can use: at least 80 columns and 24 rows; at most 255 rows
// are drawn on.

#include <string>

namespace tessel {

constexpr int fewest_terminal_columns = 80;
constexpr int fewest_terminal_rows = 24;

// True when a terminal of `columns` x `rows` is large enough; else `why` names both sizes.
bool terminal_size_fits(int columns, int rows, std::string& why);
// The line shown while a terminal of `columns` x `rows` is too small, in at most `columns` - 1
// characters (a shorter form where the long one does not fit); its length.
int too_small_line(char (&line)[96], int columns, int rows);
// The rows the reader draws on for a terminal `rows` high.
int rows_used(int rows);

} // namespace tessel
