/*
 * Looks up a font file by its exact name, walking the system's font folders first and then the
 * user's, and stops at the first match; an empty string means none was found.
 */
#include "platform/system_fonts.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace platform {

namespace {

std::vector<std::filesystem::path> FontFolders() {
    std::vector<std::filesystem::path> folders = {"/usr/share/fonts", "/usr/local/share/fonts"};
    // An empty HOME would turn these into paths relative to the working directory, so it counts as
    // unset.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        folders.push_back(std::filesystem::path(home) / ".local/share/fonts");
        folders.push_back(std::filesystem::path(home) / ".fonts");
    }
    return folders;
}

} // namespace

std::string FindSystemFontFile(const std::string& fileName) {
    for (const std::filesystem::path& folder : FontFolders()) {
        std::error_code error;
        // A folder that cannot be opened sets `error`, which ends its walk without throwing, and
        // the next folder is tried.
        for (std::filesystem::recursive_directory_iterator entry(
                 folder, std::filesystem::directory_options::skip_permission_denied, error);
             !error && entry != std::filesystem::recursive_directory_iterator();
             entry.increment(error)) {
            if (entry->path().filename() == fileName && entry->is_regular_file(error)) {
                return entry->path().string();
            }
        }
    }
    return {};
}

} // namespace platform
