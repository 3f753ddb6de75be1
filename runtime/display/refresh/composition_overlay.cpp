/*
 * Stores the composition strip with its shown width and state, and resets all three together.
 */
#include "runtime/display/refresh/composition_overlay.h"

namespace runtime {

OverlayImage CompositionOverlay;
std::atomic<std::int32_t> OverlayWidth{0};
std::atomic<std::int32_t> OverlayState{0};

void ResetCompositionOverlay() {
    CompositionOverlay = OverlayImage{};
    OverlayWidth = 0;
    OverlayState = 0;
}

} // namespace runtime
