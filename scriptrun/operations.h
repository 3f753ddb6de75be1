// The operations a script can call. Each subsystem adds a table of its own (one file a table,
// listed in operations.cpp); an entry gives the operation's name as the runtime calls it, how
// many arguments it takes and the function that runs it.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "scriptrun/script.h"

namespace scriptrun {

// One statement being run: typed access to its arguments and the way to print a result.
class Call {
public:
    explicit Call(const Statement& statement) : statement_(statement) {}

    int Line() const {
        return statement_.line;
    }
    // Whether argument i was given (not `-` and not left off the end).
    bool Given(std::size_t i) const;
    // The `passed` mask of the given optional arguments: bit value 1 for argument `first`,
    // 2 for the next one, and so on.
    std::uint32_t PassedMask(std::size_t first, std::size_t count) const;
    // Argument i as a number (0 when not given) or as text (empty when not given).
    std::int64_t Integer(std::size_t i) const;
    double Real(std::size_t i) const;
    std::string_view Text(std::size_t i) const;

    // Prints "<line>: <value>" on standard output and flushes it.
    void PrintInteger(std::int64_t value) const;
    void PrintReal(double value) const;
    void PrintText(std::string_view bytes) const; // quoted
    void PrintRaw(std::string_view value) const;  // as it stands

private:
    const Statement& statement_;
};

using OperationFunction = void (*)(Call& call);

struct Operation {
    std::string_view name;
    std::size_t minimumArguments;
    std::size_t maximumArguments;
    OperationFunction run;
};

// The tables of the subsystems.
std::span<const Operation> CoreOperations();
std::span<const Operation> DisplayOperations();
std::span<const Operation> DrawingOperations();
std::span<const Operation> InputOperations();
std::span<const Operation> SoundOperations();
std::span<const Operation> TextOperations();
std::span<const Operation> ValueOperations();

// Polls every 10 ms until `reached` holds; the program thread stops there when asked to. The
// runner's waits hold it in a known state until a test's key or word comes.
void PollUntil(const std::function<bool()>& reached);

// The operation of that name, or nullptr.
const Operation* FindOperation(std::string_view name);

// Checks that every statement names a known operation with an acceptable number of arguments.
bool CheckScript(std::span<const Statement> statements, std::string& error);

} // namespace scriptrun
