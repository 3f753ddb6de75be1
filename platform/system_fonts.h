// Where the system keeps its fonts. The same for every backend. Main thread.
#pragma once

#include <string>

namespace platform {

// The first file of this name (no folders) in the system's font folders, searched through;
// empty when none has it.
std::string FindSystemFontFile(const std::string& fileName);

// A font file of the system that covers the language (an RFC 3066 tag such as "zh"), by the
// system's font configuration; empty when it has none.
std::string FindFontForLanguage(const char* language);

} // namespace platform
