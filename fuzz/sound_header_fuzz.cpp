// The WAV and AIFF header check on arbitrary file bytes, read through a stream over memory as
// the runtime reads a file: it never reads past the file, and a header it calls whole describes
// a sound the readers take, whose frames are all in the file and whose loaded size is counted
// without overflow.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "runtime/sound/files/sound_file_header.h"
#include "runtime/sound/mixer.h"

namespace {

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "header check: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0; // a stream over memory needs at least one byte
    }
    // fmemopen reads the bytes in place; "rb" never writes them.
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (file == nullptr) {
        return 0;
    }
    const runtime::SoundFileHeader header = runtime::ReadSoundFileHeader(file, size);
    std::fclose(file);
    if (!header.whole) {
        return 0;
    }
    Require(header.waveOrAiff, "whole but no WAV or AIFF file");
    Require(header.channels >= 1 && header.channels <= 8, "channel count");
    Require(header.rateHz >= 1000 && header.rateHz <= 384000, "sample rate");
    Require(header.dataBytes <= size, "samples past the file's end");
    Require(header.frames <= header.dataBytes, "more frames than bytes");
    // Every frame converted to the device rate, counted the long way in 128 bits.
    const unsigned __int128 deviceBytes =
        (static_cast<unsigned __int128>(header.frames) * runtime::SampleRateHz + header.rateHz -
         1) /
        header.rateHz * runtime::BytesPerFrame;
    const std::uint64_t loaded = runtime::LoadedBytes(header);
    Require(loaded >= header.dataBytes && static_cast<unsigned __int128>(loaded) >= deviceBytes,
            "loaded size below the data's");
    return 0;
}
