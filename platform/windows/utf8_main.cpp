// The programs' main gets its arguments as UTF-8 on Windows. The C runtime would give it the
// command line in the narrow code page, where characters outside it are lost; linked with
// --wrap=main, the C runtime's call reaches WrappedMain here instead, which calls the program's
// own main with the wide command line's arguments (arguments.h).
#include <windows.h>

#include <string>
#include <vector>

#include "platform/windows/arguments.h"

extern "C" int __real_main(int argumentCount, char** arguments, char** environment);

extern "C" int __wrap_main(int argumentCount, char** arguments, char** environment) {
    std::vector<std::string> utf8 = platform::windows::Utf8Arguments(GetCommandLineW());
    if (utf8.empty()) {
        return __real_main(argumentCount, arguments, environment);
    }
    // As the C runtime's, the list ends with a null pointer.
    std::vector<char*> pointers;
    for (std::string& argument : utf8) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);
    return __real_main(static_cast<int>(utf8.size()), pointers.data(), environment);
}
