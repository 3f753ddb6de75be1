// Files named from outside the program (the command line, a predecessor program) are opened
// here, so that only what the caller expects is read: a plain file of bounded size, never a
// pipe, a device or a folder. The same for every backend. Any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace platform {

// When `path` names a regular file (not through a link), returns its first line (without the
// line break), reading at most `maxBytes`, and deletes the file. Anything else (missing, a
// folder, a pipe, a device, a link, unreadable) gives nothing and is left as it is. Never blocks.
std::optional<std::string> TakeFirstLineOfRegularFile(const std::string& path,
                                                      std::size_t maxBytes);

} // namespace platform
