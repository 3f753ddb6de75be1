// Operations of the display: images, pages, screen modes and text output.
#include "runtime/display/pages/images.h"
#include "runtime/display/text/screen_mode.h"
#include "scriptrun/operations.h"

namespace scriptrun {

namespace {

// The cast keeps the low 32 bits and raises nothing; arguments that must stay whole, such as the
// image in FreeImage, are passed on from call.Integer directly.
std::int32_t Int32(const Call& call, std::size_t i) {
    return static_cast<std::int32_t>(call.Integer(i));
}

// SetScreenMode mode colourSwitch activePage visiblePage; `-` or a missing argument is not
// passed.
void SetScreenMode(Call& call) {
    // All four arguments are read even when absent, so the mask alone tells a missing one from a
    // real value. Bit 0 stands for the first: `0 - 1` passes mode and activePage, giving 1 + 4 =
    // 5.
    runtime::SetScreenMode(Int32(call, 0), Int32(call, 1), Int32(call, 2), Int32(call, 3),
                           call.PassedMask(0, 4));
}

void CreateImage(Call& call) {
    call.PrintInteger(
        runtime::CreateImage(Int32(call, 0), Int32(call, 1), Int32(call, 2), call.Given(2)));
}

void CopyImage(Call& call) {
    // The flag keeps an omitted argument distinct from an explicit 0.
    call.PrintInteger(runtime::CopyImage(call.Integer(0), call.Given(0)));
}

void FreeImage(Call& call) {
    runtime::FreeImage(call.Integer(0), call.Given(0));
}

void SetSourceImage(Call& call) {
    runtime::SetSourceImage(call.Integer(0));
}

void SetDestinationImage(Call& call) {
    runtime::SetDestinationImage(call.Integer(0));
}

void GetSourceImage(Call& call) {
    call.PrintInteger(runtime::GetSourceImage());
}

void GetDestinationImage(Call& call) {
    call.PrintInteger(runtime::GetDestinationImage());
}

void GetDisplayImage(Call& call) {
    call.PrintInteger(runtime::GetDisplayImage());
}

void SetPaletteEntry(Call& call) {
    // Going through unsigned 32 bits lets either spelling of a value work: -1 and 4294967295
    // arrive the same.
    runtime::SetPaletteEntry(Int32(call, 0), static_cast<std::uint32_t>(call.Integer(1)),
                             call.Integer(2), call.Given(2));
}

void SetFont(Call& call) {
    runtime::SetFont(Int32(call, 0), call.Integer(1), call.Given(1));
}

void EnableBlend(Call& call) {
    runtime::EnableBlend(call.Integer(0), call.Given(0));
}

void DisableBlend(Call& call) {
    runtime::DisableBlend(call.Integer(0), call.Given(0));
}

// The numbers are the fewest and most arguments, and must match the indexes a handler reads: with
// 2 and 3, SetPaletteEntry needs a Given check for argument 2 only.
constexpr Operation Operations[] = {
    {"SetScreenMode",       0, 4, SetScreenMode      },
    {"CreateImage",         2, 3, CreateImage        },
    {"CopyImage",           0, 1, CopyImage          },
    {"FreeImage",           0, 1, FreeImage          },
    {"SetSourceImage",      1, 1, SetSourceImage     },
    {"SetDestinationImage", 1, 1, SetDestinationImage},
    {"GetSourceImage",      0, 0, GetSourceImage     },
    {"GetDestinationImage", 0, 0, GetDestinationImage},
    {"GetDisplayImage",     0, 0, GetDisplayImage    },
    {"SetPaletteEntry",     2, 3, SetPaletteEntry    },
    {"SetFont",             1, 2, SetFont            },
    {"EnableBlend",         0, 1, EnableBlend        },
    {"DisableBlend",        0, 1, DisableBlend       },
};

} // namespace

// The span views the static table without copying it and takes its size from the array, so a new
// row needs no count changed.
std::span<const Operation> DisplayOperations() {
    return Operations;
}

} // namespace scriptrun
