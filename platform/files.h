// Files named from outside the program (the command line, a predecessor program, the program's
// sound and font files) are opened here, so that only what the caller expects is read: a plain
// file, never a pipe, a device or a folder. The same for every backend. Any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Paths are UTF-8 in the program. A path for the standard library is made from UTF-8 and read
// back as UTF-8 through these two, so that Windows, whose narrow paths are in its legacy code
// page, gets the same name.
inline std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(
        std::u8string_view(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

inline std::string Utf8OfPath(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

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

// Reads `count` bytes at `offset` of an open file; false when the file is shorter. The standard
// seek takes a long, of 32 bits on Windows: an offset beyond its reach counts as unreadable.
inline bool ReadFileAt(std::FILE* file, std::uint64_t offset, std::uint8_t* bytes,
                       std::size_t count) {
    return offset <= static_cast<std::uint64_t>(std::numeric_limits<long>::max()) &&
           std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0 &&
           std::fread(bytes, 1, count, file) == count;
}

// The unsigned number in `count` bytes (8 at most), least or most significant byte first.
inline std::uint64_t LittleEndianNumber(const std::uint8_t* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 | bytes[i];
    }
    return value;
}

inline std::uint64_t BigEndianNumber(const std::uint8_t* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = value << 8 | bytes[i];
    }
    return value;
}

} // namespace platform
