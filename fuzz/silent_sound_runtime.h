// What the sound fuzz targets start from: the runtime's low memory, string stores and run state
// as at start-up, and the mixer prepared for SDL's silent driver, so that sounds really play.
#pragma once

#include <cstdlib>

#include "platform/audio.h"
#include "runtime/core/run_state.h"
#include "runtime/values/conventional_memory.h"
#include "runtime/values/string_store.h"

namespace runtime {

inline void PrepareSilentSoundRuntime() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::PrepareAudio();
    ClearConventionalMemory();
    ResetStringStores();
    ResetRunState();
}

} // namespace runtime
