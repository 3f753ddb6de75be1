#include "runtime/display/refresh/detail/cursor_shape.h"

#include <algorithm>

namespace runtime {

namespace {

CursorRows Span(int first, int last, int cellHeight) {
    first = std::max(first, 0);
    last = std::min(last, cellHeight - 1);
    return last < first ? CursorRows{} : CursorRows{first, last - first + 1};
}

// `rows` rows ending at the bottom of the cell; a 16-row cell keeps its last row dark, as the
// card did for these shapes.
CursorRows Bottom(int rows, int cellHeight) {
    const int last = cellHeight - 1 == 15 ? 14 : cellHeight - 1;
    return Span(last - rows + 1, last, cellHeight);
}

} // namespace

CursorRows CursorShapeRows(int start, int stop, int cellHeight) {
    const int last = cellHeight - 1;
    if (stop == 0) {
        return start == 0 ? Span(0, 0, cellHeight) : CursorRows{};
    }
    if (stop < start) {
        return Span(stop, last, cellHeight);
    }
    if (stop == start) {
        return start <= 3 ? Span(start, start, cellHeight) : Bottom(1, cellHeight);
    }
    if (start > 2) {
        switch (stop - start) {
        case 1:
            return Bottom(2, cellHeight);
        case 2:
            return Bottom(3, cellHeight);
        default:
            return Span(last - cellHeight / 2 + 1, last, cellHeight);
        }
    }
    if (start <= 1) {
        return stop <= 3 ? Span(start, stop, cellHeight) : Span(start, last, cellHeight);
    }
    // start is 2
    if (stop == 3) {
        return Span(2, 3, cellHeight);
    }
    return stop == 4 ? Bottom(3, cellHeight) : Span(2, last, cellHeight);
}

} // namespace runtime
