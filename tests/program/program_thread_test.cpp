#include "runtime/program/program_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/null/null_platform.h"
#include "runtime/core/errors.h"
#include "runtime/core/run_state.h"
#include "runtime/core/timer_slots.h"
#include "runtime/input/keys/key_buffer.h"
#include "runtime/program/routine.h"
#include "runtime/values/string_store.h"

namespace runtime {
namespace {

std::atomic<int> StatementsRun{0};
std::atomic<int> StatementsAfterError{0};

// A program that runs statements until it is stopped.
void EndlessProgram() {
    Routine program;
    for (std::uint32_t line = 1;; ++line) {
        program.Statement(line, [] {
            ++StatementsRun;
            platform::SleepMs(1);
        });
    }
}

// A program whose one statement runs until the test lets it end.
std::atomic<bool> StatementMayEnd{false};
void ProgramInALongStatement() {
    Routine program;
    program.Statement(1, [] {
        ++StatementsRun;
        while (!StatementMayEnd) {
            platform::SleepMs(1);
        }
    });
}

// A program whose second statement fails.
void FailingProgram() {
    Routine program;
    program.Statement(1, [] { ++StatementsRun; });
    program.Statement(2, [] { RaiseError(5); });
    program.Statement(3, [] { ++StatementsAfterError; });
}

class ProgramThreadTest : public testing::Test {
protected:
    void SetUp() override {
        platform::null::Reset();
        ResetRunState();
        ResetTimerSlots();
        ResetStringStores();
        PendingError = 0;
        StatementsRun = 0;
        StatementsAfterError = 0;
    }
    // The main thread's side of shutdown; the workers must stop in time.
    void ShutDown() {
        RaiseStopRequest();
        ASSERT_TRUE(JoinWorkerThreads(10000));
    }
};

TEST_F(ProgramThreadTest, StopRequestEndsTheProgramAtItsNextCheckAndBothWorkersReport) {
    std::string error;
    ASSERT_TRUE(StartWorkerThreads(EndlessProgram, error)) << error;
    while (StatementsRun < 3) {
        platform::SleepMs(1);
    }

    ShutDown();

    EXPECT_EQ(ThreadsDone, ProgramThreadDone | TimerThreadDone);
    const int runAtStop = StatementsRun;
    platform::SleepMs(20);
    EXPECT_EQ(StatementsRun, runAtStop);
}

TEST_F(ProgramThreadTest, AProgramThreadThatReachesNoCheckIsWaitedForOnlyUpToTheLimit) {
    StatementMayEnd = false;
    std::string error;
    ASSERT_TRUE(StartWorkerThreads(ProgramInALongStatement, error)) << error;
    while (StatementsRun == 0) {
        platform::SleepMs(1);
    }
    RaiseStopRequest();

    // While the statement runs the program thread cannot stop: the wait gives up, and only the
    // timer thread ends (on a loaded machine perhaps after the wait's limit).
    EXPECT_FALSE(JoinWorkerThreads(50));
    for (int waited = 0; waited < 10000 && ThreadsDone != TimerThreadDone; ++waited) {
        platform::SleepMs(1);
    }
    EXPECT_EQ(ThreadsDone, TimerThreadDone);

    // and once the statement ends, the program thread stops at its check
    StatementMayEnd = true;
    EXPECT_TRUE(JoinWorkerThreads(10000));
    EXPECT_EQ(ThreadsDone, ProgramThreadDone | TimerThreadDone);
}

TEST_F(ProgramThreadTest, AnsweringNoEndsTheProgramWithoutRunningMore) {
    platform::null::Get().nextAnswer = platform::MessageBoxAnswer::No;
    std::string error;
    ASSERT_TRUE(StartWorkerThreads(FailingProgram, error)) << error;
    while (ProgramEnded == 0) {
        platform::SleepMs(1);
    }

    ShutDown();

    EXPECT_EQ(StatementsRun, 1);
    EXPECT_EQ(StatementsAfterError, 0);
    EXPECT_EQ(ThreadsDone, ProgramThreadDone | TimerThreadDone);
}

TEST_F(ProgramThreadTest, AnsweringYesGoesOnWithTheNextStatement) {
    platform::null::Get().nextAnswer = platform::MessageBoxAnswer::Yes;
    std::string error;
    ASSERT_TRUE(StartWorkerThreads(FailingProgram, error)) << error;
    // The routine returns after its last statement, which ends the program.
    while (ProgramEnded == 0) {
        platform::SleepMs(1);
    }

    ShutDown();

    EXPECT_EQ(StatementsAfterError, 1);
}

TEST_F(ProgramThreadTest, StopRequestWakesAProgramThreadWaitingForAKey) {
    // Given a wait for a key whose bound lies far beyond the stop
    const std::uint32_t seen = KeyArrivals();
    std::thread mainThread([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        RaiseStopRequest();
    });

    // When shutdown begins, the wait ends with it
    EXPECT_TRUE(WaitForKeyArrivalFor(seen, 60000));
    mainThread.join();
    EXPECT_EQ(StopRequest, 1);
}

} // namespace
} // namespace runtime
