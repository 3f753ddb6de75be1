/*
 * Converts paths between UTF-8 and UTF-16, each way in two calls: the first measures, the second
 * fills a string of that size. Malformed text measures as 0 and so comes back empty.
 */
#include "platform/windows/wide_path.h"

#include <windows.h>

#include <limits>

namespace platform::windows {

std::wstring WidePath(std::string_view utf8) {
    // The system call takes its length as an int and fails on 0.
    if (utf8.empty() || utf8.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return {};
    }
    const int size = static_cast<int>(utf8.size());
    const int units =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    // With an explicit length passed, the count includes no terminating null.
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    if (units > 0) {
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), units);
    }
    return wide;
}

std::string Utf8Path(std::wstring_view wide) {
    if (wide.empty() || wide.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return {};
    }
    const int size = static_cast<int>(wide.size());
    // Without the flag, a lone surrogate would become a replacement character and name another
    // file.
    const int bytes = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), size, nullptr,
                                          0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    if (bytes > 0) {
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), size, utf8.data(), bytes,
                            nullptr, nullptr);
    }
    return utf8;
}

} // namespace platform::windows
