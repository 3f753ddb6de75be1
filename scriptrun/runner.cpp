/*
 * Steps through the statements that main has parsed and checked, running each operation inside the
 * routine's statement call. The lookup result is used without a null test because CheckScript has
 * already refused unknown names.
 */
#include "scriptrun/runner.h"

#include "platform/platform.h"
#include "runtime/core/program_stop.h"
#include "runtime/core/run_state.h"
#include "runtime/program/routine.h"
#include "scriptrun/operations.h"

namespace scriptrun {

RunnerSettings& Settings() {
    static RunnerSettings settings;
    return settings;
}

void RunScript() {
    runtime::Routine script;
    std::uint32_t lastLine = 0;
    for (const Statement& statement : Settings().statements) {
        const Operation* operation = FindOperation(statement.operation);
        lastLine = static_cast<std::uint32_t>(statement.line);
        script.Statement(lastLine, [&] {
            Call call(statement);
            operation->run(call);
        });
    }
    if (Settings().exitAfterLastLine) {
        runtime::ProgramEnded = 1;
        runtime::StopProgramThread();
    }
    while (true) {
        platform::SleepMs(10);
        // With no statement left, the checks go on under the last line run, or 0 for an empty
        // script.
        runtime::CheckAfterStatement(lastLine);
    }
}

} // namespace scriptrun
