// scriptrun [--exit] SCRIPT: runs a script of runtime operations in the runtime's window, then
// waits for the window to close (or, with --exit, ends right after the last line).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "runtime/program/runtime_main.h"
#include "scriptrun/operations.h"
#include "scriptrun/runner.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: scriptrun [--exit] SCRIPT\n");
    return 2;
}

} // namespace

int main(int argumentCount, char** arguments) {
    int scriptIndex = 1;
    if (argumentCount > 1 && std::strcmp(arguments[1], "--exit") == 0) {
        scriptrun::Settings().exitAfterLastLine = true;
        scriptIndex = 2;
    }
    if (scriptIndex >= argumentCount) {
        return Usage();
    }
    // Read before start-up moves to the program's folder, so relative script paths work.
    std::ifstream file(arguments[scriptIndex], std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "scriptrun: cannot read %s\n", arguments[scriptIndex]);
        return 2;
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::string error;
    auto& statements = scriptrun::Settings().statements;
    if (!scriptrun::ParseScript(text.str(), statements, error) ||
        !scriptrun::CheckScript(statements, error)) {
        std::fprintf(stderr, "scriptrun: %s: %s\n", arguments[scriptIndex], error.c_str());
        return 2;
    }
    // The runner reads its own options above; the runtime takes the command line as it stands.
    return runtime::RuntimeMain(argumentCount, arguments, scriptrun::RunScript, {}, nullptr);
}
