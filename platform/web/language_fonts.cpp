// The browser hands a page's program no font files of the system: no language has one.
#include "platform/system_fonts.h"

namespace platform {

std::string FindFontForLanguage(const char*) {
    return {};
}

} // namespace platform
