#include <gtest/gtest.h>

#include "scriptrun/operations.h"
#include "tests/display/drawing/drawing_fixture.h"

namespace scriptrun {
namespace {

class DrawingOperations : public runtime::DrawingTest {
protected:
    // Runs one script line and gives what it printed.
    std::string Run(std::string_view line) {
        Statement statement;
        std::string error;
        EXPECT_TRUE(ParseLine(line, 7, statement, error)) << error;
        const Operation* operation = FindOperation(statement.operation);
        EXPECT_NE(operation, nullptr) << line;
        Call call(statement);
        testing::internal::CaptureStdout();
        operation->run(call);
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(DrawingOperations, DashesAndTrailingFlagsBecomeThePassedBits) {
    // A line from the last point (5, 5) to (+3, 0) relative to it, colour and style not given
    screen.record.lastX = 5;
    screen.record.lastY = 5;
    Run("DrawLine - - 3 0 - - - 0 1");
    EXPECT_EQ(screen.Lit(), (std::vector<runtime::Pixel>{
                                {5, 5},
                                {6, 5},
                                {7, 5},
                                {8, 5}
    }));

    // A circle around the last point moved by (100, 50), aspect 1
    Run("DrawCircle 100 50 10 2 - - 1 1");
    EXPECT_EQ(screen.At(118, 55), 2u);
    EXPECT_EQ(screen.At(98, 55), 2u);
    EXPECT_EQ(screen.record.lastX, 108);

    Run("SetPixel 300 150 1");
    EXPECT_EQ(Run("GetPixel 300 150"), "7: 1\n");
    EXPECT_EQ(Run("GetPixel 320 0"), "");
    EXPECT_EQ(runtime::PendingError, runtime::IllegalFunctionCall);
}

} // namespace
} // namespace scriptrun
