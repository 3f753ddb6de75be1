#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::optional<std::string> TakeFirstLineOfRegularFile(const std::string& path,
                                                      std::size_t maxBytes) {
    // Non-blocking, so that opening a pipe cannot wait for a writer; no links followed. What was
    // opened is checked, not the name, so nothing can be swapped in between.
    const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0) {
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(file);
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
    // Opened without waiting, so that a pipe without a writer cannot hold the caller; what was
    // opened is checked, not the name.
    const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(file);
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
