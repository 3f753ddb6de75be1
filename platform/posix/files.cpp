#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Opens `path` for reading without waiting, so that a pipe without a writer cannot hold the
// caller, and keeps it only when what was opened is a regular file: the opened file is checked,
// not the name, so nothing can be swapped in between. -1 when it is not one.
int OpenIfRegular(const std::string& path, int extraFlags, struct stat& status) {
    const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | extraFlags);
    if (file < 0) {
        return -1;
    }
    if (::fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(file);
        return -1;
    }
    return file;
}

} // namespace

std::optional<std::string> TakeFirstLineOfRegularFile(const std::string& path,
                                                      std::size_t maxBytes) {
    // No links followed: the name is the predecessor's file itself.
    struct stat status {};
    const int file = OpenIfRegular(path, O_NOFOLLOW, status);
    if (file < 0) {
        return std::nullopt;
    }
    std::string head(maxBytes, '\0');
    std::size_t length = 0;
    while (length < maxBytes) {
        const ssize_t count = ::read(file, head.data() + length, maxBytes - length);
        if (count <= 0) {
            break;
        }
        length += static_cast<std::size_t>(count);
    }
    ::close(file);
    head.resize(length);
    if (const std::size_t end = head.find('\n'); end != std::string::npos) {
        head.resize(end);
    }
    // unlink never removes a folder, whatever was put in the file's place meanwhile.
    ::unlink(path.c_str());
    return head;
}

std::optional<RegularFile> OpenRegularFile(const std::string& path) {
    struct stat status {};
    const int file = OpenIfRegular(path, 0, status);
    if (file < 0) {
        return std::nullopt;
    }
    std::FILE* stream = ::fdopen(file, "rb");
    if (stream == nullptr) {
        ::close(file);
        return std::nullopt;
    }
    return RegularFile{stream, static_cast<std::uint64_t>(status.st_size)};
}

} // namespace platform
