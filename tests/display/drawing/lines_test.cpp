#include "runtime/display/drawing/lines.h"

#include <algorithm>
#include <set>

#include "tests/display/drawing/drawing_fixture.h"

namespace runtime {
namespace {

constexpr std::uint32_t BothPointsAndColour = LineFirstPointGiven | LineColourGiven;

class Lines : public DrawingTest {};

TEST_F(Lines, DiagonalOfTheGameDrawsOnePixelAColumnFromEndToEnd) {
    // Given the mode 1 screen
    // When the game's diagonal is drawn in colour 1
    DrawLine(30, 30, 289, 169, 1, LineKindLine, 0, BothPointsAndColour);

    // Then 260 pixels are set, one in each column 30..289, going down steadily
    const std::vector<Pixel> lit = screen.Lit();
    ASSERT_EQ(lit.size(), 260u);
    std::set<std::int32_t> columns;
    for (const auto& [x, y] : lit) {
        columns.insert(x);
        EXPECT_EQ(screen.At(x, y), 1u);
        // Within half a pixel of the true line, as the rounding allows.
        EXPECT_LE(std::abs((y - 30) * 259 - (x - 30) * 139), 259 / 2 + 1) << x << "," << y;
    }
    EXPECT_EQ(columns.size(), 260u);
    EXPECT_EQ(*columns.begin(), 30);
    EXPECT_EQ(*columns.rbegin(), 289);
    EXPECT_EQ(screen.At(30, 30), 1u);
    EXPECT_EQ(screen.At(289, 169), 1u);
    EXPECT_EQ(screen.record.lastX, 289);
    EXPECT_EQ(screen.record.lastY, 169);
    EXPECT_EQ(screen.record.drawColour, 1u);
}

TEST_F(Lines, BoxDrawsItsFourEdgesEachStartingTheStyleAfresh) {
    // Given a style that draws the first pixel of every sixteen
    // When the game's box is drawn from its lower left corner
    DrawLine(30, 169, 289, 30, 2, LineKindBox, 0x8000, BothPointsAndColour | LineStyleGiven);

    // Then each edge starts at its corner and runs right, up, left and down in turn
    std::set<Pixel> expected;
    for (std::int32_t i = 0; i <= 259; i += 16) {
        expected.insert({30 + i, 169}); // right along row 169
        expected.insert({289 - i, 30}); // left along row 30
    }
    for (std::int32_t i = 0; i <= 139; i += 16) {
        expected.insert({289, 169 - i}); // up along column 289
        expected.insert({30, 30 + i});   // down along column 30
    }
    const std::vector<Pixel> lit = screen.Lit();
    EXPECT_EQ(std::set<Pixel>(lit.begin(), lit.end()), expected);
    EXPECT_EQ(screen.record.lastX, 289);
    EXPECT_EQ(screen.record.lastY, 30);
}

TEST_F(Lines, SolidBoxSetsExactlyTheBorderOfTheRectangle) {
    DrawLine(30, 169, 289, 30, 1, LineKindBox, 0, BothPointsAndColour);

    const std::vector<Pixel> lit = screen.Lit();
    EXPECT_EQ(lit.size(), 2u * 260 + 2u * 138);
    for (const auto& [x, y] : lit) {
        EXPECT_TRUE(x == 30 || x == 289 || y == 30 || y == 169) << x << "," << y;
        EXPECT_TRUE(x >= 30 && x <= 289 && y >= 30 && y <= 169) << x << "," << y;
    }
}

TEST_F(Lines, StyleBitsPickThePixelsFromBit15On) {
    struct Case {
        std::uint16_t style;
        std::vector<std::int32_t> columns;
    };
    const Case cases[] = {
        {0xF0F0, {0, 1, 2, 3, 8, 9, 10, 11}                            },
        {0x8001, {0, 15}                                               },
        {0x0000, {}                                                    },
        {0xFFFF, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    };
    for (const Case& test : cases) {
        // Given a clear screen
        std::fill(screen.storage.begin(), screen.storage.end(), 0);
        // When a 16-pixel horizontal line is drawn with the style
        DrawLine(0, 5, 15, 5, 1, LineKindLine, test.style, BothPointsAndColour | LineStyleGiven);
        // Then exactly the pixels of its set bits are drawn
        std::vector<std::int32_t> columns;
        for (const auto& [x, y] : screen.Lit()) {
            columns.push_back(x);
        }
        EXPECT_EQ(columns, test.columns) << std::hex << test.style;
    }
}

TEST_F(Lines, LineWhollyOutsideTheViewDrawsNothingButMovesTheLastPoint) {
    const float lines[][4] = {
        {-50, 10,  -1,  90 }, // left
        {400, 10,  330, 199}, // right
        {10,  -5,  300, -1 }, // above
        {10,  200, 300, 250}, // below
        {-10, 5,   5,   -10}, // across the corner, missing it
    };
    for (const auto& line : lines) {
        DrawLine(line[0], line[1], line[2], line[3], 1, LineKindLine, 0, BothPointsAndColour);
        EXPECT_TRUE(screen.Lit().empty()) << line[0] << "," << line[1];
        EXPECT_EQ(screen.record.lastX, line[2]);
    }
}

TEST_F(Lines, LineEnteringTheViewKeepsItsStyleInStepWithTheCutPixels) {
    const float lines[][4] = {
        {-7,  40, 100, 40 }, // from the left
        {60,  -9, 60,  120}, // from above
        {-5,  -5, 50,  50 }, // diagonal through the corner
        {300, 10, 330, 10 }, // leaving on the right
    };
    for (const auto& line : lines) {
        // Given the line drawn with a view that holds all of it
        TestImage whole(400, 300, 1, 1);
        whole.record.viewOriginX = 20;
        whole.record.viewOriginY = 20;
        whole.record.coordinateMode = 1;
        DestinationImage.Set(2, &whole.record);
        DrawLine(line[0], line[1], line[2], line[3], 1, LineKindLine, 0xE4C9,
                 BothPointsAndColour | LineStyleGiven);
        // When it is drawn on the screen, whose view cuts it
        DestinationImage.Set(1, &screen.record);
        std::fill(screen.storage.begin(), screen.storage.end(), 0);
        DrawLine(line[0], line[1], line[2], line[3], 1, LineKindLine, 0xE4C9,
                 BothPointsAndColour | LineStyleGiven);
        // Then the pixels inside the screen are the same
        for (std::int32_t y = 0; y < 200; ++y) {
            for (std::int32_t x = 0; x < 320; ++x) {
                ASSERT_EQ(screen.At(x, y), whole.At(x + 20, y + 20))
                    << x << "," << y << " of line from " << line[0] << "," << line[1];
            }
        }
        EXPECT_FALSE(screen.Lit().empty());
    }
}

TEST(ClipLine, MovesEndsOntoTheEdgesAndCountsThePixelsCutFromTheStart) {
    struct Case {
        std::int32_t x1, y1, x2, y2;
        ClippedLine expected;
    };
    // The view is 0..99 by 0..49.
    const Case cases[] = {
        {10,  10,  20,  30,  {true, 10, 10, 20, 30, 0} }, // inside
        {-10, 10,  20,  10,  {true, 0, 10, 20, 10, 10} }, // from the left
        {10,  10,  150, 10,  {true, 10, 10, 99, 10, 0} }, // to the right
        {50,  -20, 50,  80,  {true, 50, 0, 50, 49, 20} }, // top to bottom
        {120, 60,  90,  30,  {true, 99, 39, 90, 30, 21}}, // from the lower right corner area
        {-1,  0,   1,   1,   {true, 0, 0, 1, 1, 1}     }, // edge at y 0.5: ties to even
        {-3,  0,   1,   2,   {true, 0, 2, 1, 2, 3}     }, // edge at y 1.5: ties to even
        {5,   5,   5,   5,   {true, 5, 5, 5, 5, 0}     }, // a point inside
        {-5,  5,   -5,  5,   {}                        }, // a point outside
        {-10, 5,   5,   -10, {}                        }, // passes the corner outside
    };
    for (const Case& test : cases) {
        const ClippedLine line = ClipLine(test.x1, test.y1, test.x2, test.y2, 0, 0, 99, 49);
        EXPECT_EQ(line.visible, test.expected.visible) << test.x1 << "," << test.y1;
        if (test.expected.visible) {
            EXPECT_EQ(line.x1, test.expected.x1) << test.x1 << "," << test.y1;
            EXPECT_EQ(line.y1, test.expected.y1) << test.x1 << "," << test.y1;
            EXPECT_EQ(line.x2, test.expected.x2) << test.x1 << "," << test.y1;
            EXPECT_EQ(line.y2, test.expected.y2) << test.x1 << "," << test.y1;
            EXPECT_EQ(line.cutFromStart, test.expected.cutFromStart) << test.x1 << "," << test.y1;
        }
    }
}

TEST_F(Lines, PartsNotGivenComeFromTheLastPointAndTheForeground) {
    // Given a last point of (10, 10) and foreground 2
    screen.record.lastX = 10;
    screen.record.lastY = 10;
    screen.record.foreground = 2;

    // When a line goes from (last + (5, 5)) to (that + (3, 0)) with no colour
    DrawLine(5, 5, 3, 0, 1, LineKindLine, 0,
             LineFirstPointGiven | LineFirstPointRelative | LineSecondPointRelative);

    // Then it runs from (15, 15) to (18, 15) in the foreground, which becomes the draw colour
    EXPECT_EQ(screen.Lit(), (std::vector<Pixel>{
                                {15, 15},
                                {16, 15},
                                {17, 15},
                                {18, 15}
    }));
    EXPECT_EQ(screen.At(15, 15), 2u);
    EXPECT_EQ(screen.record.drawColour, 2u);
    EXPECT_EQ(screen.record.lastX, 18);
    EXPECT_EQ(screen.record.lastY, 15);

    // When a line is given only its second point, it starts at the last point
    DrawLine(0, 0, 18, 17, 3, LineKindLine, 0, LineColourGiven);
    EXPECT_EQ(screen.At(18, 16), 3u);
    EXPECT_EQ(screen.At(18, 17), 3u);
}

TEST_F(Lines, FilledBoxIsClampedToTheViewAndTakesNoStyle) {
    // Given a view of 100..199 by 50..149
    screen.record.clipLeft = 100;
    screen.record.clipTop = 50;
    screen.record.clipRight = 199;
    screen.record.clipBottom = 149;

    // When a filled box reaching past the view's lower right is drawn corner to corner reversed
    DrawLine(250, 180, 190, 140, 1, LineKindFilledBox, 0x0000,
             BothPointsAndColour | LineStyleGiven);

    // Then exactly 190..199 by 140..149 is filled
    const std::vector<Pixel> lit = screen.Lit();
    EXPECT_EQ(lit.size(), 100u);
    EXPECT_EQ(lit.front(), Pixel(190, 140));
    EXPECT_EQ(lit.back(), Pixel(199, 149));

    // When a filled box lies wholly left of the view, nothing more is drawn
    DrawLine(0, 0, 99, 199, 2, LineKindFilledBox, 0, BothPointsAndColour);
    EXPECT_EQ(screen.Lit().size(), 100u);
}

TEST_F(Lines, TextImageRaises5AndPendingErrorStopsTheLine) {
    // Given a text destination
    TestImage text(80, 25, 2, 0);
    text.record.isText = 1;
    DestinationImage.Set(2, &text.record);
    // When a line is drawn, then error 5 is raised and the last point stays
    DrawLine(1, 1, 5, 5, 1, LineKindLine, 0, BothPointsAndColour);
    EXPECT_EQ(PendingError, IllegalFunctionCall);
    EXPECT_EQ(text.record.lastX, 0);

    // Given an error pending and the screen as destination
    DestinationImage.Set(1, &screen.record);
    // When a line is drawn, then nothing happens
    DrawLine(1, 1, 5, 5, 1, LineKindLine, 0, BothPointsAndColour);
    EXPECT_TRUE(screen.Lit().empty());
    EXPECT_EQ(screen.record.lastX, 0);
}

} // namespace
} // namespace runtime
