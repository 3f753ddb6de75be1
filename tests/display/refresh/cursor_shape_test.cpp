#include "runtime/display/refresh/detail/cursor_shape.h"

#include <gtest/gtest.h>

namespace runtime {
namespace {

struct ShapeCase {
    int start;
    int stop;
    int cellHeight;
    int first;
    int count;
};

// clang-format off
constexpr ShapeCase ShapeCases[] = {
    // start stop height  first count
    {0,  0,  16, 0,  1 },  // stop 0, start 0: the top row
    {5,  0,  16, 0,  0 },  // stop 0, start not 0: nothing
    {10, 3,  16, 3,  13},  // stop below start: from stop to the bottom
    {30, 20, 16, 0,  0 },  // ... nothing when stop lies below the cell
    {2,  2,  16, 2,  1 },  // equal lines up to 3: that row
    {4,  4,  16, 14, 1 },  // a new text page's shape: the last row but one in a 16-row cell
    {4,  4,  8,  7,  1 },  // ... and the last row in an 8-row cell
    {6,  7,  16, 13, 2 },  // one apart: bottom two, above the last row
    {6,  7,  14, 12, 2 },
    {5,  7,  16, 12, 3 },  // two apart: bottom three
    {4,  12, 16, 8,  8 },  // further apart: the lower half, last row included
    {4,  12, 8,  4,  4 },
    {0,  15, 16, 0,  16},  // from the top to past 3: down to the bottom
    {1,  3,  16, 1,  3 },  // from the top to at most 3: those rows
    {0,  5,  8,  0,  8 },
    {2,  3,  16, 2,  2 },
    {2,  4,  16, 12, 3 },
    {2,  4,  8,  5,  3 },
    {2,  9,  16, 2,  14},
};
// clang-format on

TEST(CursorShape, LightsTheRowsOfTheShapeTable) {
    for (const ShapeCase& shape : ShapeCases) {
        // Given a start and stop line in a cell; When the rows are looked up
        const CursorRows rows = CursorShapeRows(shape.start, shape.stop, shape.cellHeight);
        // Then they are the table's rows
        EXPECT_EQ(rows.count, shape.count)
            << shape.start << "/" << shape.stop << " in " << shape.cellHeight;
        if (shape.count > 0) {
            EXPECT_EQ(rows.first, shape.first)
                << shape.start << "/" << shape.stop << " in " << shape.cellHeight;
        }
    }
}

} // namespace
} // namespace runtime
