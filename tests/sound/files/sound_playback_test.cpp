/*
 * Tests how an opened sound plays, pauses, stops, loops, changes position and obeys its limit,
 * volume and balance, on a mixer whose clock moves only when a test moves it. A test writes a
 * short file, opens it with requirement keywords and drives the handle it gets back, then checks
 * the runtime's answers, in places against what the platform itself reports. Several tests run one
 * loop body for the stream sound and for a slot sound, closing each handle before the next is
 * opened. A refused call shows only as a pending error, which TakeError reads and clears, so an
 * expected error has to be taken before the next check for none.
 */
#include "runtime/sound/files/sound_playback.h"

#include <atomic>
#include <functional>
#include <thread>

#include "platform/audio.h"
#include "platform/null/null_platform.h"
#include "runtime/sound/files/requirements.h"
#include "runtime/sound/files/sound_balance.h"
#include "runtime/sound/files/sound_state.h"
#include "tests/sound/sound_fixture.h"

namespace runtime {
namespace {

using SoundPlaybackTest = SoundTest;

// The stream sound and a slot sound, each with the keywords given added.
struct Kind {
    // Goes into the failure messages, since one loop body serves both kinds.
    const char* name;
    // Without a value, Open reports the requirements argument as not given; any text, even an
    // empty one, counts as given.
    std::optional<std::string_view> requirements;
};

// An empty stream text turns into no value, so the stream sound is opened with the argument left
// out, while the slot text is passed on as it is. The views are kept, not copied: the text must
// outlive the vector, which the literals passed here do.
std::vector<Kind> BothKinds(std::string_view stream, std::string_view slot) {
    return {
        {"stream", stream.empty() ? std::nullopt : std::optional(stream)},
        {"slot",   slot                                                 }
    };
}

TEST_F(SoundPlaybackTest, PositionCountsTheSecondsPlayedAndIs0OnceEnded) {
    const std::string tone = WriteTone("tone.wav", 0.6);
    for (const Kind& kind : BothKinds("", "SYNC")) {
        const std::int32_t handle = Open(tone, kind.requirements);
        EXPECT_EQ(SoundPosition(handle), 0.0) << kind.name;

        PlaySound(handle);
        platform::null::AdvanceClock(300);
        EXPECT_DOUBLE_EQ(SoundPosition(handle), 0.3) << kind.name;

        // 300 + 299 = 599 ms of the 600 ms tone: the last millisecond still counts as playing, and
        // the next one ends it.
        platform::null::AdvanceClock(299);
        EXPECT_EQ(SoundPlaying(handle), -1) << kind.name;
        platform::null::AdvanceClock(1);
        EXPECT_EQ(SoundPlaying(handle), 0) << kind.name;
        EXPECT_EQ(SoundPosition(handle), 0.0) << kind.name;
        CloseSound(handle);
    }
    // Nothing in the loop takes errors, so one raised in either pass is still pending here.
    EXPECT_EQ(TakeError(), 0);
}

TEST_F(SoundPlaybackTest, PauseHoldsThePlayWhereItIsAndPlayResumesFromThere) {
    const std::string tone = WriteTone("tone.wav", 0.5);
    for (const Kind& kind : BothKinds("PAUSE", "SYNC,PAUSE")) {
        const std::int32_t handle = Open(tone, kind.requirements);
        PlaySound(handle);
        platform::null::AdvanceClock(200);

        PauseSound(handle);
        EXPECT_EQ(SoundPaused(handle), -1) << kind.name;
        EXPECT_EQ(SoundPlaying(handle), 0) << kind.name;
        EXPECT_DOUBLE_EQ(SoundPosition(handle), 0.2) << kind.name;
        // Longer than the 300 ms left of the tone, so a play that ran on through the pause would
        // be over by now.
        platform::null::AdvanceClock(400);
        PauseSound(handle); // already paused: the pause tick stays
        EXPECT_DOUBLE_EQ(SoundPosition(handle), 0.2) << kind.name;

        PlaySound(handle);
        EXPECT_EQ(SoundPaused(handle), 0) << kind.name;
        EXPECT_DOUBLE_EQ(SoundPosition(handle), 0.2) << kind.name;
        // The mixer held the sound too: what was left of it still plays after the pause.
        EXPECT_EQ(AdvanceUntilStopped(handle), 300u) << kind.name;
        CloseSound(handle);
    }
    EXPECT_EQ(TakeError(), 0);
}

// A sound output that rests while nothing plays (the browser's) is woken by every play and
// resume, and its check hears the sound, paused too, until the sound ends.
TEST_F(SoundPlaybackTest, PlayAndResumeWakeTheSoundOutputWhoseCheckHearsThemUntilTheEnd) {
    const std::string tone = WriteTone("tone.wav", 0.6);
    for (const Kind& kind : BothKinds("PAUSE", "SYNC,PAUSE")) {
        const std::int32_t handle = Open(tone, kind.requirements);
        // Read only after Open, because the check has to be in place by then. It takes no handle:
        // it answers for the sound output as a whole.
        bool (*anythingPlaying)() = platform::null::Get().soundActivityCheck;
        ASSERT_NE(anythingPlaying, nullptr) << kind.name;

        // Wakes add up over the whole run, so the count is taken just before the play and only the
        // growth is tested.
        int wakes = platform::null::SoundOutputWakes();
        PlaySound(handle);
        EXPECT_GT(platform::null::SoundOutputWakes(), wakes) << kind.name;
        EXPECT_TRUE(anythingPlaying()) << kind.name;

        PauseSound(handle);
        EXPECT_TRUE(anythingPlaying()) << kind.name;
        // Counted afresh after the pause, so that the wake from the first play cannot stand in for
        // the one the resume owes.
        wakes = platform::null::SoundOutputWakes();
        PlaySound(handle);
        EXPECT_GT(platform::null::SoundOutputWakes(), wakes) << kind.name;

        // The clock stood still during the play and the pause above, so all 600 ms of the tone are
        // left and this step reaches its end exactly.
        platform::null::AdvanceClock(600);
        EXPECT_EQ(SoundPlaying(handle), 0) << kind.name;
        EXPECT_FALSE(anythingPlaying()) << kind.name;
        CloseSound(handle);
    }
    EXPECT_EQ(TakeError(), 0);
}

// Runs each operation on a stream and on a slot sound, once with a different keyword and once with
// its own. The sound is never started, so the keyword alone decides between error and success.
TEST_F(SoundPlaybackTest, OperationsRaise5WithoutTheirRequirementAndWorkWithIt) {
    struct Need {
        const char* operation;
        std::string_view keyword;
        std::function<void(std::int32_t)> run;
    };
    const Need needs[] = {
        {"PauseSound",      "PAUSE", [](std::int32_t h) { PauseSound(h); }              },
        {"SoundPaused",     "PAUSE", [](std::int32_t h) { SoundPaused(h); }             },
        {"SoundLength",     "LEN",   [](std::int32_t h) { SoundLength(h); }             },
        {"SetSoundVolume",  "VOL",   [](std::int32_t h) { SetSoundVolume(h, 0.5); }     },
        {"SetSoundBalance", "VOL",   [](std::int32_t h) { SetSoundBalance(h, 1, 0, 0); }},
    };
    const std::string tone = WriteTone("tone.wav", 0.1);
    for (const Need& need : needs) {
        for (const std::string prefix : {"", "SYNC,"}) {
            // A real keyword, but the wrong one: SoundLength is tried with "SYNC,PAUSE" and then
            // "SYNC,LEN", the others with LEN and then their own. The two texts always differ,
            // which the comparison with the expected error below relies on.
            const std::string without = prefix + (need.keyword == "LEN" ? "PAUSE" : "LEN");
            const std::string with = prefix + std::string(need.keyword);
            for (const std::string& requirements : {without, with}) {
                const std::int32_t handle = Open(tone, requirements);
                ASSERT_NE(handle, NoSound) << requirements;
                need.run(handle);
                // Taking the error also clears it, so a refusal here does not carry over into the
                // next combination.
                EXPECT_EQ(TakeError(), requirements == with ? 0 : IllegalFunctionCall)
                    << need.operation << " " << requirements;
                CloseSound(handle);
            }
        }
    }
}

// The clock never moves here, so only StopSound can have ended the one-second tone.
TEST_F(SoundPlaybackTest, StopEndsAPlayAtOnceEvenAPausedOne) {
    const std::string tone = WriteTone("tone.wav", 1.0);
    for (const Kind& kind : BothKinds("PAUSE", "SYNC,PAUSE")) {
        const std::int32_t handle = Open(tone, kind.requirements);
        // Both rounds use the same handle, so the second also shows that a stopped sound can be
        // played again.
        for (const bool pause : {false, true}) {
            PlaySound(handle);
            if (pause) {
                PauseSound(handle);
            }
            StopSound(handle);
            EXPECT_EQ(SoundPlaying(handle), 0) << kind.name;
            EXPECT_EQ(SoundPaused(handle), 0) << kind.name;
            EXPECT_EQ(SoundPosition(handle), 0.0) << kind.name;
            // Asks the platform as well as the runtime's own state. The stream sound plays as
            // music, the slot sound on channel 1.
            EXPECT_FALSE(handle == StreamSoundHandle ? platform::MusicPlaying()
                                                     : platform::ChannelPlaying(1))
                << kind.name;
        }
        CloseSound(handle);
    }
    EXPECT_EQ(TakeError(), 0);
}

TEST_F(SoundPlaybackTest, TheMixerCutsASlotSoundAtItsLimit) {
    const std::int32_t handle = Open(WriteTone("tone.wav", 1.0), "SYNC");
    SetSoundLimit(handle, 0.2);
    PlaySound(handle);
    EXPECT_EQ(AdvanceUntilStopped(handle), 200u);
}

// An output that takes no sound (a device that stalls, a browser that never starts its output)
// holds no wait: a play ends at its length by the clock, a slot's at its shorter limit, and the
// mixer lets it go. A paused play is not over.
TEST_F(SoundPlaybackTest, OnAStalledOutputAPlayEndsByTheClock) {
    const std::string tone = WriteTone("tone.wav", 2.0);
    struct Case {
        Kind kind;
        double limitSeconds;
        // 0 marks the case that is paused instead of played to its end; otherwise it is the tone's
        // length or the shorter limit, such as 500 for 0.5 s.
        std::uint32_t playMs;
    };
    const Case cases[] = {
        {{"stream", std::nullopt},      0.0, 2000},
        {{"slot", "SYNC"},              0.0, 2000},
        {{"slot with a limit", "SYNC"}, 0.5, 500 },
        {{"paused slot", "SYNC,PAUSE"}, 0.0, 0   },
    };
    for (const Case& test : cases) {
        const std::int32_t handle = Open(tone, test.kind.requirements);
        SetSoundLimit(handle, test.limitSeconds);
        platform::null::StallSoundOutput(true);
        PlaySound(handle);
        if (test.playMs == 0) {
            PauseSound(handle);
            // More than twice the tone's two seconds, so the clock alone would have ended a play
            // that was not paused.
            platform::null::AdvanceClock(5000);
            EXPECT_EQ(SoundPaused(handle), -1) << test.kind.name;
            StopSound(handle);
        } else {
            platform::null::AdvanceClock(test.playMs);
            // The clock has reached the play's full time, yet the play only counts as over once
            // ClockEndGraceMs more have passed.
            EXPECT_EQ(SoundPlaying(handle), -1) << test.kind.name << ": within the margin";
            platform::null::AdvanceClock(ClockEndGraceMs);
            EXPECT_EQ(SoundPlaying(handle), 0) << test.kind.name;
            EXPECT_FALSE(handle == StreamSoundHandle ? platform::MusicPlaying()
                                                     : platform::ChannelPlaying(1))
                << test.kind.name << ": still in the mixer";
        }
        // Lifted in every case, so that the next sound is opened on an output that runs.
        platform::null::StallSoundOutput(false);
        CloseSound(handle);
    }
    EXPECT_EQ(TakeError(), 0);
}

TEST_F(SoundPlaybackTest, TheEventLoopsCheckOnItsOwnThreadStopsAStreamAtItsLimit) {
    ASSERT_EQ(Open(WriteTone("tone.wav", 1.5)), StreamSoundHandle);
    SetSoundLimit(StreamSoundHandle, 0.3);
    std::atomic<bool> finished{false};
    std::atomic<int> passes{0};
    // The thread uses the locals by reference and must be joined before they go. Until then the
    // test uses only EXPECT checks: a failing ASSERT would return early, and destroying a thread
    // that is still joinable ends the program.
    std::thread eventLoop([&] {
        while (!finished) {
            CheckSoundLimit();
            ++passes;
            platform::SleepMs(1);
        }
    });
    // Two passes more: one of them began after the clock moved.
    const auto awaitPasses = [&] {
        // With 7 passes seen, the eighth may already have been under way before the clock moved;
        // the ninth began after it, so the wait lasts until 9.
        const int seen = passes;
        while (passes < seen + 2) {
            std::this_thread::yield();
        }
    };

    PlaySound(StreamSoundHandle);
    EXPECT_EQ(StreamSound.limitArmed, 1);
    platform::null::AdvanceClock(299);
    awaitPasses();
    EXPECT_EQ(SoundPlaying(StreamSoundHandle), -1);
    platform::null::AdvanceClock(1);
    awaitPasses();
    EXPECT_EQ(SoundPlaying(StreamSoundHandle), 0);
    finished = true;
    // Joined before the stream's fields are read again, so that no pass of the check runs
    // alongside what follows.
    eventLoop.join();

    EXPECT_EQ(StreamSound.limitArmed, 0);
    EXPECT_FALSE(platform::MusicPlaying());
    // A limit of 0 means none, so the next play leaves the limit unarmed.
    SetSoundLimit(StreamSoundHandle, 0.0);
    PlaySound(StreamSoundHandle);
    EXPECT_EQ(StreamSound.limitArmed, 0);
    EXPECT_EQ(TakeError(), 0);
}

TEST_F(SoundPlaybackTest, LoopingRepeatsUntilStoppedAndRefusesALimit) {
    const std::string tone = WriteTone("tone.wav", 0.15);
    for (const Kind& kind : BothKinds("", "SYNC")) {
        const std::int32_t handle = Open(tone, kind.requirements);
        LoopSound(handle);
        // Three rounds of the 150 ms tone. The position counts on across the repeats, to 0.45, and
        // does not start again at 0 with each.
        platform::null::AdvanceClock(450);
        EXPECT_EQ(SoundPlaying(handle), -1) << kind.name;
        EXPECT_DOUBLE_EQ(SoundPosition(handle), 0.45) << kind.name;
        StopSound(handle);
        EXPECT_EQ(SoundPlaying(handle), 0) << kind.name;
        EXPECT_EQ(TakeError(), 0);

        SetSoundLimit(handle, 0.1);
        LoopSound(handle);
        EXPECT_EQ(TakeError(), IllegalFunctionCall) << kind.name;
        EXPECT_EQ(SoundPlaying(handle), 0) << kind.name;
        CloseSound(handle);
    }
}

TEST_F(SoundPlaybackTest, AnMp3StreamMovesItsPositionNowOrAtTheNextStart) {
    // 2.0 s asks for 76 whole frames of 576 samples at 22050 Hz, which play for about 1.99 s.
    ASSERT_EQ(Open(WriteSilentMp3("silence.mp3", 2.0), "SETPOS"), StreamSoundHandle);
    EXPECT_EQ(StreamSound.isMp3, 1);

    // Set while nothing plays, the position starts no sound; it is kept for the next PlaySound.
    SetSoundPosition(StreamSoundHandle, 1.2);
    EXPECT_EQ(SoundPlaying(StreamSoundHandle), 0);
    PlaySound(StreamSoundHandle);
    EXPECT_DOUBLE_EQ(SoundPosition(StreamSoundHandle), 1.2);
    // The music player skipped ahead: what is left of its 1.99 s ends within 0.8 s.
    EXPECT_LT(AdvanceUntilStopped(StreamSoundHandle), 800u);

    PlaySound(StreamSoundHandle);
    // Set during a play, it takes effect at once: about 0.49 s are left, hence the bound of 500 ms
    // below.
    SetSoundPosition(StreamSoundHandle, 1.5);
    EXPECT_DOUBLE_EQ(SoundPosition(StreamSoundHandle), 1.5);
    EXPECT_LT(AdvanceUntilStopped(StreamSoundHandle), 500u);
    EXPECT_EQ(TakeError(), 0);

    SetSoundPosition(StreamSoundHandle, -1.0);
    EXPECT_EQ(TakeError(), IllegalFunctionCall);
    // 0.5 lies well within the sound, so here it is the looping that gets the move refused, not
    // the value.
    LoopSound(StreamSoundHandle);
    SetSoundPosition(StreamSoundHandle, 0.5);
    EXPECT_EQ(TakeError(), IllegalFunctionCall);
}

TEST_F(SoundPlaybackTest, OnlyAnMp3StreamSoundOpenedForItMovesItsPosition) {
    const std::string tone = WriteTone("tone.wav", 0.2);
    const std::int32_t slot = Open(tone, "SYNC");
    ASSERT_EQ(Open(tone), StreamSoundHandle);
    for (const std::int32_t handle : {slot, StreamSoundHandle}) {
        // 0.1 s lies inside the 0.2 s tone, so the refusal does not come from the value.
        SetSoundPosition(handle, 0.1);
        EXPECT_EQ(TakeError(), IllegalFunctionCall) << handle;
    }
}

TEST_F(SoundPlaybackTest, BalanceKeepsTheSlotsPointAndVolumesStayBetween0And1) {
    const std::string tone = WriteTone("tone.wav", 0.2);
    const std::int32_t handle = Open(tone, "SYNC,VOL");
    SoundSlot& slot = SoundSlots[1];

    // A point at the listener has no direction, so it is stored as z = 1.
    SetSoundBalance(handle, 0, 0, 0);
    EXPECT_EQ(slot.z, 1.0f); // straight ahead
    SetSoundBalance(handle, 2, 3, 4);
    EXPECT_EQ(slot.x, 2.0f);
    EXPECT_EQ(slot.y, 3.0f);
    EXPECT_EQ(slot.z, 4.0f);
    PlaySound(handle); // puts the point back on the halted channel
    EXPECT_EQ(SoundPlaying(handle), -1);

    SetSoundVolume(handle, 0.25);
    EXPECT_FLOAT_EQ(slot.volume, 0.25f);
    for (const double volume : {-0.01, 1.01}) {
        SetSoundVolume(handle, volume);
        EXPECT_EQ(TakeError(), IllegalFunctionCall) << volume;
    }
    // The refused volumes left the last accepted one in place.
    EXPECT_FLOAT_EQ(slot.volume, 0.25f);

    ASSERT_EQ(Open(tone, "VOL"), StreamSoundHandle);
    // The point is 500 away (300 and 400 are the short sides of a right triangle), which gives the
    // stream a factor of 0.5.
    SetSoundBalance(StreamSoundHandle, 300, 0, 400);
    EXPECT_FLOAT_EQ(StreamSound.distanceFactor, 0.5f);
    EXPECT_EQ(TakeError(), 0);
}

} // namespace
} // namespace runtime
