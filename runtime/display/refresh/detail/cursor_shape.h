// The text cursor's shape: which rows of a character cell the cursor lights, from the start and
// stop lines a program sets. The table follows the legacy video card's habits, not the lines
// literally: most shapes are moved to the bottom of the cell.
#pragma once

namespace runtime {

// Rows lit, counted from 0 at the top of the cell: `count` rows from `first` downward.
struct CursorRows {
    int first = 0;
    int count = 0;
};

// The rows lit by a cursor with start line `start` and stop line `stop` in a cell
// `cellHeight` rows high; always inside the cell, possibly empty.
CursorRows CursorShapeRows(int start, int stop, int cellHeight);

} // namespace runtime
