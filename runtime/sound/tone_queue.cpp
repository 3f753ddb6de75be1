#include "runtime/sound/tone_queue.h"

namespace runtime {

ToneQueueState ToneQueue;

void AppendToToneQueue(SoundHandle handle) {
    const std::int32_t position = ToneQueue.writePosition;
    ToneQueue.handles[position] = handle;
    ToneQueue.writePosition = (position + 1) % ToneQueueLength;
}

void EmptyToneQueue() {
    ToneQueue.readPosition = ToneQueue.writePosition.load();
}

void ResetToneQueue() {
    for (auto& handle : ToneQueue.handles) {
        handle = 0;
    }
    ToneQueue.writePosition = 0;
    ToneQueue.readPosition = 0;
}

} // namespace runtime
