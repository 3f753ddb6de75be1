// Operations of the runtime core, and the runner's own commands.
#include <filesystem>
#include <system_error>

#include "platform/platform.h"
#include "scriptrun/operations.h"

namespace scriptrun {

namespace {

void Pause(Call& call) {
    platform::SleepMs(static_cast<std::uint32_t>(call.Integer(0)));
}

void WorkingDirectory(Call& call) {
    std::error_code error;
    call.PrintText(std::filesystem::current_path(error).string());
}

constexpr Operation Operations[] = {
    {"Pause",            1, 1, Pause           },
    {"WorkingDirectory", 0, 0, WorkingDirectory},
};

} // namespace

std::span<const Operation> CoreOperations() {
    return Operations;
}

} // namespace scriptrun
