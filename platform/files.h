// Files named from outside the program (the command line, a predecessor program, the program's
// sound and font files) are opened here, so that only what the caller expects is read: a plain
// file, never a pipe, a device or a folder. The same for every backend. Any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace platform {

// When `path` names a regular file (not through a link), returns its first line (without the
// line break), reading at most `maxBytes`, and deletes the file. Anything else (missing, a
// folder, a pipe, a device, a link, unreadable) gives nothing and is left as it is. Never blocks.
std::optional<std::string> TakeFirstLineOfRegularFile(const std::string& path,
                                                      std::size_t maxBytes);

struct RegularFile {
    std::FILE* stream = nullptr; // at the start of the file; the caller closes it
    std::uint64_t sizeBytes = 0;
};

// When `path` names a regular file (links followed: a link to a real file is as good as the
// file), opens it for reading. Anything else (missing, a folder, a pipe, a device, unreadable)
// gives nothing at once. Never blocks.
std::optional<RegularFile> OpenRegularFile(const std::string& path);

} // namespace platform
