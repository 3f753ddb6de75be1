#include "runtime/sound/tones/tones.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

#include "platform/null/null_platform.h"
#include "runtime/core/statement.h"
#include "runtime/sound/audio_start.h"
#include "runtime/sound/files/sound_state.h"
#include "runtime/sound/tones/tone_queue.h"
#include "tests/sound/sound_fixture.h"

namespace runtime {
namespace {

// The tone queue with its player run by hand, as the event loop would.
class TonesTest : public SoundTest {
protected:
    // Runs the player as the event loop does, a millisecond of the clock apart, until the sound
    // at `position` in the queue has started.
    static void AdvanceUntilStarted(std::int32_t position) {
        for (std::uint32_t elapsedMs = 0; ToneQueue.readPosition <= position; ++elapsedMs) {
            ASSERT_LT(elapsedMs, 5000u) << "sound " << position << " never started";
            platform::null::AdvanceClock(1);
            AdvanceToneQueue();
        }
    }

    static SoundHandle QueuedAt(std::int32_t position) {
        return ToneQueue.handles[position];
    }

    static double SecondsOfSlot(SoundHandle handle) {
        for (const SoundSlot& slot : SoundSlots) {
            if (slot.handle == handle) {
                return slot.length;
            }
        }
        return -1.0;
    }
};

TEST_F(TonesTest, QueuedSoundsStartInOrderEachOnceThePreviousHasEndedAndClosesIt) {
    // Given the start silence and two short tones behind it
    QueueTone(440.0, 0.05, false);
    QueueTone(880.0, 0.05, false);
    ASSERT_EQ(ToneQueue.writePosition, 3);
    const SoundHandle silence = QueuedAt(0);
    const SoundHandle first = QueuedAt(1);
    const SoundHandle second = QueuedAt(2);
    EXPECT_EQ(SuspendFlags, 0) << "no tone is waited for";

    // The first pass starts the silence: nothing came before it.
    AdvanceToneQueue();
    EXPECT_EQ(ToneQueue.started, 1);
    EXPECT_EQ(ToneQueue.readPosition, 1);
    EXPECT_EQ(SoundPlaying(silence), -1);
    // While it plays, passes leave the queue alone.
    AdvanceToneQueue();
    EXPECT_EQ(ToneQueue.readPosition, 1);
    EXPECT_EQ(SoundPlaying(first), 0);

    // Each next sound starts only after the one before has ended, which is then closed.
    AdvanceUntilStarted(1);
    EXPECT_FALSE(SoundIsOpen(silence));
    EXPECT_EQ(SoundPlaying(second), 0);
    AdvanceUntilStarted(2);
    EXPECT_FALSE(SoundIsOpen(first));
    EXPECT_EQ(ToneQueue.readPosition, 3);

    // The last sound stays open, once ended, until another is queued behind it.
    AdvanceUntilStopped(second);
    AdvanceToneQueue();
    EXPECT_TRUE(SoundIsOpen(second));
    QueueTone(440.0, 0.05, false);
    AdvanceToneQueue();
    EXPECT_FALSE(SoundIsOpen(second));
    EXPECT_EQ(SoundPlaying(QueuedAt(3)), -1);
    EXPECT_EQ(TakeError(), 0);
}

TEST_F(TonesTest, AWaitedToneBehindOtherSoundsHoldsTheProgramUntilItStartsNotUntilItEnds) {
    // Given a tone behind the start silence and a long tone the program waits for
    QueueTone(440.0, 0.1, false);
    QueueTone(880.0, 2.0, true);
    const SoundHandle before = QueuedAt(1);
    const SoundHandle waited = QueuedAt(2);
    EXPECT_EQ(WaitMarker, 2);
    EXPECT_EQ(SuspendFlags, ToneWaitSuspend);
    EXPECT_NE(EventPending, 0u);

    // When the event loop plays the queue on a thread of its own, the clock moving on while the
    // program waits, and the program reaches its statement check
    std::atomic<bool> finished{false};
    std::thread eventLoop([&] {
        while (!finished) {
            AdvanceToneQueue();
            if (WaitMarker != -1) {
                platform::null::AdvanceClock(16);
            }
            platform::SleepMs(1);
        }
    });
    StatementCheck(1);

    // Then the program goes on once the waited tone plays: the sounds before it have ended
    // and the tone itself has not.
    EXPECT_FALSE(SoundIsOpen(before));
    EXPECT_EQ(SoundPlaying(waited), -1);
    EXPECT_EQ(SuspendFlags, 0);
    EXPECT_EQ(WaitMarker, -1);
    finished = true;
    eventLoop.join();
    EXPECT_EQ(TakeError(), 0);
}

TEST_F(TonesTest, AfterCloseAllSoundsTheQueueDropsItsSoundsAndALaterTonePlaysWithoutAnError) {
    // Given the silence playing, a tone queued behind it and a program waiting for a third
    StartAudio();
    AdvanceToneQueue();
    QueueTone(440.0, 0.1, false);
    QueueTone(440.0, 0.1, true);
    const SoundHandle silence = QueuedAt(0);
    const SoundHandle dropped = QueuedAt(2);
    ASSERT_EQ(SoundPlaying(silence), -1);

    // When the program closes every sound
    CloseAllSounds();

    // Then nothing queued starts any more and the waiting program goes on
    EXPECT_EQ(SuspendFlags, 0);
    EXPECT_EQ(WaitMarker, -1);
    AdvanceToneQueue();
    EXPECT_EQ(ToneQueue.readPosition, ToneQueue.writePosition);

    // And a later tone starts at once: the sound before it in the ring, closed by the program,
    // is not asked about or closed a second time (either would raise 5 on the event loop's
    // thread).
    QueueTone(440.0, 0.1, false);
    const SoundHandle later = QueuedAt(ToneQueue.readPosition);
    AdvanceToneQueue();
    EXPECT_FALSE(SoundIsOpen(silence));
    EXPECT_FALSE(SoundIsOpen(dropped));
    EXPECT_EQ(SoundPlaying(later), -1);
    EXPECT_EQ(TakeError(), 0);
}

TEST_F(TonesTest, ClosingEverySoundWhileTheEventLoopStartsQueuedTonesFreesNothingItPlays) {
    // Given the event loop playing the queue on a thread of its own, as fast as it can
    StartAudio();
    std::atomic<bool> finished{false};
    std::thread eventLoop([&] {
        while (!finished) {
            AdvanceToneQueue();
            platform::null::AdvanceClock(1);
            std::this_thread::yield();
        }
    });

    // When the program queues tones and closes every sound over and over, so that the player
    // is often about to start a tone whose data the close frees
    for (int round = 0; round < 3000; ++round) {
        QueueTone(440.0, 0.001, false);
        QueueTone(440.0, 0.001, false);
        CloseAllSounds();
    }
    finished = true;
    eventLoop.join();

    // Then nothing faulted (the thread checker sees every hand-over), no error was raised on
    // either thread, and the last close left no sound behind and no tone to start.
    EXPECT_EQ(TakeError(), 0);
    for (const SoundSlot& slot : SoundSlots) {
        EXPECT_EQ(slot.handle, NoSound);
    }
    EXPECT_EQ(ToneQueue.readPosition, ToneQueue.writePosition);
}

TEST_F(TonesTest, WithoutAFreeSlotAToneIsDroppedAndTheProgramNotHeld) {
    StartAudio();
    for (int made = 1; made < SoundSlotCount; ++made) {
        ASSERT_NE(MakeRawSound(std::make_unique<std::uint8_t[]>(4), 4), NoSound);
    }
    QueueTone(440.0, 0.1, true);
    EXPECT_EQ(ToneQueue.writePosition, 1) << "the start silence alone";
    EXPECT_EQ(SuspendFlags, 0);
    EXPECT_EQ(WaitMarker, -1);
    EXPECT_EQ(TakeError(), 0);
}

TEST_F(TonesTest, PlayToneChecksItsRangesAndQueuesTicksOver18Point2SecondsToWaitFor) {
    struct Case {
        const char* name;
        double frequencyHz;
        double ticks;
        std::int32_t error;
        double queuedSeconds; // 0: nothing queued
    };
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"lowest frequency",              37.0,       1.0,        0, 1 / 18.2  },
        {"highest frequency",             32767.0,    1.0,        0, 1 / 18.2  },
        {"frequency 0 is silence",        0.0,        9.1,        0, 0.5       },
        {"a fraction of a tick",          440.0,      0.5,        0, 0.5 / 18.2},
        {"0 ticks does nothing",          440.0,      0.0,        0, 0.0       },
        {"0 ticks at frequency 0",        0.0,        0.0,        0, 0.0       },
        {"below the lowest frequency",    36.9,       1.0,        5, 0.0       },
        {"above the highest frequency",   32767.5,    1.0,        5, 0.0       },
        {"negative frequency",            -440.0,     1.0,        5, 0.0       },
        {"negative ticks",                440.0,      -1.0,       5, 0.0       },
        {"more than 65535 ticks",         440.0,      65535.5,    5, 0.0       },
        {"a frequency that is no number", notANumber, 1.0,        5, 0.0       },
        {"ticks that are no number",      440.0,      notANumber, 5, 0.0       },
    };
    for (const Case& c : cases) {
        ResetAudio();
        ResetRunState();
        StartAudio();
        PlayTone(c.frequencyHz, c.ticks);
        EXPECT_EQ(TakeError(), c.error) << c.name;
        if (c.queuedSeconds == 0.0) {
            EXPECT_EQ(ToneQueue.writePosition, 1) << c.name;
            EXPECT_EQ(SuspendFlags, 0) << c.name;
        } else {
            ASSERT_EQ(ToneQueue.writePosition, 2) << c.name;
            // Cut at its last rise, a tone is less than a period of 37 Hz short of its duration.
            const double seconds = SecondsOfSlot(QueuedAt(1));
            EXPECT_LE(seconds, c.queuedSeconds + 1e-9) << c.name;
            EXPECT_GT(seconds, c.queuedSeconds - 1.0 / 37.0) << c.name;
            EXPECT_EQ(WaitMarker, 1) << c.name;
            EXPECT_EQ(SuspendFlags, ToneWaitSuspend) << c.name;
        }
    }
}

TEST_F(TonesTest, WhileAnErrorIsPendingPlayToneAndBeepDoNothing) {
    StartAudio();
    PendingError = IllegalFunctionCall;
    PlayTone(440.0, 1.0);
    PlayTone(1.0, 1.0);
    Beep();
    EXPECT_EQ(ToneQueue.writePosition, 1);
    EXPECT_EQ(TakeError(), IllegalFunctionCall);
}

TEST_F(TonesTest, BeepQueuesTheBellsToneWithoutHoldingTheProgram) {
    Beep();
    ASSERT_EQ(ToneQueue.writePosition, 2);
    EXPECT_DOUBLE_EQ(SecondsOfSlot(QueuedAt(1)), 4388 / 22050.0);
    EXPECT_EQ(SuspendFlags, 0);
    EXPECT_EQ(WaitMarker, -1);
    EXPECT_EQ(TakeError(), 0);
}

} // namespace
} // namespace runtime
