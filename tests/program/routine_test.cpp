/*
 * Checks what a routine does around its statements: which string arguments it may write in place,
 * how it borrows and returns frame space, and what a pending error or exhausted memory does to it.
 * A routine object does its work over its lifetime, so the tests use scopes and helper calls to
 * end that lifetime before they look at the result. The fixture clears the pending error and
 * rebuilds the string stores and temporary stack before each test.
 */
#include "runtime/program/routine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

#include "platform/null/null_platform.h"
#include "runtime/core/run_state.h"
#include "runtime/values/conventional_memory.h"

namespace runtime {
namespace {

class CalledRoutineTest : public testing::Test {
protected:
    void SetUp() override {
        PendingError = 0;
        ResetRunState();
        ClearConventionalMemory();
        ResetStringStores();
        CreateTempStack();
    }

    // Copies by the stored length, since the bytes need not end in a zero.
    static std::string Bytes(const StringValue* value) {
        return {reinterpret_cast<const char*>(value->bytes), value->length};
    }
};

// A routine that writes "xy" into its string argument's first bytes.
void Overwrite(StringValue* argument) {
    // Lives until Overwrite returns, so a fixed-length caller sees the change only after the call.
    // The write must go through the pointer Argument returns; writing through the parameter would
    // bypass the private copy.
    CalledRoutine routine;
    StringValue* own = routine.Argument(argument);
    routine.Statement(1, [&] { std::memcpy(own->bytes, "xy", 2); });
}

TEST_F(CalledRoutineTest, ReadOnlyAndFixedLengthArgumentsAreWorkedOnAsPrivateCopies) {
    // A literal is never written; a fixed-length caller string gets the copy back on exit.
    StringValue* literal = StringFromText("abcd");
    Overwrite(literal);
    EXPECT_EQ(Bytes(literal), "abcd");

    std::uint8_t field[4] = {'a', 'b', 'c', 'd'};
    StringValue* fixed = NewFixedLengthString(field, sizeof field);
    Overwrite(fixed);
    EXPECT_EQ(Bytes(fixed), "xycd");

    // A variable is the routine's to change.
    StringValue* variable = AssignString(NewString(0, false), StringFromText("abcd"));
    Overwrite(variable);
    EXPECT_EQ(Bytes(variable), "xycd");
}

TEST_F(CalledRoutineTest, FramesAreGivenBackAndBodiesSkippedWhileAnErrorIsPending) {
    struct Frame {
        std::int16_t counter;
    };
    std::uint8_t* const before = TempStack.current;
    {
        // The inner scope ends this routine, and with it the frame, before the stack position is
        // compared again.
        CalledRoutine routine;
        routine.TakeFrame<Frame>().counter = 5;
        EXPECT_EQ(TempStack.current, before + sizeof(Frame));
        EXPECT_FALSE(routine.Skipped());
    }
    EXPECT_EQ(TempStack.current, before);

    // Set before the routine is made, so that it starts with the error already pending.
    PendingError = IllegalFunctionCall;
    CalledRoutine routine;
    EXPECT_TRUE(routine.Skipped());
    // Cleared while the routine is still alive, so that its end does not meet the error.
    PendingError = 0;
}

TEST_F(CalledRoutineTest, MemoryRunningOutInAStatementIsReportedAndTheProgramGoesOn) {
    // The count of one message box and the answer that lets statement 8 run both rest on the null
    // platform's state after this reset.
    platform::null::Reset();
    Routine routine;
    bool nextRan = false;
    // Statement has to catch the exception itself: if it escaped, the test would end before
    // statement 8.
    routine.Statement(7, [] { throw std::bad_alloc(); });
    routine.Statement(8, [&] { nextRan = true; });
    ASSERT_EQ(platform::null::Get().messageBoxes.size(), 1u);
    EXPECT_EQ(platform::null::Get().messageBoxes[0].caption, "Unhandled Error #7");
    EXPECT_EQ(platform::null::Get().messageBoxes[0].text, "Line:7\nOut of memory\nContinue?");
    EXPECT_TRUE(nextRan);
}

} // namespace
} // namespace runtime
