// Operations of pixel drawing on the destination image.
//
//   DrawLine x1 y1 x2 y2 [colour [kind [style [relativeFirst [relativeSecond]]]]]
//     `-` for x1 (and y1) takes the first point from the last point; `-` for the colour or the
//     style takes the foreground or a solid line. relativeFirst and relativeSecond are 0 or 1:
//     1 adds the last point to that point.
//   DrawCircle x y radius [colour [start [end [aspect [relativeCentre]]]]]
//     `-` for a part takes its default; relativeCentre 1 adds the last point to the centre.
//   SetPixel x y colour   writes one pixel (pixel positions, clipped to the graphics view).
//   GetPixel x y          prints the pixel's value; a position outside the image raises 5.
#include "runtime/core/errors.h"
#include "runtime/display/drawing/circles.h"
#include "runtime/display/drawing/lines.h"
#include "runtime/display/drawing/pixels.h"
#include "runtime/display/pages/selections.h"
#include "scriptrun/operations.h"

namespace scriptrun {

namespace {

float Coordinate(const Call& call, std::size_t i) {
    return static_cast<float>(call.Real(i));
}

std::uint32_t Colour(const Call& call, std::size_t i) {
    return static_cast<std::uint32_t>(call.Integer(i));
}

std::uint32_t FlagBit(const Call& call, std::size_t i, std::uint32_t bit) {
    return call.Integer(i) != 0 ? bit : 0;
}

void DrawLine(Call& call) {
    const std::uint32_t passed = (call.Given(0) ? runtime::LineFirstPointGiven : 0) |
                                 (call.Given(4) ? runtime::LineColourGiven : 0) |
                                 (call.Given(6) ? runtime::LineStyleGiven : 0) |
                                 FlagBit(call, 7, runtime::LineFirstPointRelative) |
                                 FlagBit(call, 8, runtime::LineSecondPointRelative);
    runtime::DrawLine(Coordinate(call, 0), Coordinate(call, 1), Coordinate(call, 2),
                      Coordinate(call, 3), Colour(call, 4), static_cast<int>(call.Integer(5)),
                      static_cast<std::uint16_t>(call.Integer(6)), passed);
}

void DrawCircle(Call& call) {
    // Colour, start, end and aspect are bits 2, 4, 8 and 16, in the order of the arguments.
    const std::uint32_t passed =
        FlagBit(call, 7, runtime::CircleCentreRelative) | (call.PassedMask(3, 4) << 1);
    runtime::DrawCircle(call.Real(0), call.Real(1), call.Real(2), Colour(call, 3), call.Real(4),
                        call.Real(5), call.Real(6), passed);
}

// The destination when it is a pixel image; otherwise raises 5 and gives null.
runtime::ImageSurface* PixelDestination() {
    runtime::ImageSurface* image = runtime::DestinationImage.Get();
    if (image == nullptr || image->isText != 0) {
        runtime::RaiseError(runtime::IllegalFunctionCall);
        return nullptr;
    }
    return image;
}

void SetPixel(Call& call) {
    if (runtime::ErrorPending()) {
        return;
    }
    if (runtime::ImageSurface* image = PixelDestination()) {
        runtime::PlotPixelClipped(*image, call.Integer(0), call.Integer(1), Colour(call, 2));
    }
}

void GetPixel(Call& call) {
    if (runtime::ErrorPending()) {
        return;
    }
    const runtime::ImageSurface* image = PixelDestination();
    if (image == nullptr) {
        return;
    }
    const std::int64_t x = call.Integer(0);
    const std::int64_t y = call.Integer(1);
    if (x < 0 || y < 0 || x >= image->width || y >= image->height) {
        runtime::RaiseError(runtime::IllegalFunctionCall);
        return;
    }
    call.PrintInteger(
        runtime::ReadPixel(*image, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)));
}

constexpr Operation Operations[] = {
    {"DrawLine",   4, 9, DrawLine  },
    {"DrawCircle", 3, 8, DrawCircle},
    {"SetPixel",   3, 3, SetPixel  },
    {"GetPixel",   2, 2, GetPixel  },
};

} // namespace

std::span<const Operation> DrawingOperations() {
    return Operations;
}

} // namespace scriptrun
