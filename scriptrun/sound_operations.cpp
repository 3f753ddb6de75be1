// Operations of the sound files. Those that give a value print it.
//
//   StartAudio
//   OpenSound "name" ["requirements"]      prints the handle
//   MakeRawSound frames [sample]           frames whose every sample is `sample` (0 when not
//                                          given); prints the handle; raises 5 for a count
//                                          below 0 or past what a loaded sound may take
//   CopySound handle                       prints the handle
//   PlaySound, LoopSound, StopSound, PauseSound, CloseSound handle
//   SoundPlaying, SoundPaused handle       print -1 or 0
//   SoundPosition, SoundLength handle      print seconds
//   SetSoundPosition, SetSoundLimit handle seconds
//   SetSoundVolume handle volume
//   SetSoundBalance handle x y z
//   FreeClosedSounds, CloseAllSounds
//   PlayFileOnce "name" sync [volume]      sync 1 plays it as a slot sound
//   PlayCopyOnce handle [volume]
//   QueueTone hertz seconds wait           wait 1 holds the script until the tone starts
//   Beep
//   PlayTone hertz ticks
#include <cstdint>
#include <cstring>
#include <memory>

#include "runtime/core/errors.h"
#include "runtime/sound/audio_start.h"
#include "runtime/sound/files/sound_balance.h"
#include "runtime/sound/files/sound_file_header.h"
#include "runtime/sound/files/sound_files.h"
#include "runtime/sound/files/sound_playback.h"
#include "runtime/sound/mixer.h"
#include "runtime/sound/tones/tones.h"
#include "runtime/values/string_store.h"
#include "scriptrun/operations.h"

namespace scriptrun {

namespace {

// Argument i as a read-only temporary over the statement's own text.
runtime::StringValue* TextValue(const Call& call, std::size_t i) {
    const std::string_view text = call.Text(i);
    return runtime::StringFromBytes(text.data(), static_cast<std::uint32_t>(text.size()));
}

runtime::SoundHandle Handle(const Call& call) {
    return static_cast<runtime::SoundHandle>(call.Integer(0));
}

void StartAudio(Call&) {
    runtime::StartAudio();
}

void OpenSound(Call& call) {
    call.PrintInteger(runtime::OpenSound(TextValue(call, 0), TextValue(call, 1), call.Given(1)));
}

void MakeRawSound(Call& call) {
    // The count is anything the script wrote: it is bounded before it is multiplied.
    const std::int64_t frames = call.Integer(0);
    const auto sample = static_cast<std::int16_t>(call.Integer(1));
    constexpr auto MostFrames =
        static_cast<std::int64_t>(runtime::LargestSoundBytes / runtime::BytesPerFrame);
    if (frames < 0 || frames > MostFrames) {
        runtime::RaiseError(runtime::IllegalFunctionCall);
        return;
    }
    const auto byteCount = static_cast<std::uint32_t>(frames * runtime::BytesPerFrame);
    auto samples = std::make_unique<std::uint8_t[]>(byteCount);
    for (std::uint32_t at = 0; at < byteCount; at += sizeof sample) {
        std::memcpy(&samples[at], &sample, sizeof sample);
    }
    call.PrintInteger(runtime::MakeRawSound(std::move(samples), byteCount));
}

void CopySound(Call& call) {
    call.PrintInteger(runtime::CopySound(Handle(call)));
}

void PlaySound(Call& call) {
    runtime::PlaySound(Handle(call));
}

void LoopSound(Call& call) {
    runtime::LoopSound(Handle(call));
}

void StopSound(Call& call) {
    runtime::StopSound(Handle(call));
}

void PauseSound(Call& call) {
    runtime::PauseSound(Handle(call));
}

void CloseSound(Call& call) {
    runtime::CloseSound(Handle(call));
}

void SoundPlaying(Call& call) {
    call.PrintInteger(runtime::SoundPlaying(Handle(call)));
}

void SoundPaused(Call& call) {
    call.PrintInteger(runtime::SoundPaused(Handle(call)));
}

void SoundPosition(Call& call) {
    call.PrintReal(runtime::SoundPosition(Handle(call)));
}

void SoundLength(Call& call) {
    call.PrintReal(runtime::SoundLength(Handle(call)));
}

void SetSoundPosition(Call& call) {
    runtime::SetSoundPosition(Handle(call), call.Real(1));
}

void SetSoundLimit(Call& call) {
    runtime::SetSoundLimit(Handle(call), call.Real(1));
}

void SetSoundVolume(Call& call) {
    runtime::SetSoundVolume(Handle(call), call.Real(1));
}

void SetSoundBalance(Call& call) {
    runtime::SetSoundBalance(Handle(call), call.Real(1), call.Real(2), call.Real(3));
}

void FreeClosedSounds(Call&) {
    runtime::FreeClosedSounds();
}

void CloseAllSounds(Call&) {
    runtime::CloseAllSounds();
}

void PlayFileOnce(Call& call) {
    runtime::PlayFileOnce(TextValue(call, 0), call.Integer(1) != 0,
                          call.Given(2) ? call.Real(2) : 1.0);
}

void PlayCopyOnce(Call& call) {
    runtime::PlayCopyOnce(Handle(call), call.Real(1), call.Given(1));
}

void QueueTone(Call& call) {
    runtime::QueueTone(call.Real(0), call.Real(1), call.Integer(2) != 0);
}

void Beep(Call&) {
    runtime::Beep();
}

void PlayTone(Call& call) {
    runtime::PlayTone(call.Real(0), call.Real(1));
}

constexpr Operation Operations[] = {
    {"StartAudio",       0, 0, StartAudio      },
    {"OpenSound",        1, 2, OpenSound       },
    {"MakeRawSound",     1, 2, MakeRawSound    },
    {"CopySound",        1, 1, CopySound       },
    {"PlaySound",        1, 1, PlaySound       },
    {"LoopSound",        1, 1, LoopSound       },
    {"StopSound",        1, 1, StopSound       },
    {"PauseSound",       1, 1, PauseSound      },
    {"CloseSound",       1, 1, CloseSound      },
    {"SoundPlaying",     1, 1, SoundPlaying    },
    {"SoundPaused",      1, 1, SoundPaused     },
    {"SoundPosition",    1, 1, SoundPosition   },
    {"SoundLength",      1, 1, SoundLength     },
    {"SetSoundPosition", 2, 2, SetSoundPosition},
    {"SetSoundLimit",    2, 2, SetSoundLimit   },
    {"SetSoundVolume",   2, 2, SetSoundVolume  },
    {"SetSoundBalance",  4, 4, SetSoundBalance },
    {"FreeClosedSounds", 0, 0, FreeClosedSounds},
    {"CloseAllSounds",   0, 0, CloseAllSounds  },
    {"PlayFileOnce",     2, 3, PlayFileOnce    },
    {"PlayCopyOnce",     1, 2, PlayCopyOnce    },
    {"QueueTone",        3, 3, QueueTone       },
    {"Beep",             0, 0, Beep            },
    {"PlayTone",         2, 2, PlayTone        },
};

} // namespace

std::span<const Operation> SoundOperations() {
    return Operations;
}

} // namespace scriptrun
