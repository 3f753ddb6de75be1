// Operations of the display: images, pages, screen modes and text output.
#include "scriptrun/operations.h"

namespace scriptrun {

std::span<const Operation> DisplayOperations() {
    return {};
}

} // namespace scriptrun
