#include "runtime/program/program_end.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "runtime/core/run_state.h"
#include "runtime/core/timer_slots.h"
#include "runtime/display/pages/refresh_handshake.h"
#include "runtime/input/keys/key_buffer.h"
#include "runtime/program/program_thread.h"
#include "tests/display/text/text_fixture.h"

namespace runtime {
namespace {

// The closing prompt on a real program thread. The prompt's wait sleeps until something wakes
// it, so each way out is checked: a key typed at the prompt, and a stop (the window closed).
class ClosingPrompt : public TextScreen {
protected:
    void SetUp() override {
        TextScreen::SetUp();
        ResetRunState();
        ResetTimerSlots();
        ResetKeyBuffer();
        // EndProgram turns the automatic display on just before its wait: the sign that the
        // keys typed before the prompt are drained.
        AutoDisplay = 0;
        std::string error;
        ASSERT_TRUE(StartWorkerThreads(EndProgram, error)) << error;
    }

    void TearDown() override {
        RaiseStopRequest();
        EXPECT_TRUE(JoinWorkerThreads(10000));
        AutoDisplay = 1;
        TextScreen::TearDown();
    }

    // Waits (up to a generous limit) until `condition` holds.
    template <typename Condition> static bool Eventually(Condition condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    static void WaitForPrompt() {
        ASSERT_TRUE(Eventually([] { return AutoDisplay == 1; }));
        // Let the program thread fall asleep in its wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
};

TEST_F(ClosingPrompt, AKeyTypedAtThePromptEndsTheProgram) {
    WaitForPrompt();
    EXPECT_EQ(ProgramEnded, 0);

    ASSERT_TRUE(AppendKey({'a', 30}));

    EXPECT_TRUE(Eventually([] { return ProgramEnded != 0; }));
    EXPECT_TRUE(Eventually([] { return (ThreadsDone & ProgramThreadDone) != 0; }));
}

TEST_F(ClosingPrompt, AStopWithoutAKeyEndsTheWait) {
    WaitForPrompt();

    RaiseStopRequest();

    EXPECT_TRUE(JoinWorkerThreads(10000));
    EXPECT_EQ(ProgramEnded, 0);
}

} // namespace
} // namespace runtime
