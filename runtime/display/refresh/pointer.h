// The mouse pointer and the mouse records: the arrow picture and the pointer image made from it,
// the input grab, and the ring of mouse positions the event loop fills and the program's mouse
// reads take from.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>

namespace runtime {

// The arrow as a text picture of 37 lines: a header, three colour lines ("X" black, "." white,
// " " transparent), 32 rows of 32 characters and the hot spot "x,y".
inline constexpr int PointerPictureLines = 37;
extern const char* const PointerPicture[PointerPictureLines];

inline constexpr int PointerSize = 32;
inline constexpr int PointerPlaneBytes = PointerSize / 8 * PointerSize;

// A 32 x 32 two-colour pointer: 4 bytes a row, leftmost pixel in the top bit. Data and mask
// set: black; mask only: white; neither: transparent.
struct PointerImage {
    std::uint8_t data[PointerPlaneBytes] = {};
    std::uint8_t mask[PointerPlaneBytes] = {};
    int hotX = 0;
    int hotY = 0;
};

// Reads the picture rows and the hot-spot line of a picture laid out as PointerPicture.
PointerImage MakePointerImage(std::span<const char* const> picture);

// 1 while the program's own pointer show and hide operations decide the pointer's visibility;
// the refresh then leaves it alone. Writer: the program thread. Reader: the refresh.
extern std::atomic<std::int32_t> PointerShownByProgram;

// In a window hides the pointer and grabs input; in full screen releases a grab it made.
// Main thread.
void UpdatePointerGrab();

// One mouse record: position in window pixels, button state, relative motion.
struct MouseRecord {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint32_t buttons = 0;
    std::int16_t motionX = 0;
    std::int16_t motionY = 0;
};

inline constexpr int MouseRingSize = 65536;

// The ring of mouse records. Writer of the records and of writeIndex: the main thread (event
// loop and refresh). readIndex: advanced by the program thread's mouse reads, and by the main
// thread when the ring is full or reset. Both indices wrap at 65536.
struct MouseRingState {
    MouseRecord records[MouseRingSize];
    std::atomic<std::uint16_t> writeIndex{0};
    std::atomic<std::uint16_t> readIndex{0};
};
extern MouseRingState MouseRing;

// Mouse-motion events still to come whose relative motion is recorded as zero: the jump a
// video mode set causes is not the player's motion. Main thread.
extern std::atomic<std::int32_t> MotionSkipCount;

// Appends a record after the write index, dropping the oldest unread record when the ring is
// full. Main thread.
void AppendMouseRecord(const MouseRecord& record);

// Writes the pointer's current position as the only unread record, keeping the last button
// state. Called after every video mode set.
void ResetMouseRecord();

// Puts the ring, the skip count, the grab flag and PointerShownByProgram back to start-up.
void ResetPointer();

} // namespace runtime
