// Sound tests run on the null platform's mixer with its clock held: a play moves on only as the
// test moves the clock, so that every time a test sees is exact. Sound files are written into a
// folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include <unistd.h>

#include "platform/null/null_platform.h"
#include "platform/platform.h"
#include "runtime/core/errors.h"
#include "runtime/core/run_state.h"
#include "runtime/sound/audio_start.h"
#include "runtime/sound/files/sound_files.h"
#include "runtime/sound/files/sound_playback.h"
#include "runtime/values/string_store.h"

namespace runtime {

class SoundTest : public testing::Test {
protected:
    void SetUp() override {
        platform::null::HoldClock(true);
        ResetAudio();
        ResetRunState();
        ResetStringStores();
        PendingError = 0;
        folder_ =
            std::filesystem::temp_directory_path() / ("sound-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }

    void TearDown() override {
        ResetAudio();
        PendingError = 0;
        std::filesystem::remove_all(folder_);
        platform::null::HoldClock(false);
    }

    std::string PathOf(std::string_view name) const {
        return (folder_ / name).string();
    }

    std::string WriteFile(std::string_view name, std::string_view bytes) const {
        std::ofstream file(PathOf(name), std::ios::binary);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return PathOf(name);
    }

    // The bytes of a 22050 Hz, 16-bit mono WAV file holding a 440 Hz tone.
    static std::string ToneWav(double seconds) {
        const auto frames = static_cast<std::uint32_t>(seconds * 22050);
        std::string bytes = "RIFF" + Word(36 + frames * 2, 4) + "WAVEfmt " + Word(16, 4) +
                            Word(1, 2) + Word(1, 2) + Word(22050, 4) + Word(44100, 4) + Word(2, 2) +
                            Word(16, 2) + "data" + Word(frames * 2, 4);
        for (std::uint32_t i = 0; i < frames; ++i) {
            const auto sample = static_cast<std::int16_t>(8000 * std::sin(i * 0.1254));
            bytes += Word(static_cast<std::uint16_t>(sample), 2);
        }
        return bytes;
    }

    std::string WriteTone(std::string_view name, double seconds) const {
        return WriteFile(name, ToneWav(seconds));
    }

    // An MP3 file of silence: MPEG-2 layer III frames (22050 Hz, mono, 32 kbit/s, 576 samples
    // each) whose side information is all zero, which decoders play as silence.
    std::string WriteSilentMp3(std::string_view name, double seconds) const {
        constexpr std::size_t FrameBytes = 104;
        const auto frameCount = static_cast<std::size_t>(seconds * 22050 / 576);
        std::string frame(FrameBytes, '\0');
        frame.replace(0, 4, "\xFF\xF3\x40\xC0");
        std::string bytes;
        for (std::size_t i = 0; i < frameCount; ++i) {
            bytes += frame;
        }
        return WriteFile(name, bytes);
    }

    // A string value that lives as long as the test.
    StringValue* Text(std::string_view text) {
        const std::string& kept = texts_.emplace_back(text);
        return StringFromBytes(kept.data(), static_cast<std::uint32_t>(kept.size()));
    }

    std::int32_t Open(const std::string& path, std::optional<std::string_view> requirements = {}) {
        return OpenSound(Text(path), Text(requirements.value_or("")), requirements.has_value());
    }

    // Moves the clock on a millisecond at a time, polling SoundPlaying as the game does, until
    // it gives 0; the milliseconds that took.
    static std::uint32_t AdvanceUntilStopped(std::int32_t handle, std::uint32_t limitMs = 10000) {
        std::uint32_t elapsedMs = 0;
        while (SoundPlaying(handle) == -1) {
            if (elapsedMs == limitMs) {
                ADD_FAILURE() << "sound " << handle << " still plays";
                break;
            }
            platform::null::AdvanceClock(1);
            ++elapsedMs;
        }
        return elapsedMs;
    }

    // Takes the pending error (0 when none), as the statement check would.
    static std::int32_t TakeError() {
        return PendingError.exchange(0);
    }

private:
    static std::string Word(std::uint32_t value, int bytes) {
        std::string text;
        for (int i = 0; i < bytes; ++i) {
            text += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
        return text;
    }

    std::filesystem::path folder_;
    std::deque<std::string> texts_;
};

} // namespace runtime
