/*
 * Checks how a runtime error is recorded, described and reported after a statement. RaiseError
 * leaves its number in PendingError and sets EventPending; CheckAfterStatement turns them into a
 * message box and clears them. The null platform gives a prepared answer and records the boxes, so
 * no window is needed.
 */
#include "runtime/core/errors.h"

#include <gtest/gtest.h>

#include "platform/null/null_platform.h"
#include "runtime/core/run_state.h"
#include "runtime/core/statement.h"

namespace runtime {
namespace {

class ErrorsTest : public testing::Test {
protected:
    void SetUp() override {
        platform::null::Reset();
        ResetRunState();
        PendingError = 0;
    }
};

TEST_F(ErrorsTest, FirstErrorOfAStatementWinsAndBadNumbersBecomeFive) {
    RaiseError(11);
    RaiseError(6);
    EXPECT_EQ(PendingError, 11);
    EXPECT_EQ(EventPending, 1u);

    // Without this reset the 11 would still be pending and the next error would be ignored.
    PendingError = 0;
    RaiseError(-3);
    EXPECT_EQ(PendingError, IllegalFunctionCall);
}

TEST_F(ErrorsTest, MessagesComeFromTheTableAndUnlistedNumbersAreUnprintable) {
    const std::pair<int, std::string_view> cases[] = {
        {5,    "Illegal function call"},
        {76,   "Path not found"       },
        {258,  "Invalid handle"       },
        {15,   "Unprintable error"    },
        {77,   "Unprintable error"    },
        {1000, "Unprintable error"    },
    };
    for (const auto& [number, message] : cases) {
        EXPECT_EQ(ErrorMessage(number), message) << number;
    }
}

TEST_F(ErrorsTest, CriticalNumbersAreTheMemoryAndLibraryFailures) {
    for (int number : {256, 257, 259, 260, 502, 510, 517}) {
        EXPECT_TRUE(IsCriticalError(number)) << number;
    }
    // 258 sits between critical numbers, and 501 and 518 lie just outside 502 and 517.
    for (int number : {5, 258, 501, 518}) {
        EXPECT_FALSE(IsCriticalError(number)) << number;
    }
}

TEST_F(ErrorsTest, CheckReportsLineAndMessageAndYesGoesOn) {
    // The answer has to be in place first, because the box is answered during the check.
    platform::null::Get().nextAnswer = platform::MessageBoxAnswer::Yes;
    RaiseError(15);

    CheckAfterStatement(12);

    // Stops the test here if there is no box, since the next line takes the first one.
    ASSERT_EQ(platform::null::Get().messageBoxes.size(), 1u);
    const auto& box = platform::null::Get().messageBoxes[0];
    EXPECT_EQ(box.caption, "Unhandled Error #15");
    EXPECT_EQ(box.text, "Line:12\nUnprintable error\nContinue?");
    EXPECT_EQ(box.buttons, platform::MessageBoxButtons::YesNo);
    EXPECT_EQ(PendingError, 0);
    EXPECT_EQ(EventPending, 0u);
    EXPECT_EQ(ProgramEnded, 0);
}

TEST_F(ErrorsTest, CheckWithoutAnErrorShowsNothing) {
    // The flag is set without an error; the check must still clear it.
    EventPending = 1;

    CheckAfterStatement(3);

    EXPECT_TRUE(platform::null::Get().messageBoxes.empty());
    EXPECT_EQ(EventPending, 0u);
}

} // namespace
} // namespace runtime
