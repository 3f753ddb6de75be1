#include "scriptrun/runner.h"

#include "platform/platform.h"
#include "runtime/core/program_thread.h"
#include "runtime/core/run_state.h"
#include "runtime/core/statement.h"
#include "runtime/values/string_store.h"
#include "scriptrun/operations.h"

namespace scriptrun {

RunnerSettings& Settings() {
    static RunnerSettings settings;
    return settings;
}

void RunScript() {
    // The script is one routine: every statement gives back the temporaries it made.
    const std::uint32_t temporaryMark = runtime::TemporaryMark();
    std::uint32_t lastLine = 0;
    for (const Statement& statement : Settings().statements) {
        const Operation* operation = FindOperation(statement.operation);
        lastLine = static_cast<std::uint32_t>(statement.line);
        runtime::RunStatement(lastLine, [&] {
            Call call(statement);
            operation->run(call);
            runtime::ReleaseTemporaries(temporaryMark);
        });
    }
    if (Settings().exitAfterLastLine) {
        runtime::ProgramEnded = 1;
        runtime::StopProgramThread();
    }
    while (true) {
        platform::SleepMs(10);
        runtime::CheckAfterStatement(lastLine);
    }
}

} // namespace scriptrun
