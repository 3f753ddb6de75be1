/*
 * Opens, plays, copies and closes sound files on the null platform, whose clock moves only when a
 * test advances it. Two kinds of sound are covered: slot sounds, asked for with SYNC, which can be
 * many and can be copied, and the single stream sound with its fixed handle. Closing a sound that
 * still plays only marks it, and a later call frees it once it has ended. Most tests end by
 * checking the pending error, which TakeError also clears, and the number of slots in use, to show
 * that nothing is left behind.
 */
#include "runtime/sound/files/sound_files.h"

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/null/null_platform.h"
#include "runtime/sound/files/requirements.h"
#include "runtime/sound/files/sound_state.h"
#include "runtime/sound/tones/tone_queue.h"
#include "tests/sound/sound_fixture.h"

namespace runtime {
namespace {

using SoundFilesTest = SoundTest;

// AIFF stores its numbers with the highest byte first, so BigEndian(18, 4) gives 00 00 00 12.
std::string BigEndian(std::size_t value, int bytes) {
    std::string text;
    for (int i = bytes - 1; i >= 0; --i) {
        text += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return text;
}

// An AIFF file of 16-bit silence at 22050 Hz, 100 frames, with the channel count as given.
std::string SilentAiff(std::uint16_t channels) {
    constexpr std::uint32_t Frames = 100;
    const std::string samples(std::size_t{Frames} * 2 * channels, '\0');
    // 22050 as an 80-bit extended number: exponent 14, the mantissa's top bits 0xAC44.
    const std::string rate = std::string("\x40\x0D\xAC\x44", 4) + std::string(6, '\0');
    // The chunk's 18 bytes are the channel count (2), the frame count (4), the sample size (2) and
    // the rate (10).
    const std::string common = "COMM" + BigEndian(18, 4) + BigEndian(channels, 2) +
                               BigEndian(Frames, 4) + BigEndian(16, 2) + rate;
    // The 8 extra bytes are the offset and block size that stand before the samples, and the
    // chunk's size counts them.
    const std::string sound =
        "SSND" + BigEndian(8 + samples.size(), 4) + std::string(8, '\0') + samples;
    // The outer size counts the four letters AIFF and both chunks, but not its own 8-byte header.
    return "FORM" + BigEndian(4 + common.size() + sound.size(), 4) + "AIFF" + common + sound;
}

// Counts the start silence too. With audio running and no slot sound open the answer is therefore
// 1, and it is 0 only after CloseAllSounds.
int SlotsInUse() {
    int count = 0;
    for (const SoundSlot& slot : SoundSlots) {
        count += slot.handle != NoSound ? 1 : 0;
    }
    return count;
}

TEST_F(SoundFilesTest, TheStartSilenceIsQueuedAsHandle2SoSyncFilesCountOnFrom3) {
    const std::string tone = WriteTone("tone.wav", 0.2);

    EXPECT_EQ(Open(tone, "SYNC"), 3);
    EXPECT_EQ(Open(tone, "sync"), 4);

    // Two opens, but one entry: the silence is queued only when audio starts.
    EXPECT_EQ(ToneQueue.writePosition, 1);
    EXPECT_EQ(ToneQueue.handles[0], 2);
    // Four bytes make a frame of 16-bit stereo, and 22050 frames make a second.
    EXPECT_DOUBLE_EQ(SoundSlots[0].length, StartSilenceBytes / 22050.0 / 4);
    EXPECT_EQ(TakeError(), 0);
}

TEST_F(SoundFilesTest, FilesThatAreNoWholeSoundGiveHandle0WithoutAnError) {
    // The damaged files are cut from this one by offset. Its header takes 44 bytes, with the
    // channel count at 22 and the sample rate at 24, both lowest byte first, so the bytes 00 01
    // mean 256 channels.
    const std::string whole = ToneWav(0.3);
    const std::string random = "\x13\x99\xfe\x01 no header here \x7f\x80\x00\x42";
    std::filesystem::create_directory(PathOf("folder.wav"));
    std::vector<std::string> files = {
        PathOf("missing.wav"),
        WriteFile("empty.wav", ""),
        WriteFile("header-cut.wav", whole.substr(0, 30)),
        WriteFile("no-samples.wav", whole.substr(0, 44)),
        WriteFile("samples-cut.wav", whole.substr(0, whole.size() / 2)),
        PathOf("folder.wav"),
        WriteFile("text.wav", "RIFF? no, just a line of text that is not a sound at all\n"),
        WriteFile("random.wav", random),
        // A channel count past 255, which the music player's reader divided by zero on.
        WriteFile("channels-256.wav",
                  whole.substr(0, 22) + std::string("\x00\x01", 2) + whole.substr(24)),
        WriteFile("channels-256.aiff", SilentAiff(256)),
        // At 1 Hz a few samples would take gigabytes at the device's rate.
        WriteFile("1-hertz.wav",
                  whole.substr(0, 24) + std::string("\x01\x00\x00\x00", 4) + whole.substr(28)),
    };
    // Read until memory ran out, or waited for a writer for ever.
#ifdef _WIN32
    // Windows finds a device's name in any folder.
    files.insert(files.end(), {PathOf("NUL"), "CON"});
#else
    files.insert(files.end(), {PathOf("zero.wav"), "/dev/zero", PathOf("fifo.wav")});
    // The link and the pipe are made after their paths are listed, which is early enough, as
    // nothing is opened before the loop below.
    std::filesystem::create_symlink("/dev/zero", PathOf("zero.wav"));
    ASSERT_EQ(mkfifo(PathOf("fifo.wav").c_str(), 0600), 0);
#endif
    // Both ways of loading meet every bad file: SYNC asks for a slot sound, while the others lead
    // to the stream.
    const std::optional<std::string_view> requirementTexts[] = {std::nullopt, "", "SYNC", "LEN"};
    for (const std::string& file : files) {
        for (const auto& requirements : requirementTexts) {
            EXPECT_EQ(Open(file, requirements), NoSound)
                << file << " " << requirements.value_or("-");
            EXPECT_EQ(TakeError(), 0) << file;
        }
    }
    EXPECT_EQ(SlotsInUse(), 1); // the start silence alone

    // Handle 0 is accepted everywhere and does nothing.
    PlaySound(NoSound);
    EXPECT_EQ(SoundPlaying(NoSound), 0);
    EXPECT_EQ(SoundPosition(NoSound), 0.0);
    CloseSound(NoSound);
    StopSound(NoSound);
    EXPECT_EQ(TakeError(), 0);

    // Nothing is left half open: whole files of either kind open as the stream sound.
    for (const std::string& file :
         {WriteFile("whole.wav", whole), WriteFile("whole.aiff", SilentAiff(1))}) {
        // Closing before the next round matters: a second stream open while the first is still
        // open would raise an error.
        EXPECT_EQ(Open(file), StreamSoundHandle) << file;
        CloseSound(StreamSoundHandle);
    }
    EXPECT_EQ(TakeError(), 0);
}

TEST_F(SoundFilesTest, AWavFileTooLargeToLoadStreamsWithItsLengthButIsNoSlotSound) {
    // A gigabyte of 44.1 kHz stereo silence, taking no room on the disk.
    constexpr std::uint64_t DataBytes = std::uint64_t{1} << 30;
    // The length 44 is passed because the header holds zero bytes, at which the string would
    // otherwise end. It declares 2 channels, 44100 Hz, 4-byte frames and 2^30 bytes of data.
    const std::string path =
        WriteFile("1g.wav", std::string("RIFF\x24\x00\x00\x40WAVEfmt \x10\x00\x00\x00"
                                        "\x01\x00\x02\x00\x44\xac\x00\x00\x10\xb1\x02\x00"
                                        "\x04\x00\x10\x00"
                                        "data\x00\x00\x00\x40",
                                        44));
    // Growing the file fills it with zeros, which are silence, and brings it to the size the
    // header promises.
    std::filesystem::resize_file(path, 44 + DataBytes);

    EXPECT_EQ(Open(path, "SYNC"), NoSound);
    ASSERT_EQ(Open(path, "LEN"), StreamSoundHandle);
    // 2^30 bytes at 176400 bytes a second is about 6087 seconds.
    EXPECT_NEAR(SoundLength(StreamSoundHandle), DataBytes / (44100.0 * 4), 1e-3);
    PlaySound(StreamSoundHandle);
    EXPECT_EQ(SoundPlaying(StreamSoundHandle), -1);
    CloseAllSounds();
    EXPECT_EQ(SlotsInUse(), 0);
    EXPECT_EQ(TakeError(), 0);
}

#ifndef _WIN32
// Windows lets only a user with the privilege make links.
TEST_F(SoundFilesTest, ALinkToAWholeFileOpensAsTheFileItself) {
    const std::string tone = WriteTone("tone.wav", 0.2);
    std::filesystem::create_symlink(tone, PathOf("linked.wav"));
    // This slot sound stays open while the next line opens the same file as the stream; the two
    // kinds do not exclude each other.
    EXPECT_EQ(Open(PathOf("linked.wav"), "SYNC"), 3);
    EXPECT_EQ(Open(PathOf("linked.wav")), StreamSoundHandle);
    EXPECT_EQ(TakeError(), 0);
}
#endif

TEST_F(SoundFilesTest, BadRequirementTextsRaise5AndImpossibleOnesGive0Quietly) {
    const std::string tone = WriteTone("tone.wav", 0.2);
    for (std::string_view text : {"SYNC,SYNC", "SYNC,,VOL", "LOUD"}) {
        EXPECT_EQ(Open(tone, text), NoSound) << text;
        EXPECT_EQ(TakeError(), IllegalFunctionCall) << text;
    }
    // SETPOS belongs to the stream sound of an MP3 file.
    EXPECT_EQ(Open(tone, "SYNC,SETPOS"), NoSound);
    EXPECT_EQ(Open(tone, "SETPOS"), NoSound);
    EXPECT_EQ(TakeError(), 0);
    // A refused open must leave neither the stream marked open nor a slot taken.
    EXPECT_EQ(StreamSound.open, 0);
    EXPECT_EQ(SlotsInUse(), 1);
}

TEST_F(SoundFilesTest, AStreamSoundPlaysToItsEndAndClosingItMakesRoomForTheNext) {
    const std::string first = WriteTone("first.wav", 0.4);

    ASSERT_EQ(Open(first), StreamSoundHandle);
    PlaySound(StreamSoundHandle);
    EXPECT_EQ(SoundPlaying(StreamSoundHandle), -1);
    // The clock time it took, in milliseconds: the whole 0.4 seconds of the tone.
    EXPECT_EQ(AdvanceUntilStopped(StreamSoundHandle), 400u);
    CloseSound(StreamSoundHandle);
    EXPECT_EQ(StreamSound.music, nullptr); // freed at once: it had ended

    EXPECT_EQ(Open(WriteTone("second.wav", 0.2)), StreamSoundHandle);
    EXPECT_EQ(TakeError(), 0);
}

TEST_F(SoundFilesTest, ASecondStreamOpenRaises5AndTheFirstPlaysOn) {
    ASSERT_EQ(Open(WriteTone("first.wav", 0.5)), StreamSoundHandle);
    PlaySound(StreamSoundHandle);

    EXPECT_EQ(Open(WriteTone("second.wav", 0.5)), NoSound);
    EXPECT_EQ(TakeError(), IllegalFunctionCall);
    // The clock has not moved, so the first sound can only have stopped if the refused open had
    // touched it.
    EXPECT_EQ(SoundPlaying(StreamSoundHandle), -1);
}

TEST_F(SoundFilesTest, ClosingAHandleTwiceRaises5TheSecondTime) {
    const std::string tone = WriteTone("tone.wav", 0.2);
    // No requirements gives the stream sound and SYNC a slot sound, so both ways of closing are
    // covered.
    const std::optional<std::string_view> requirementTexts[] = {std::nullopt, "SYNC"};
    for (const auto& requirements : requirementTexts) {
        const std::int32_t handle = Open(tone, requirements);
        ASSERT_NE(handle, NoSound);
        CloseSound(handle);
        EXPECT_EQ(TakeError(), 0);
        CloseSound(handle);
        EXPECT_EQ(TakeError(), IllegalFunctionCall) << handle;
        EXPECT_EQ(SoundPlaying(handle), 0);
        EXPECT_EQ(TakeError(), IllegalFunctionCall) << handle;
    }
}

TEST_F(SoundFilesTest, AClosedSlotSoundPlaysOnAndALaterCloseFreesItOnceEnded) {
    const std::int32_t playing = Open(WriteTone("playing.wav", 0.3), "SYNC");
    const std::int32_t other = Open(WriteTone("other.wav", 0.1), "SYNC");
    // Slot 0 holds the start silence, so the first file opened lands in slot 1. It plays on the
    // channel of the same number.
    SoundSlot& slot = SoundSlots[1];
    ASSERT_EQ(slot.handle, playing);

    PlaySound(playing);
    CloseSound(playing);
    // The slot keeps its handle while the sound plays, so that no new sound can take its place.
    EXPECT_EQ(slot.handle, playing);
    EXPECT_TRUE(platform::ChannelPlaying(1));

    platform::null::AdvanceClock(300);
    EXPECT_FALSE(platform::ChannelPlaying(1));
    EXPECT_EQ(slot.handle, playing); // nothing swept since
    // Closing any slot sound also sweeps up the closed ones that have ended, and this frees both
    // slots at once.
    CloseSound(other);
    EXPECT_EQ(slot.handle, NoSound);
    EXPECT_EQ(SlotsInUse(), 1);
}

TEST_F(SoundFilesTest, AClosedStreamSoundPlaysOnUntilTheNextStreamOpenReplacesIt) {
    ASSERT_EQ(Open(WriteTone("long.wav", 2.0)), StreamSoundHandle);
    PlaySound(StreamSoundHandle);
    CloseSound(StreamSoundHandle);
    EXPECT_TRUE(platform::MusicPlaying());
    EXPECT_NE(StreamSound.music, nullptr);

    EXPECT_EQ(Open(WriteTone("next.wav", 0.2)), StreamSoundHandle);
    EXPECT_EQ(TakeError(), 0);
    // Opening does not start playback, so silence here means that the long sound was stopped. Had
    // it not been closed first, the open would have been refused.
    EXPECT_FALSE(platform::MusicPlaying());
}

TEST_F(SoundFilesTest, CopiesShareTheDataWhichGoesWithTheLastOfThem) {
    const std::int32_t original = Open(WriteTone("tone.wav", 0.15), "SYNC,VOL");
    const std::int32_t copy = CopySound(original);
    ASSERT_EQ(copy, original + 1);
    // Compares where the data is held, not what it holds: the copy has no samples of its own.
    EXPECT_EQ(SoundSlots[2].data, SoundSlots[1].data);
    EXPECT_EQ(SoundSlots[2].capabilities, SyncCapability | VolumeCapability);

    CloseSound(original);
    PlaySound(copy); // the shared data is still there to play
    EXPECT_EQ(SoundPlaying(copy), -1);
    // Played to its end first, because closing the copy while it plays would keep its slot in use.
    AdvanceUntilStopped(copy);
    CloseSound(copy);
    EXPECT_EQ(SlotsInUse(), 1);
    EXPECT_EQ(TakeError(), 0);

    EXPECT_EQ(CopySound(StreamSoundHandle), NoSound); // no stream sound is open
    EXPECT_EQ(TakeError(), IllegalFunctionCall);
    ASSERT_EQ(Open(WriteTone("stream.wav", 0.1)), StreamSoundHandle);
    EXPECT_EQ(CopySound(StreamSoundHandle), NoSound); // it is no slot sound
    EXPECT_EQ(TakeError(), IllegalFunctionCall);
}

TEST_F(SoundFilesTest, RawSoundsFillTheFreeSlotsAndThenGive0) {
    // Started by hand, as no file is opened before the slots fill up. The start silence takes slot
    // 0, which is why the count below begins at 1.
    StartAudio();
    for (int made = 1; made < SoundSlotCount; ++made) {
        // A new buffer each round, since MakeRawSound takes ownership of it. 4410 bytes are 1102.5
        // frames of 4 bytes, or 0.05 seconds at 22050 Hz.
        auto frames = std::make_unique<std::uint8_t[]>(4410);
        ASSERT_NE(MakeRawSound(std::move(frames), 4410), NoSound) << made;
    }
    EXPECT_DOUBLE_EQ(SoundSlots[255].length, 0.05);
    EXPECT_EQ(MakeRawSound(std::make_unique<std::uint8_t[]>(4), 4), NoSound);
    EXPECT_EQ(Open(WriteTone("tone.wav", 0.1), "SYNC"), NoSound);
    // Handle 2 is the start silence, a slot sound that exists, so the copy fails only for want of
    // a free slot, and without an error.
    EXPECT_EQ(CopySound(2), NoSound);
    EXPECT_EQ(TakeError(), 0);
}

TEST_F(SoundFilesTest, CloseAllSoundsStopsAndClosesEverySoundAndEmptiesTheToneQueue) {
    const std::string tone = WriteTone("tone.wav", 1.0);
    ASSERT_EQ(Open(tone), StreamSoundHandle);
    const std::int32_t slotSound = Open(tone, "SYNC");
    PlaySound(StreamSoundHandle);
    PlaySound(slotSound);

    CloseAllSounds();

    EXPECT_FALSE(platform::MusicPlaying());
    EXPECT_EQ(StreamSound.closed, 1);
    // Freed although it was still playing, where CloseSound would have let it play on.
    EXPECT_EQ(StreamSound.music, nullptr);
    EXPECT_EQ(SlotsInUse(), 0);
    EXPECT_EQ(ToneQueue.readPosition, ToneQueue.writePosition);
    EXPECT_EQ(TakeError(), 0);
}

TEST_F(SoundFilesTest, PlayFileOnceLeavesAClosedSoundPlayingToItsEnd) {
    const std::string tone = WriteTone("tone.wav", 0.3);

    PlayFileOnce(Text(tone), false, 1.0);
    EXPECT_TRUE(platform::MusicPlaying());
    EXPECT_EQ(StreamSound.closed, 1);
    // Full volume without SYNC needs no capability at all. The call below asks for both, and its
    // volume of 0.5 has to reach the slot.
    EXPECT_EQ(StreamSound.capabilities, 0);

    PlayFileOnce(Text(tone), true, 0.5);
    SoundSlot& slot = SoundSlots[1];
    EXPECT_EQ(slot.closed, 1);
    EXPECT_EQ(slot.capabilities, SyncCapability | VolumeCapability);
    EXPECT_FLOAT_EQ(slot.volume, 0.5f);
    EXPECT_TRUE(platform::ChannelPlaying(1));

    // Neither sound was started after a clock move, so 300 milliseconds end both, and the sweep
    // can then free the slot and the stream's music.
    platform::null::AdvanceClock(300);
    FreeClosedSounds();
    EXPECT_EQ(SlotsInUse(), 1);
    EXPECT_EQ(StreamSound.music, nullptr);
    EXPECT_EQ(TakeError(), 0);
}

TEST_F(SoundFilesTest, PlayCopyOnceNeedsASlotSoundAndTheVolumeRequirementForAVolume) {
    const std::string tone = WriteTone("tone.wav", 0.2);
    const std::int32_t plain = Open(tone, "SYNC");

    // The false says that no volume is given, so the 0.0 is ignored and the missing VOL
    // requirement does not matter. The copy goes to slot 2, next to the original, and is closed at
    // once so that it frees itself later.
    PlayCopyOnce(plain, 0.0, false);
    EXPECT_TRUE(platform::ChannelPlaying(2));
    EXPECT_EQ(SoundSlots[2].closed, 1);
    EXPECT_EQ(TakeError(), 0);

    // With the volume given, the sound must have been opened with VOL, and this one was not.
    PlayCopyOnce(plain, 0.5, true);
    EXPECT_EQ(TakeError(), IllegalFunctionCall);
}

} // namespace
} // namespace runtime
