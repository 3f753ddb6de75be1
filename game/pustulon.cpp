#include "game/pustulon.h"

#include "platform/platform.h"
#include "runtime/core/command_line.h"
#include "runtime/core/statement.h"

namespace game {

void PustulonMain() {
    runtime::ChainHandOver();
    // The game's rounds come here; until then the program waits for the window to close.
    while (true) {
        platform::SleepMs(10);
        runtime::CheckAfterStatement(1);
    }
}

} // namespace game
