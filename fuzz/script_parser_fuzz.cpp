// The scripted runner's parser on arbitrary text: it must refuse or accept without faults, every
// statement it keeps names an operation, and a parsed string argument read back through
// QuoteText parses again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "scriptrun/operations.h"
#include "scriptrun/script.h"

namespace {

void ExpectQuotedTextParsesBack(const std::string& bytes) {
    scriptrun::Statement statement;
    std::string error;
    const std::string line = "Echo " + scriptrun::QuoteText(bytes);
    if (!scriptrun::ParseLine(line, 1, statement, error) || statement.arguments.size() != 1 ||
        statement.arguments[0].text != bytes) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<scriptrun::Statement> statements;
    std::string error;
    if (!scriptrun::ParseScript(text, statements, error)) {
        return 0;
    }
    for (const scriptrun::Statement& statement : statements) {
        if (statement.operation.empty()) {
            std::abort();
        }
        for (const scriptrun::Argument& argument : statement.arguments) {
            if (argument.kind == scriptrun::Argument::Kind::Text) {
                ExpectQuotedTextParsesBack(argument.text);
            }
        }
    }
    scriptrun::CheckScript(statements, error);
    return 0;
}
