#include "runtime/core/command_line.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/files.h"

namespace runtime {

std::string CommandLine;

namespace {

constexpr std::string_view HandOverMarker = "(unique-tag:=/@*$+-)";
constexpr std::string_view HandOverPrefix = "chain";
constexpr std::string_view HandOverSuffix = ".tmp";
constexpr std::size_t HandOverNameLength = 12;
constexpr std::size_t HandOverLength = HandOverMarker.size() + HandOverNameLength;
// The first line holds a folder name: no longer than the system's longest path.
constexpr std::size_t HandOverLineLimit = 4096;

// The hand-over file is named by the command line, which anyone can write: only a plain name in
// the working directory is opened and deleted, never a path.
bool IsPlainFileName(std::string_view name) {
    return name.find_first_of("/\\") == std::string_view::npos && name != "." && name != "..";
}

// The first line of the hand-over file is the predecessor's working directory; the rest (its
// screen state) is not used. Only a regular file is read and deleted; anything else in its place
// counts as no hand-over file.
void RestoreFromHandOverFile(const std::string& name) {
    const std::optional<std::string> directory =
        platform::TakeFirstLineOfRegularFile(name, HandOverLineLimit);
    if (directory && !directory->empty()) {
        std::error_code ignored;
        std::filesystem::current_path(platform::PathFromUtf8(*directory), ignored);
    }
}

} // namespace

std::string JoinArguments(int argumentCount, const char* const* arguments, int first) {
    std::string joined;
    for (int i = first; i < argumentCount; ++i) {
        if (i > first) {
            joined += ' ';
        }
        joined += arguments[i];
    }
    return joined;
}

StartOptions ReadStartOptions(int argumentCount, const char* const* arguments) {
    StartOptions options;
    if (argumentCount < 2) {
        return options;
    }
    const std::string_view first = arguments[1];
    if (first == "--") {
        options.firstArgument = 2;
    } else if (first == "--help") {
        options.request = OptionRequest::Help;
    } else if (first == "--version") {
        options.request = OptionRequest::Version;
    } else if (first.size() > 1 && first.front() == '-') {
        options.request = OptionRequest::Unknown;
        options.unknownOption = first;
    }
    return options;
}

void ChainHandOver() {
    const std::string_view line = CommandLine;
    if (line.size() < HandOverLength || !line.ends_with(HandOverSuffix)) {
        return;
    }
    const std::string_view tail = line.substr(line.size() - HandOverLength);
    if (!tail.starts_with(HandOverMarker) ||
        !tail.substr(HandOverMarker.size()).starts_with(HandOverPrefix)) {
        return;
    }
    const std::string name(tail.substr(HandOverMarker.size()));
    if (!IsPlainFileName(name)) {
        return;
    }
    RestoreFromHandOverFile(name);
    CommandLine.resize(CommandLine.size() - HandOverLength);
    if (!CommandLine.empty()) {
        CommandLine.pop_back();
    }
}

} // namespace runtime
