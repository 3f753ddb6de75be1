#include "runtime/sound/files/sound_file_header.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/files.h"
#include "runtime/sound/mixer.h"

namespace runtime {

namespace {

// Chunks looked at before the samples: real files carry a few (format, list, fact, padding);
// a file of endless tiny chunks is not walked to its end.
constexpr int MostChunks = 64;
constexpr std::uint32_t MostChannels = 8; // what the device conversion takes
constexpr double LowestRateHz = 1000.0;
constexpr double HighestRateHz = 384000.0;
constexpr std::uint64_t ChunkHeadBytes = 8;

bool Named(const std::uint8_t* bytes, const char* name) {
    return std::memcmp(bytes, name, 4) == 0;
}

bool ShapeTaken(std::uint64_t channels, double rateHz) {
    return channels >= 1 && channels <= MostChannels && rateHz >= LowestRateHz &&
           rateHz <= HighestRateHz;
}

// The sample formats of the "fmt " chunk that both the whole-file loader and the music player
// read, with their sample sizes.
bool WaveSamplesTaken(std::uint64_t formatTag, std::uint64_t bits) {
    constexpr std::uint64_t Pcm = 1, Float = 3, ALaw = 6, MuLaw = 7;
    switch (formatTag) {
    case Pcm:
        return bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case Float:
        return bits == 32;
    case ALaw:
    case MuLaw:
        return bits == 8;
    default:
        return false;
    }
}

// Walks the chunks that follow a 12-byte RIFF or FORM head; `visit` sees each chunk's name, the
// offset of its body and its size, and answers true to stop. Sizes are 64-bit: a chunk claiming
// 4 GB moves the walk past the file's end rather than around to its start.
template <typename Visit>
void WalkChunks(std::FILE* file, std::uint64_t sizeBytes, bool bigEndian, Visit visit) {
    std::uint64_t offset = 12;
    for (int chunk = 0; chunk < MostChunks && offset + ChunkHeadBytes <= sizeBytes; ++chunk) {
        std::uint8_t head[ChunkHeadBytes];
        if (!platform::ReadFileAt(file, offset, head, sizeof head)) {
            return;
        }
        const std::uint64_t bodyBytes = bigEndian ? platform::BigEndianNumber(head + 4, 4)
                                                  : platform::LittleEndianNumber(head + 4, 4);
        const std::uint64_t body = offset + ChunkHeadBytes;
        if (visit(head, body, bodyBytes)) {
            return;
        }
        offset = body + bodyBytes + (bodyBytes & 1); // chunks start on even offsets
    }
}

void ReadWave(std::FILE* file, std::uint64_t sizeBytes, SoundFileHeader& header) {
    constexpr std::uint64_t ExtensibleTag = 0xFFFE;
    constexpr std::size_t PlainFormatBytes = 16;
    constexpr std::size_t ExtensibleFormatBytes = 26; // up to the sub-format's tag
    std::uint64_t blockBytes = 0;
    WalkChunks(file, sizeBytes, false,
               [&](const std::uint8_t* name, std::uint64_t body, std::uint64_t bodyBytes) {
                   if (Named(name, "fmt ")) {
                       std::uint8_t format[ExtensibleFormatBytes] = {};
                       const std::size_t count = bodyBytes >= ExtensibleFormatBytes
                                                     ? ExtensibleFormatBytes
                                                     : PlainFormatBytes;
                       if (bodyBytes < PlainFormatBytes ||
                           !platform::ReadFileAt(file, body, format, count)) {
                           return true;
                       }
                       std::uint64_t tag = platform::LittleEndianNumber(format, 2);
                       if (tag == ExtensibleTag) {
                           tag = count == ExtensibleFormatBytes
                                     ? platform::LittleEndianNumber(format + 24, 2)
                                     : 0;
                       }
                       const std::uint64_t channels = platform::LittleEndianNumber(format + 2, 2);
                       const std::uint64_t rateHz = platform::LittleEndianNumber(format + 4, 4);
                       const std::uint64_t bits = platform::LittleEndianNumber(format + 14, 2);
                       blockBytes = platform::LittleEndianNumber(format + 12, 2);
                       if (!WaveSamplesTaken(tag, bits) ||
                           !ShapeTaken(channels, static_cast<double>(rateHz)) ||
                           blockBytes != channels * bits / 8) {
                           blockBytes = 0;
                           return true;
                       }
                       header.channels = static_cast<std::uint32_t>(channels);
                       header.rateHz = static_cast<std::uint32_t>(rateHz);
                       return false;
                   }
                   if (!Named(name, "data")) {
                       return false;
                   }
                   // Samples before their format, or cut short by the file's end, are refused.
                   if (blockBytes != 0 && body + bodyBytes <= sizeBytes) {
                       header.dataBytes = bodyBytes;
                       header.frames = bodyBytes / blockBytes;
                       header.whole = true;
                   }
                   return true;
               });
}

// The sample rate of AIFF's common chunk: an 80-bit extended number (sign, 15-bit exponent,
// 64-bit mantissa with its leading one written out).
double ExtendedNumber(const std::uint8_t* bytes) {
    if ((bytes[0] & 0x80) != 0) {
        return -1.0;
    }
    const auto exponent = static_cast<int>(platform::BigEndianNumber(bytes, 2));
    return std::ldexp(static_cast<double>(platform::BigEndianNumber(bytes + 2, 8)),
                      exponent - 16383 - 63);
}

void ReadAiff(std::FILE* file, std::uint64_t sizeBytes, SoundFileHeader& header) {
    constexpr std::size_t CommonBytes = 18;
    constexpr std::size_t SoundHeadBytes = 8; // the offset to the samples and a block size
    std::uint64_t frameBytes = 0;
    WalkChunks(file, sizeBytes, true,
               [&](const std::uint8_t* name, std::uint64_t body, std::uint64_t bodyBytes) {
                   if (Named(name, "COMM")) {
                       std::uint8_t common[CommonBytes];
                       if (bodyBytes < CommonBytes ||
                           !platform::ReadFileAt(file, body, common, sizeof common)) {
                           return true;
                       }
                       const std::uint64_t channels = platform::BigEndianNumber(common, 2);
                       const std::uint64_t bits = platform::BigEndianNumber(common + 6, 2);
                       const double rateHz = ExtendedNumber(common + 8);
                       const bool bitsTaken = bits == 8 || bits == 16 || bits == 24 || bits == 32;
                       if (!bitsTaken || !ShapeTaken(channels, rateHz)) {
                           return true;
                       }
                       header.channels = static_cast<std::uint32_t>(channels);
                       header.rateHz = static_cast<std::uint32_t>(rateHz);
                       header.frames = platform::BigEndianNumber(common + 2, 4);
                       frameBytes = channels * bits / 8;
                       return false;
                   }
                   if (!Named(name, "SSND")) {
                       return false;
                   }
                   std::uint8_t head[SoundHeadBytes];
                   if (frameBytes == 0 || bodyBytes < SoundHeadBytes ||
                       !platform::ReadFileAt(file, body, head, sizeof head)) {
                       return true;
                   }
                   // At most 2^32 frames of at most 32 bytes: the product stays far inside 64 bits.
                   const std::uint64_t dataBytes = header.frames * frameBytes;
                   const std::uint64_t start =
                       body + SoundHeadBytes + platform::BigEndianNumber(head, 4);
                   if (start + dataBytes <= body + bodyBytes && start + dataBytes <= sizeBytes) {
                       header.dataBytes = dataBytes;
                       header.whole = true;
                   }
                   return true;
               });
}

} // namespace

SoundFileHeader ReadSoundFileHeader(std::FILE* file, std::uint64_t sizeBytes) {
    SoundFileHeader header;
    std::uint8_t head[12];
    if (!platform::ReadFileAt(file, 0, head, sizeof head)) {
        return header;
    }
    if (Named(head, "RIFF")) {
        header.waveOrAiff = true;
        if (Named(head + 8, "WAVE")) {
            ReadWave(file, sizeBytes, header);
        }
    } else if (Named(head, "FORM")) {
        header.waveOrAiff = true;
        if (Named(head + 8, "AIFF")) {
            ReadAiff(file, sizeBytes, header);
        }
    }
    return header;
}

std::uint64_t LoadedBytes(const SoundFileHeader& header) {
    // Frames below 2^32 times the device's rate stay far inside 64 bits.
    const std::uint64_t deviceFrames =
        (header.frames * SampleRateHz + header.rateHz - 1) / header.rateHz;
    return std::max(deviceFrames * BytesPerFrame, header.dataBytes);
}

} // namespace runtime
