/*
 * Plays one sound to its end within a single call, holding its handle in the routine's frame from
 * opening to closing.
 */
#include "game/play_and_wait.h"

#include "runtime/program/routine.h"
#include "runtime/sound/files/sound_files.h"
#include "runtime/sound/files/sound_playback.h"
#include "runtime/values/string_store.h"
#include "runtime/values/timer.h"

namespace game {

using namespace runtime;

void PlayAndWait(StringValue* fileName) {
    struct Frame {
        SoundHandle handle;
    };
    CalledRoutine routine;
    StringValue* ownName = routine.Argument(fileName);
    if (routine.Skipped()) {
        return;
    }
    Frame& local = routine.TakeFrame<Frame>();
    routine.Statement(217,
                      [&] { local.handle = OpenSound(ownName, PermanentEmptyString(), false); });
    routine.Statement(218, [&] { PlaySound(local.handle); });
    // SoundPlaying gives -1 while the sound runs. It is asked every 0.3 seconds, so the call can
    // return up to about that long after the end.
    while (routine.Test(219, [&] { return SoundPlaying(local.handle) == -1; })) {
        routine.Statement(220, [] { WaitSeconds(0.3); });
    }
    routine.Statement(222, [&] { CloseSound(local.handle); });
}

} // namespace game
