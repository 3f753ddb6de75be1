/*
 * Looks up script operations by name and gives a running one its arguments and its output.
 * CheckScript runs over the whole script before the runtime starts, so an unknown name or a wrong
 * argument count ends the program before any statement has run. RunScript then finds each
 * operation again and hands it a Call, which reads the statement in place and puts the statement's
 * line before each value it prints.
 */
#include "scriptrun/operations.h"

#include <cinttypes>
#include <cstdio>

#include "platform/platform.h"
#include "runtime/core/program_stop.h"
#include "runtime/core/run_state.h"

namespace scriptrun {

void PollUntil(const std::function<bool()>& reached) {
    while (!reached()) {
        // Tested between polls, so a wait whose condition never comes still ends on a stop
        // request.
        if (runtime::StopRequest != 0) {
            runtime::StopProgramThread();
        }
        platform::SleepMs(10);
    }
}

bool Call::Given(std::size_t i) const {
    // The bounds test comes first, because arguments left off the end have no element at all.
    return i < statement_.arguments.size() &&
           statement_.arguments[i].kind != Argument::Kind::Absent;
}

std::uint32_t Call::PassedMask(std::size_t first, std::size_t count) const {
    std::uint32_t mask = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (Given(first + i)) {
            // Bits count from `first`: with first 1 and count 3, giving arguments 1 and 3 sets
            // bits 0 and 2, a mask of 5.
            mask |= 1u << i;
        }
    }
    return mask;
}

std::int64_t Call::Integer(std::size_t i) const {
    return Given(i) ? statement_.arguments[i].integer : 0;
}

double Call::Real(std::size_t i) const {
    return Given(i) ? statement_.arguments[i].real : 0.0;
}

std::string_view Call::Text(std::size_t i) const {
    return Given(i) ? std::string_view(statement_.arguments[i].text) : std::string_view();
}

void Call::PrintInteger(std::int64_t value) const {
    std::printf("%d: %" PRId64 "\n", statement_.line, value);
    std::fflush(stdout);
}

void Call::PrintReal(double value) const {
    // 17 significant digits tell any two doubles apart, so 0.1 prints as 0.10000000000000001.
    std::printf("%d: %.17g\n", statement_.line, value);
    std::fflush(stdout);
}

void Call::PrintText(std::string_view bytes) const {
    PrintRaw(QuoteText(bytes));
}

void Call::PrintRaw(std::string_view value) const {
    std::printf("%d: %.*s\n", statement_.line, static_cast<int>(value.size()), value.data());
    std::fflush(stdout);
}

const Operation* FindOperation(std::string_view name) {
    for (const auto table :
         {CoreOperations(), DisplayOperations(), DrawingOperations(), InputOperations(),
          SoundOperations(), TextOperations(), ValueOperations()}) {
        for (const Operation& operation : table) {
            if (operation.name == name) {
                return &operation;
            }
        }
    }
    return nullptr;
}

bool CheckScript(std::span<const Statement> statements, std::string& error) {
    for (const Statement& statement : statements) {
        const Operation* operation = FindOperation(statement.operation);
        const std::string where = "line " + std::to_string(statement.line) + ": ";
        if (operation == nullptr) {
            error = where + "unknown operation " + statement.operation;
            return false;
        }
        const std::size_t count = statement.arguments.size();
        // A lone `-` counts here, since it is stored as an Absent argument.
        if (count < operation->minimumArguments || count > operation->maximumArguments) {
            error = where + statement.operation + " takes " +
                    std::to_string(operation->minimumArguments) + " to " +
                    std::to_string(operation->maximumArguments) + " arguments";
            return false;
        }
    }
    return true;
}

} // namespace scriptrun
