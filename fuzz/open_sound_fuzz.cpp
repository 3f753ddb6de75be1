// OpenSound on arbitrary file bytes, through the real mixer on SDL's silent driver: the file
// opens as a stream or slot sound (with any requirement text) or gives handle 0; an opened sound
// is played, measured, stopped and closed. Nothing may fault, and no error but the ones
// OpenSound documents may be raised.
#include <fuzzer/FuzzedDataProvider.h>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/silent_sound_runtime.h"
#include "runtime/core/errors.h"
#include "runtime/core/run_state.h"
#include "runtime/sound/audio_start.h"
#include "runtime/sound/files/sound_files.h"
#include "runtime/sound/files/sound_playback.h"
#include "runtime/sound/mixer.h"
#include "runtime/values/conventional_memory.h"
#include "runtime/values/string_store.h"

namespace {

using namespace runtime;

// Requirement texts the game and other programs pass; nullptr: none given.
constexpr const char* RequirementTexts[] = {nullptr, "",         "SYNC",
                                            "LEN",   "SYNC,LEN", "VOL,PAUSE,LEN"};
// The mixer takes a hint of the kind from the name.
constexpr const char* Extensions[] = {".wav", ".mp3", ".ogg", ".voc", ".mid"};

std::string FilePath(const char* extension) {
    return "/tmp/pustulon-open-sound-fuzz-" + std::to_string(getpid()) + extension;
}

StringValue* Text(const std::string& text) {
    return StringFromBytes(text.data(), static_cast<std::uint32_t>(text.size()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PrepareSilentSoundRuntime();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const char* requirements = provider.PickValueInArray(RequirementTexts);
    const std::string path = FilePath(provider.PickValueInArray(Extensions));
    const std::string bytes = provider.ConsumeRemainingBytesAsString();
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    PendingError = 0;
    const std::uint32_t mark = TemporaryMark();
    const SoundHandle handle = OpenSound(
        Text(path), Text(requirements != nullptr ? requirements : ""), requirements != nullptr);
    if (PendingError != 0) {
        // Every sound opened before was closed, and the requirement texts are all valid.
        std::fprintf(stderr, "OpenSound raised error %d\n", PendingError.load());
        std::abort();
    }
    if (handle != NoSound) {
        // One statement each: an error one raises (a length without "LEN") is taken before the
        // next, as the statement check would, so that the close still runs.
        PlaySound(handle);
        SoundPosition(handle);
        SoundLength(handle);
        PendingError = 0;
        StopSound(handle);
        CloseSound(handle);
    }
    FreeClosedSounds();
    ReleaseTemporaries(mark);
    std::remove(path.c_str());
    return 0;
}
