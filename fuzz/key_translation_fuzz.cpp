// Key translation on arbitrary key events: SDL key-downs and key-ups with any key, scancode,
// modifiers and typed character go through the key adapter into the runtime's translation, mixed
// with typed characters and key reads. The key buffer must stay a ring of at most 15 keys.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/sdl/sdl_keys.h"
#include "runtime/core/run_state.h"
#include "runtime/display/pages/refresh_handshake.h"
#include "runtime/input/keys/detail/held_keys.h"
#include "runtime/input/keys/detail/key_hooks.h"
#include "runtime/input/keys/key_buffer.h"
#include "runtime/input/keys/key_translation.h"
#include "runtime/values/conventional_memory.h"

namespace {

using namespace runtime;

// Drives the key adapter and the runtime's key translation with a random sequence of steps, all
// sharing the key buffer in ConventionalMemory. Each run first resets the shared state, then draws
// a step and its values until the data is used up. CheckKeyBuffer runs after every step, so an
// abort points at the step that broke the ring.
enum class Step { KeyDown, KeyUp, TypeCharacter, ReadKey, Count };

constexpr int BufferCapacityKeys = 15;

bool ValidSlot(std::uint8_t slot) {
    return slot >= KeyBufferFirstSlot && slot <= KeyBufferLastSlot && slot % 2 == 0;
}

void CheckKeyBuffer() {
    const std::uint8_t head = ConventionalMemory[KeyBufferHeadOffset];
    const std::uint8_t tail = ConventionalMemory[KeyBufferTailOffset];
    const int slots = (KeyBufferLastSlot - KeyBufferFirstSlot) / 2 + 1;
    // Adding slots before the remainder handles a tail that has wrapped behind the head: in a ring
    // of 16 slots, head on the last and tail on the first gives (-15 + 16) % 16 = 1 key.
    const int keys = ((tail - head) / 2 + slots) % slots;
    if (!ValidSlot(head) || !ValidSlot(tail) || keys > BufferCapacityKeys) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    // Keys held or buffered by one input would otherwise carry into the next, and a failure could
    // not be reproduced from its own data.
    ClearConventionalMemory();
    ResetKeyBuffer();
    ResetHeldKeys();
    ResetKeyTranslation();
    ResetKeyHooks();
    ResetRunState();
    ResetRefreshHandshake();
    while (provider.remaining_bytes() > 0) {
        const auto step = static_cast<Step>(
            provider.ConsumeIntegralInRange<int>(0, static_cast<int>(Step::Count) - 1));
        // All four values are drawn whatever the step is, so every step has the same layout in the
        // data; once the data runs out, the provider supplies zeros.
        const auto key = provider.ConsumeIntegral<SDL_Keycode>();
        const auto scancode = static_cast<SDL_Scancode>(
            provider.ConsumeIntegralInRange<int>(0, SDL_NUM_SCANCODES - 1));
        const auto modifiers = provider.ConsumeIntegral<std::uint16_t>();
        const auto codePoint = provider.ConsumeIntegral<std::uint32_t>();
        switch (step) {
        case Step::KeyDown: {
            const auto down = platform::sdl::DescribeKeyDown(key, scancode, modifiers, codePoint);
            TranslateKeyDown(down.symbol, down.unicode);
            break;
        }
        case Step::KeyUp:
            // The release is drawn independently of earlier presses, so keys that were never down
            // are released too.
            TranslateKeyUp(platform::sdl::LegacySymbol(key, scancode, modifiers));
            break;
        case Step::TypeCharacter:
            PressCharacter(codePoint);
            ReleaseCharacter(codePoint);
            break;
        case Step::ReadKey:
        // Count is never drawn, as the range ends one below it; ReadKey also runs on an empty
        // buffer.
        case Step::Count:
            TakeKey();
            break;
        }
        CheckKeyBuffer();
    }
    return 0;
}
