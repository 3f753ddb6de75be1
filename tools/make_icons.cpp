// Writes icons from the window icon's picture: one PNG a size, named
// FOLDER/SIZExSIZE/pustulon.png, each picture pixel a square block of SIZE / 32 pixels so that
// the icon stays as crisp as the window's own. The sizes are the desktop's unless named (the web
// edition's app wants larger ones).
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

bool WriteIcon(const std::filesystem::path& folder, int size) {
    const std::string sizeName = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path path = folder / sizeName / "pustulon.png";
    std::filesystem::create_directories(path.parent_path());
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = PNG_FORMAT_RGBA;
    const std::vector<std::uint8_t> rgba = EnlargedIcon(size);
    if (png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) == 0) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), image.message);
        return false;
    }
    return true;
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
    if (argumentCount < 2) {
        std::fprintf(stderr, "usage: make_icons FOLDER [SIZE...]\n");
        return 2;
    }
    std::vector<int> sizes(std::begin(DesktopIconSizes), std::end(DesktopIconSizes));
    if (argumentCount > 2) {
        sizes.clear();
        for (int index = 2; index < argumentCount; ++index) {
            const int size = SizeArgument(arguments[index]);
            if (size == 0) {
                std::fprintf(stderr, "make_icons: %s is not a multiple of %d pixels\n",
                             arguments[index], game::WindowIconSize);
                return 2;
            }
            sizes.push_back(size);
        }
    }
    for (const int size : sizes) {
        if (!WriteIcon(arguments[1], size)) {
            return 1;
        }
    }
    return 0;
}
