// Operations of the runtime core, and the runner's own commands.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "platform/platform.h"
#include "runtime/core/errors.h"
#include "runtime/program/program_end.h"
#include "runtime/values/conventional_memory.h"
#include "scriptrun/operations.h"

namespace scriptrun {

namespace {

void Pause(Call& call) {
    platform::SleepMs(static_cast<std::uint32_t>(call.Integer(0)));
}

// Waits until the file exists: a test says so when the program may go on.
void AwaitFile(Call& call) {
    const std::filesystem::path path = platform::PathFromUtf8(call.Text(0));
    PollUntil([&] {
        std::error_code error;
        return std::filesystem::exists(path, error);
    });
}

void WorkingDirectory(Call& call) {
    std::error_code error;
    call.PrintText(platform::Utf8OfPath(std::filesystem::current_path(error)));
}

// Low memory as a peek or poke of the legacy PC sees it; outside the block raises 5.
bool InLowMemory(std::int64_t offset) {
    if (offset < 0 || offset >= static_cast<std::int64_t>(runtime::ConventionalMemorySize)) {
        runtime::RaiseError(runtime::IllegalFunctionCall);
        return false;
    }
    return true;
}

// The main thread writes bytes of low memory while the program runs (the key buffer's tail, the
// tick counter), so a peek or poke takes its byte whole.
void PeekMemory(Call& call) {
    if (InLowMemory(call.Integer(0))) {
        call.PrintInteger(runtime::LoadSharedByte(static_cast<std::size_t>(call.Integer(0)),
                                                  std::memory_order_relaxed));
    }
}

void PokeMemory(Call& call) {
    if (InLowMemory(call.Integer(0))) {
        runtime::StoreSharedByte(static_cast<std::size_t>(call.Integer(0)),
                                 static_cast<std::uint8_t>(call.Integer(1)),
                                 std::memory_order_relaxed);
    }
}

// Raises each number in turn: one statement with several failures.
void RaiseErrors(Call& call) {
    for (std::size_t i = 0; call.Given(i); ++i) {
        runtime::RaiseError(static_cast<std::int32_t>(call.Integer(i)));
    }
}

void PrintLine(Call& call) {
    call.PrintText(call.Text(0));
}

void EndProgram(Call&) {
    runtime::EndProgram();
}

constexpr Operation Operations[] = {
    {"RaiseError",       1, 8, RaiseErrors     },
    {"Echo",             1, 1, PrintLine       },
    {"PeekMemory",       1, 1, PeekMemory      },
    {"PokeMemory",       2, 2, PokeMemory      },
    {"Pause",            1, 1, Pause           },
    {"AwaitFile",        1, 1, AwaitFile       },
    {"WorkingDirectory", 0, 0, WorkingDirectory},
    {"EndProgram",       0, 0, EndProgram      },
};

} // namespace

std::span<const Operation> CoreOperations() {
    return Operations;
}

} // namespace scriptrun
