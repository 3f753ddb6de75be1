// Files named from outside, on Windows: opened with CreateFileW and kept only when what was
// opened is a file on a disk, which is what a regular file is here.
#include "platform/files.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/windows/wide_path.h"

namespace platform {

namespace {

// Opens `path` for reading and keeps it only when it is a file on a disk: not a folder, a pipe,
// a console or another device, whose reads could wait for ever. The opened handle is checked,
// not the name, so nothing can be swapped in between; a file open elsewhere, even for writing
// or deleting, can still be opened. With `followLinks` false a link (any reparse point) is
// opened as itself and refused. INVALID_HANDLE_VALUE when it is not one.
HANDLE OpenIfRegular(const std::string& path, bool followLinks, std::uint64_t& sizeBytes) {
    const std::wstring wide = windows::WidePath(path);
    if (wide.empty()) {
        return INVALID_HANDLE_VALUE;
    }
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, flags, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return INVALID_HANDLE_VALUE;
    }
    constexpr DWORD NotRegular =
        FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT;
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileType(file) != FILE_TYPE_DISK ||
        GetFileInformationByHandle(file, &information) == 0 ||
        (information.dwFileAttributes & NotRegular) != 0) {
        CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    sizeBytes = std::uint64_t{information.nFileSizeHigh} << 32 | information.nFileSizeLow;
    return file;
}

} // namespace

std::optional<std::string> TakeFirstLineOfRegularFile(const std::string& path,
                                                      std::size_t maxBytes) {
    // No links followed: the name is the predecessor's file itself.
    std::uint64_t sizeBytes = 0;
    const HANDLE file = OpenIfRegular(path, false, sizeBytes);
    if (file == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    std::string head(maxBytes, '\0');
    std::size_t length = 0;
    while (length < maxBytes) {
        const DWORD wanted = static_cast<DWORD>(
            std::min<std::size_t>(maxBytes - length, std::numeric_limits<DWORD>::max()));
        DWORD count = 0;
        if (ReadFile(file, head.data() + length, wanted, &count, nullptr) == 0 || count == 0) {
            break;
        }
        length += count;
    }
    CloseHandle(file);
    head.resize(length);
    // A line written in text mode here ends with a carriage return before the line feed.
    if (const std::size_t end = head.find('\n'); end != std::string::npos) {
        head.resize(end > 0 && head[end - 1] == '\r' ? end - 1 : end);
    }
    // DeleteFileW never removes a folder, whatever was put in the file's place meanwhile.
    DeleteFileW(windows::WidePath(path).c_str());
    return head;
}

std::optional<RegularFile> OpenRegularFile(const std::string& path) {
    std::uint64_t sizeBytes = 0;
    const HANDLE file = OpenIfRegular(path, true, sizeBytes);
    if (file == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    // The C library's stream takes the handle over and closes it with itself.
    const int descriptor =
        _open_osfhandle(reinterpret_cast<std::intptr_t>(file), _O_RDONLY | _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(file);
        return std::nullopt;
    }
    std::FILE* stream = _fdopen(descriptor, "rb");
    if (stream == nullptr) {
        _close(descriptor);
        return std::nullopt;
    }
    return RegularFile{stream, sizeBytes};
}

} // namespace platform
