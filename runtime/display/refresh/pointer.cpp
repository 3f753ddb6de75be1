/*
 * Turns a text picture into the two bit planes of a pointer, switches the input grab with the
 * screen layout and keeps a ring of mouse records. Records enter the ring through one append step,
 * which the reset after a video mode set uses too. The ring's atomic indices are what the main
 * thread and the program thread share; the grab flag belongs to the main thread alone.
 */
#include "runtime/display/refresh/pointer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "platform/platform.h"
#include "runtime/display/pages/refresh_handshake.h"

namespace runtime {

// clang-format off
const char* const PointerPicture[PointerPictureLines] = {
    "    32    32        3            1",
    "X c #000000",
    ". c #ffffff",
    "  c None",
    "X                               ",
    "XX                              ",
    "X.X                             ",
    "X..X                            ",
    "X...X                           ",
    "X....X                          ",
    "X.....X                         ",
    "X......X                        ",
    "X.......X                       ",
    "X........X                      ",
    "X.........X                     ",
    "X......XXXXX                    ",
    "X...X..X                        ",
    "X..XX..X                        ",
    "X.X  X..X                       ",
    "XX   X..X                       ",
    "X     X..X                      ",
    "      X..X                      ",
    "       X..X                     ",
    "       X..X                     ",
    "        XX                      ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "0,0",
};
// clang-format on

std::atomic<std::int32_t> PointerShownByProgram{0};
// writeIndex names the newest record, not a free slot, so the first append after a reset fills
// slot 1.
MouseRingState MouseRing;
std::atomic<std::int32_t> MotionSkipCount{1};

namespace {

// The header and the three colour lines come before the picture rows.
constexpr int FirstPictureRow = 4;

// Set when UpdatePointerGrab grabbed input. Main thread only.
bool pointerGrabbed = false;

} // namespace

// A picture with too few lines or short lines leaves the rest of the image transparent, since both
// planes start at zero.
PointerImage MakePointerImage(std::span<const char* const> picture) {
    PointerImage image;
    for (int row = 0; row < PointerSize; ++row) {
        const std::size_t line = static_cast<std::size_t>(FirstPictureRow + row);
        if (line >= picture.size()) {
            break;
        }
        const char* text = picture[line];
        const std::size_t length = std::strlen(text);
        for (int column = 0; column < PointerSize && static_cast<std::size_t>(column) < length;
             ++column) {
            const int byte = row * (PointerSize / 8) + column / 8;
            // Row 2, column 10 gives byte 2 * 4 + 1 = 9 and bit 0x80 >> 2 = 0x20.
            const auto bit = static_cast<std::uint8_t>(0x80u >> (column % 8));
            if (text[column] == 'X') {
                image.data[byte] |= bit;
                image.mask[byte] |= bit;
            } else if (text[column] == '.') {
                image.mask[byte] |= bit;
            }
        }
    }
    const std::size_t hotSpotLine = FirstPictureRow + PointerSize;
    if (hotSpotLine < picture.size() &&
        std::sscanf(picture[hotSpotLine], "%d,%d", &image.hotX, &image.hotY) != 2) {
        // A failed read may already have stored the first number, so both are put back to zero.
        image.hotX = 0;
        image.hotY = 0;
    }
    return image;
}

void UpdatePointerGrab() {
    if (FullScreenMode == 0) {
        if (platform::ShowPointer(-1) != 0) {
            platform::ShowPointer(0);
        }
        if (platform::GrabInput(-1) == 0) {
            platform::GrabInput(1);
        }
        pointerGrabbed = true;
    } else if (pointerGrabbed) {
        // Cleared first, so further calls in full screen leave the grab alone until a call in a
        // window sets the flag again.
        pointerGrabbed = false;
        if (platform::GrabInput(-1) != 0) {
            platform::GrabInput(0);
        }
    }
}

void AppendMouseRecord(const MouseRecord& record) {
    const auto next = static_cast<std::uint16_t>(MouseRing.writeIndex + 1);
    // The 16-bit cast wraps 65535 to 0. If readIndex stands on the slot about to be written, it
    // moves one past it: with writeIndex 65535 and readIndex 0, readIndex becomes 1 and slot 0 is
    // overwritten.
    if (next == MouseRing.readIndex) {
        MouseRing.readIndex = static_cast<std::uint16_t>(next + 1);
    }
    MouseRing.records[next] = record;
    // Published after the record is stored, so a thread that sees the new index also sees the
    // whole record.
    MouseRing.writeIndex = next;
}

void ResetMouseRecord() {
    const platform::MouseState mouse = platform::ReadMouseState();
    const MouseRecord record{static_cast<std::uint16_t>(mouse.x),
                             static_cast<std::uint16_t>(mouse.y),
                             MouseRing.records[MouseRing.writeIndex].buttons, 0, 0};
    AppendMouseRecord(record);
    // Moving readIndex to the new slot skips the positions recorded before the mode set.
    MouseRing.readIndex = MouseRing.writeIndex.load();
}

// Only the variables are reset; the platform's pointer and grab stay as they are.
void ResetPointer() {
    PointerShownByProgram = 0;
    pointerGrabbed = false;
    std::fill(std::begin(MouseRing.records), std::end(MouseRing.records), MouseRecord{});
    MouseRing.writeIndex = 0;
    MouseRing.readIndex = 0;
    MotionSkipCount = 1;
}

} // namespace runtime
