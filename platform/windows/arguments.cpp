#include "platform/windows/arguments.h"

#include <windows.h>

#include <shellapi.h>

#include <cwchar>

#include "platform/windows/wide_path.h"

namespace platform::windows {

std::vector<std::string> Utf8Arguments(const wchar_t* commandLine) {
    int count = 0;
    // An empty line would give the program's own file name instead of the line's.
    wchar_t** wide = *commandLine == L'\0' ? nullptr : CommandLineToArgvW(commandLine, &count);
    if (wide == nullptr) {
        return {};
    }
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) {
        arguments.push_back(Utf8Path(wide[index]));
    }
    LocalFree(wide);
    return arguments;
}

} // namespace platform::windows
