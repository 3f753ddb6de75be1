// The window's icon: a small face with a green zit, held in the program as a 32 x 32 picture.
#pragma once

#include <array>
#include <cstdint>

namespace game {

inline constexpr int WindowIconSize = 32;

// The icon as 0xAARRGGBB pixels, row after row; transparent around the face.
std::array<std::uint32_t, WindowIconSize * WindowIconSize> WindowIconPixels();

} // namespace game
