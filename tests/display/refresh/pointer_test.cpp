#include "runtime/display/refresh/pointer.h"

#include <gtest/gtest.h>

#include "platform/null/null_platform.h"
#include "runtime/display/pages/refresh_handshake.h"

namespace runtime {
namespace {

constexpr int RowBytes = PointerSize / 8;

class PointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::null::Reset();
        ResetRefreshHandshake();
        ResetPointer();
    }
};

TEST_F(PointerTest, ArrowPlanesHoldBlackOutlineWhiteInsideAndTransparentRest) {
    // When the built-in picture is read
    const PointerImage image = MakePointerImage(PointerPicture);
    // Then "X" sets data and mask, "." the mask only, and the rows below the arrow are empty
    EXPECT_EQ(image.data[0], 0x80);
    EXPECT_EQ(image.mask[0], 0x80);
    EXPECT_EQ(image.data[2 * RowBytes], 0xA0); // "X.X"
    EXPECT_EQ(image.mask[2 * RowBytes], 0xE0);
    EXPECT_EQ(image.data[11 * RowBytes], 0x81); // "X......XXXXX"
    EXPECT_EQ(image.data[11 * RowBytes + 1], 0xF0);
    EXPECT_EQ(image.mask[11 * RowBytes], 0xFF);
    EXPECT_EQ(image.mask[11 * RowBytes + 1], 0xF0);
    EXPECT_EQ(image.data[14 * RowBytes], 0xA4); // "X.X  X..X": the gap stays transparent
    EXPECT_EQ(image.mask[14 * RowBytes], 0xE7);
    for (int byte = 21 * RowBytes; byte < PointerPlaneBytes; ++byte) {
        ASSERT_EQ(image.data[byte] | image.mask[byte], 0) << "byte " << byte;
    }
    EXPECT_EQ(image.hotX, 0);
    EXPECT_EQ(image.hotY, 0);
}

TEST_F(PointerTest, HotSpotIsReadFromTheLineAfterThePicture) {
    // Given a picture whose last column is black and whose hot spot is 5,7
    const char* lines[PointerPictureLines];
    for (int i = 0; i < PointerPictureLines; ++i) {
        lines[i] = "                               X";
    }
    lines[PointerPictureLines - 1] = "5,7";
    // When it is read
    const PointerImage image = MakePointerImage(lines);
    // Then the rightmost pixel is the lowest bit of a row's fourth byte
    EXPECT_EQ(image.data[RowBytes - 1], 0x01);
    EXPECT_EQ(image.hotX, 5);
    EXPECT_EQ(image.hotY, 7);
}

TEST_F(PointerTest, ResetMouseRecordLeavesTheCurrentPositionAsTheOnlyUnreadRecord) {
    // Given unread records, the last with buttons held, and the pointer at 12,34
    AppendMouseRecord(MouseRecord{1, 1, 0, 3, 3});
    AppendMouseRecord(MouseRecord{2, 2, 5, 4, 4});
    platform::null::Get().mouse = platform::MouseState{12, 34, 0};
    // When the record is reset
    ResetMouseRecord();
    // Then one record follows, with no motion and the last button state
    EXPECT_EQ(MouseRing.writeIndex, 3);
    EXPECT_EQ(MouseRing.readIndex, 3);
    const MouseRecord& record = MouseRing.records[3];
    EXPECT_EQ(record.x, 12);
    EXPECT_EQ(record.y, 34);
    EXPECT_EQ(record.buttons, 5u);
    EXPECT_EQ(record.motionX, 0);
    EXPECT_EQ(record.motionY, 0);
}

TEST_F(PointerTest, AppendingToAFullRingDropsTheOldestUnreadRecord) {
    // Given a ring whose write index sits just behind its read index
    MouseRing.readIndex = 0;
    MouseRing.writeIndex = MouseRingSize - 1;
    // When a record is appended it wraps to 0
    AppendMouseRecord(MouseRecord{7, 8, 0, 0, 0});
    // Then the read index moved on past it
    EXPECT_EQ(MouseRing.writeIndex, 0);
    EXPECT_EQ(MouseRing.readIndex, 1);
    EXPECT_EQ(MouseRing.records[0].x, 7);
}

TEST_F(PointerTest, GrabInAWindowIsReleasedInFullScreen) {
    // Given a window; When the grab is updated; Then the pointer hides and input is grabbed
    UpdatePointerGrab();
    EXPECT_FALSE(platform::null::Get().pointerShown);
    EXPECT_TRUE(platform::null::Get().inputGrabbed);
    // When the layout is full screen; Then the grab it made is released
    FullScreenMode = 1;
    UpdatePointerGrab();
    EXPECT_FALSE(platform::null::Get().inputGrabbed);
}

} // namespace
} // namespace runtime
