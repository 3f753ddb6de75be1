// The system's fonts on Windows: the Fonts folder under the Windows folder (WinDir) and the
// user's own fonts. A font's languages are read from its OS/2 table, whose code-page bits say
// which legacy code pages (and so which languages) the font was made for.
#include "platform/system_fonts.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/files.h"

namespace platform {

namespace {

std::filesystem::path EnvironmentFolder(const wchar_t* name) {
    const wchar_t* value = _wgetenv(name);
    return value == nullptr ? std::filesystem::path() : std::filesystem::path(value);
}

// The Windows folder's fonts first, then the user's own.
std::vector<std::filesystem::path> FontFolders() {
    std::vector<std::filesystem::path> folders;
    if (const std::filesystem::path windows = EnvironmentFolder(L"WinDir"); !windows.empty()) {
        folders.push_back(windows / L"Fonts");
    }
    if (const std::filesystem::path local = EnvironmentFolder(L"LOCALAPPDATA"); !local.empty()) {
        folders.push_back(local / L"Microsoft" / L"Windows" / L"Fonts");
    }
    return folders;
}

// The regular files of a folder (not its subfolders), by name, the same every run.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        if (entry->is_regular_file(error)) {
            files.push_back(entry->path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// ulCodePageRange1's bits for each language a font can be asked for: simplified and traditional
// Chinese, Japanese, and Korean (Wansung and Johab).
struct LanguageCodePages {
    std::string_view language;
    std::uint32_t bits;
};
constexpr LanguageCodePages LanguageBits[] = {
    {"zh", 1U << 18 | 1U << 20},
    {"ja", 1U << 17           },
    {"ko", 1U << 19 | 1U << 21},
};

class FontFile {
public:
    explicit FontFile(const std::filesystem::path& path) : file_(path, std::ios::binary) {}

    // The big-endian number of `bytes` bytes at `offset`; false when the file is shorter.
    bool Read(std::uint64_t offset, int bytes, std::uint32_t& value) {
        std::array<unsigned char, 4> buffer{};
        file_.seekg(static_cast<std::streamoff>(offset));
        if (!file_.read(reinterpret_cast<char*>(buffer.data()), bytes)) {
            file_.clear();
            return false;
        }
        value = 0;
        for (int i = 0; i < bytes; ++i) {
            value = value << 8 | buffer[static_cast<std::size_t>(i)];
        }
        return true;
    }

private:
    std::ifstream file_;
};

constexpr std::uint32_t Tag(const char (&name)[5]) {
    return static_cast<std::uint32_t>(name[0]) << 24 | static_cast<std::uint32_t>(name[1]) << 16 |
           static_cast<std::uint32_t>(name[2]) << 8 | static_cast<std::uint32_t>(name[3]);
}

// The code-page bits of the face whose table directory starts at `face`; 0 without them (no
// OS/2 table, or one of version 0, which has no code-page bits).
std::uint32_t FaceCodePages(FontFile& font, std::uint64_t face) {
    constexpr std::uint32_t MostTables = 256;
    constexpr std::uint32_t CodePagesOffset = 78;
    std::uint32_t tables = 0;
    if (!font.Read(face + 4, 2, tables)) {
        return 0;
    }
    for (std::uint32_t i = 0; i < std::min(tables, MostTables); ++i) {
        const std::uint64_t record = face + 12 + std::uint64_t{i} * 16;
        std::uint32_t tag = 0, offset = 0, length = 0, version = 0, bits = 0;
        if (!font.Read(record, 4, tag)) {
            return 0;
        }
        if (tag != Tag("OS/2")) {
            continue;
        }
        if (font.Read(record + 8, 4, offset) && font.Read(record + 12, 4, length) &&
            length >= CodePagesOffset + 4 && font.Read(offset, 2, version) && version >= 1 &&
            font.Read(std::uint64_t{offset} + CodePagesOffset, 4, bits)) {
            return bits;
        }
        return 0;
    }
    return 0;
}

// The code-page bits of every face of a font file (a collection holds several).
std::uint32_t FontCodePages(const std::filesystem::path& path) {
    constexpr std::uint32_t MostFaces = 64;
    FontFile font(path);
    std::uint32_t kind = 0;
    if (!font.Read(0, 4, kind)) {
        return 0;
    }
    if (kind != Tag("ttcf")) {
        return FaceCodePages(font, 0);
    }
    std::uint32_t faces = 0, bits = 0;
    font.Read(8, 4, faces);
    for (std::uint32_t i = 0; i < std::min(faces, MostFaces); ++i) {
        std::uint32_t face = 0;
        if (font.Read(12 + std::uint64_t{i} * 4, 4, face)) {
            bits |= FaceCodePages(font, face);
        }
    }
    return bits;
}

} // namespace

std::string FindSystemFontFile(const std::string& fileName) {
    const std::filesystem::path name = PathFromUtf8(fileName);
    for (const std::filesystem::path& folder : FontFolders()) {
        std::error_code error;
        const std::filesystem::path file = folder / name;
        if (std::filesystem::is_regular_file(file, error)) {
            return Utf8OfPath(file);
        }
    }
    return {};
}

std::string FindFontForLanguage(const char* language) {
    const auto wanted = std::find_if(std::begin(LanguageBits), std::end(LanguageBits),
                                     [&](const auto& entry) { return entry.language == language; });
    if (wanted == std::end(LanguageBits)) {
        return {};
    }
    for (const std::filesystem::path& folder : FontFolders()) {
        for (const std::filesystem::path& file : FilesIn(folder)) {
            // The folder holds bitmap fonts and other files too, which have no such table.
            std::wstring extension = file.extension().wstring();
            std::transform(extension.begin(), extension.end(), extension.begin(), towlower);
            const bool outlineFont =
                extension == L".ttf" || extension == L".ttc" || extension == L".otf";
            if (outlineFont && (FontCodePages(file) & wanted->bits) != 0) {
                return Utf8OfPath(file);
            }
        }
    }
    return {};
}

} // namespace platform
