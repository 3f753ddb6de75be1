// What a WAV or AIFF file holds, read from its header without loading it: so that the music
// player is only given a file it can stream to its end, and a slot sound is only loaded whole
// when the memory that takes is sane. No mixer here; any thread.
#pragma once

#include <cstdint>
#include <cstdio>

namespace runtime {

// The most a sound may take in memory once decoded to the device format, and the largest file
// of another kind that is handed to the mixer at all (some of its readers take a file whole).
inline constexpr std::uint64_t LargestSoundBytes = std::uint64_t{256} << 20;

struct SoundFileHeader {
    // The file starts as a WAV ("RIFF") or AIFF ("FORM") file: the fields below are meant.
    bool waveOrAiff = false;
    // A header the mixer's readers take (uncompressed samples, 1 to 8 channels, a rate from
    // 1000 to 384000 Hz), with every frame it announces there in the file.
    bool whole = false;
    std::uint32_t channels = 0;
    std::uint32_t rateHz = 0;
    std::uint64_t frames = 0;
    std::uint64_t dataBytes = 0; // the samples as stored
};

// Reads the header of the open file `file` of `sizeBytes` bytes from its start. Reads at most a
// few kilobytes, however large the file or its chunk sizes; the file's position is left
// anywhere.
SoundFileHeader ReadSoundFileHeader(std::FILE* file, std::uint64_t sizeBytes);

// The bytes a whole header's frames take converted to the device format (its rate, 16-bit stereo),
// or the stored bytes if more: what loading the file whole needs at least.
std::uint64_t LoadedBytes(const SoundFileHeader& header);

} // namespace runtime
