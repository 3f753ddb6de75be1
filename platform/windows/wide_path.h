// Paths are UTF-8 in the program; Windows' own calls take them as UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace platform::windows {

// The UTF-16 form of a UTF-8 path; empty when `utf8` is empty or not UTF-8.
std::wstring WidePath(std::string_view utf8);

// The UTF-8 form of a UTF-16 path; empty when it holds a lone surrogate.
std::string Utf8Path(std::wstring_view wide);

} // namespace platform::windows
