// Writes icons from the window icon's picture: one PNG a size, named
// FOLDER/SIZExSIZE/pustulon.png, or with --ico one Windows icon file holding every size, each
// picture pixel a square block of SIZE / 32 pixels so that the icon stays as crisp as the
// window's own. The sizes are the desktop's unless named (the web edition's app and Windows'
// program icon want larger ones).
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/window_icon.h"

namespace {

constexpr int DesktopIconSizes[] = {32, 64, 128};

// The window icon enlarged by a whole factor, as RGBA bytes row after row.
std::vector<std::uint8_t> EnlargedIcon(int size) {
    const auto picture = game::WindowIconPixels();
    const int factor = size / game::WindowIconSize;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const std::uint32_t argb =
                picture[static_cast<std::size_t>((y / factor) * game::WindowIconSize + x / factor)];
            std::uint8_t* pixel = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            pixel[0] = static_cast<std::uint8_t>(argb >> 16);
            pixel[1] = static_cast<std::uint8_t>(argb >> 8);
            pixel[2] = static_cast<std::uint8_t>(argb);
            pixel[3] = static_cast<std::uint8_t>(argb >> 24);
        }
    }
    return rgba;
}

// The enlarged icon as PNG file data; empty when libpng fails.
std::vector<std::uint8_t> EncodedIcon(int size) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = PNG_FORMAT_RGBA;
    const std::vector<std::uint8_t> rgba = EnlargedIcon(size);
    png_alloc_size_t length = 0;
    if (png_image_write_to_memory(&image, nullptr, &length, 0, rgba.data(), 0, nullptr) == 0) {
        std::fprintf(stderr, "make_icons: %s\n", image.message);
        return {};
    }
    std::vector<std::uint8_t> data(length);
    if (png_image_write_to_memory(&image, data.data(), &length, 0, rgba.data(), 0, nullptr) == 0) {
        std::fprintf(stderr, "make_icons: %s\n", image.message);
        return {};
    }
    data.resize(length);
    return data;
}

bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& data) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(data.data()),
               static_cast<std::streamsize>(data.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "make_icons: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

bool WritePngIcons(const std::filesystem::path& folder, const std::vector<int>& sizes) {
    for (const int size : sizes) {
        const std::vector<std::uint8_t> png = EncodedIcon(size);
        const std::string sizeName = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path path = folder / sizeName / "pustulon.png";
        std::filesystem::create_directories(path.parent_path());
        if (png.empty() || !WriteFile(path, png)) {
            return false;
        }
    }
    return true;
}

void AppendLittleEndian(std::vector<std::uint8_t>& data, std::uint32_t value, int bytes) {
    for (int byte = 0; byte < bytes; ++byte) {
        data.push_back(static_cast<std::uint8_t>(value >> (8 * byte)));
    }
}

// A Windows icon file: its header, one directory entry a size, then each size's picture as PNG
// data, which Windows reads in icon files since Vista.
bool WriteIconFile(const std::filesystem::path& path, const std::vector<int>& sizes) {
    constexpr std::uint32_t HeaderBytes = 6;
    constexpr std::uint32_t EntryBytes = 16;
    std::vector<std::vector<std::uint8_t>> pictures;
    for (const int size : sizes) {
        pictures.push_back(EncodedIcon(size));
        if (pictures.back().empty()) {
            return false;
        }
    }
    std::vector<std::uint8_t> data;
    AppendLittleEndian(data, 0, 2); // reserved
    AppendLittleEndian(data, 1, 2); // an icon, not a cursor
    AppendLittleEndian(data, static_cast<std::uint32_t>(sizes.size()), 2);
    std::uint32_t offset = HeaderBytes + EntryBytes * static_cast<std::uint32_t>(sizes.size());
    for (std::size_t index = 0; index < sizes.size(); ++index) {
        // A side of 256 is written as 0: the entry has one byte for it.
        const auto side = static_cast<std::uint32_t>(sizes[index] % 256);
        const auto length = static_cast<std::uint32_t>(pictures[index].size());
        AppendLittleEndian(data, side, 1);
        AppendLittleEndian(data, side, 1);
        AppendLittleEndian(data, 0, 1);  // no palette
        AppendLittleEndian(data, 0, 1);  // reserved
        AppendLittleEndian(data, 1, 2);  // colour planes
        AppendLittleEndian(data, 32, 2); // bits a pixel
        AppendLittleEndian(data, length, 4);
        AppendLittleEndian(data, offset, 4);
        offset += length;
    }
    for (const std::vector<std::uint8_t>& picture : pictures) {
        data.insert(data.end(), picture.begin(), picture.end());
    }
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path());
    }
    return WriteFile(path, data);
}

// A size given on the command line: a whole multiple of the picture's, or 0.
int SizeArgument(const char* text) {
    char* end = nullptr;
    const long size = std::strtol(text, &end, 10);
    const bool whole = *end == '\0' && size > 0 && size <= 4096;
    return whole && size % game::WindowIconSize == 0 ? static_cast<int>(size) : 0;
}

} // namespace

int main(int argumentCount, char** arguments) {
    const bool iconFile = argumentCount > 1 && std::strcmp(arguments[1], "--ico") == 0;
    const int first = iconFile ? 2 : 1;
    if (argumentCount <= first) {
        std::fprintf(stderr, "usage: make_icons FOLDER [SIZE...]\n"
                             "       make_icons --ico FILE [SIZE...]\n");
        return 2;
    }
    std::vector<int> sizes(std::begin(DesktopIconSizes), std::end(DesktopIconSizes));
    if (argumentCount > first + 1) {
        sizes.clear();
        for (int index = first + 1; index < argumentCount; ++index) {
            const int size = SizeArgument(arguments[index]);
            // An icon file has one byte for a side, which stands for 1 to 256.
            if (size == 0 || (iconFile && size > 256)) {
                std::fprintf(stderr, "make_icons: %s is not a multiple of %d pixels%s\n",
                             arguments[index], game::WindowIconSize, iconFile ? " up to 256" : "");
                return 2;
            }
            sizes.push_back(size);
        }
    }
    const bool written =
        iconFile ? WriteIconFile(arguments[first], sizes) : WritePngIcons(arguments[first], sizes);
    return written ? 0 : 1;
}
