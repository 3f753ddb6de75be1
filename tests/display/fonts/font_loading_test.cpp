/*
 * Loads TrueType files through LoadFont and checks the font table entries, the measured widths,
 * the pixels Print draws and the conversion of codes to UTF-16. The fixture starts TrueType before
 * the screen and stops it after the screen is torn down. Loaded fonts take slots from 32 upward,
 * and a failed load returns 0, so the tests can expect exact handles.
 */
#include <cmath>
#include <string>

#include "runtime/display/fonts/font_table.h"
#include "runtime/display/fonts/truetype_glyph.h"
#include "runtime/display/pages/images.h"
#include "runtime/display/text/detail/glyph_drawing.h"
#include "tests/display/text/text_fixture.h"

namespace runtime {
namespace {

const std::string MonoFont = std::string(TEST_FONT_DIR) + "/DejaVuSansMono.ttf";
const std::string ProportionalFont = std::string(TEST_FONT_DIR) + "/DejaVuSans.ttf";

class FontLoading : public TextScreen {
protected:
    void SetUp() override {
        // A failed ASSERT leaves SetUp at once, so neither the screen set-up nor the test body
        // runs; GoogleTest still calls TearDown.
        ASSERT_TRUE(InitTrueType());
        TextScreen::SetUp();
    }
    void TearDown() override {
        TextScreen::TearDown();
        QuitTrueType();
    }
};

TEST_F(FontLoading, SizesGiveTheCellHeightAndMonospaceTheCellWidth) {
    const std::int32_t mono = LoadFont(MonoFont, 16, FontMonospace);
    ASSERT_EQ(mono, 32);
    EXPECT_EQ(FontHeights[mono], 16);
    EXPECT_GT(FontWidths[mono], 0);
    EXPECT_EQ(FontFlags[mono], FontMonospace);

    // A fractional size ends as whole pixels, here 20. Without FontMonospace the width stays 0, as
    // there is no common cell width.
    const std::int32_t proportional = LoadFont(ProportionalFont, 20.4, FontBold);
    ASSERT_EQ(proportional, 33);
    EXPECT_EQ(FontHeights[proportional], 20);
    EXPECT_EQ(FontWidths[proportional], 0);

    const std::int32_t points = LoadFont(MonoFont, 0.012, 0); // 12 points
    ASSERT_EQ(points, 34);
    EXPECT_GT(FontHeights[points], 0);
}

TEST_F(FontLoading, FailuresGiveZeroAndKeepTheSlotFree) {
    EXPECT_EQ(LoadFont(ProportionalFont, 16, FontMonospace), 0); // not fixed-width
    EXPECT_EQ(LoadFont(std::string(TEST_FONT_DIR) + "/missing.ttf", 16, 0), 0);
    // Devices are refused unread, and so are sizes whose cells no window could show.
    EXPECT_EQ(LoadFont("/dev/zero", 16, 0), 0);
    // NaN compares false with every bound, so a range check that only asks whether the size is too
    // small or too large would let it through.
    for (const double size : {0.0, -1.0, -1e300, 16385.0, 65535.0, std::nan("")}) {
        EXPECT_EQ(LoadFont(MonoFont, size, 0), 0) << size;
    }
    // The failed loads must not use up a slot: 32 is still empty, and the next good load gets it.
    EXPECT_EQ(FontHandles[32], nullptr);
    EXPECT_EQ(LoadFont(MonoFont, 16, 0), 32);
}

TEST_F(FontLoading, ProportionalGlyphsAdvanceByTheirWidthOnAPixelImage) {
    const std::int32_t font = LoadFont(ProportionalFont, 16, 0);
    ASSERT_NE(font, 0);
    SetScreenMode(13, 0, 0, 0, ModePassed);
    SetFont(font, 0, false);
    const std::int32_t i = GlyphWidth('i');
    const std::int32_t w = GlyphWidth('W');
    EXPECT_LT(i, w);
    const StringValue text = Text("iW");
    EXPECT_EQ(TextPixelWidth(&text, 0, false), i + w);
    Print("iW");
    // With a proportional font the cursor column counts pixels from 1, not characters, so two
    // glyphs move it by the sum of their widths.
    EXPECT_EQ(Cursor(), std::make_pair(1, 1 + i + w));
    // Some ink in W's cell, drawn solid in the foreground on a palette image
    bool ink = false;
    for (int y = 0; y < 16; ++y) {
        // W's cell begins at x = i, directly after the cell of the first glyph.
        for (int x = i; x < i + w; ++x) {
            const std::uint32_t pixel = ReadPixel(Destination(), x, y);
            // Just background 0 and foreground 15 may appear: a blended shade would be an
            // unrelated palette number here.
            EXPECT_TRUE(pixel == 0 || pixel == 15);
            ink = ink || pixel == 15;
        }
    }
    EXPECT_TRUE(ink);
}

TEST_F(FontLoading, SmoothedGlyphsOnTrueColourImagesBlendByCoverage) {
    const std::int32_t font = LoadFont(MonoFont, 24, FontMonospace);
    ASSERT_NE(font, 0);
    const std::int32_t index = NewImage(64, 32, ModeTrueColour);
    ASSERT_NE(index, 0);
    ImageSurface& image = ImageRecord(index);
    // NewImage returns a table index, not a negative handle, so the image is selected through
    // DestinationImage directly.
    DestinationImage.Set(index, &image);
    SetFont(font, 0, false);
    // White on opaque black turns each blend into a grey with equal channels, which lets red stand
    // for the coverage below.
    image.foreground = 0xFFFFFFFF;
    image.background = 0xFF000000;
    Print("O");
    int partial = 0;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < FontWidths[font]; ++x) {
            const std::uint32_t pixel = ReadPixel(image, x, y);
            const std::uint32_t red = (pixel >> 16) & 0xFF;
            EXPECT_EQ(pixel >> 24, 0xFFu);
            EXPECT_EQ(red, pixel & 0xFF); // grey: a mix of white and black
            // Counts pixels strictly between black and white; without smoothing there would be
            // none.
            partial += red > 0 && red < 255 ? 1 : 0;
        }
    }
    EXPECT_GT(partial, 0) << "smoothed edges";
}

TEST_F(FontLoading, CodesBecomeUtf16ThroughTheCodePageOrAsCodePoints) {
    const std::uint8_t bytes[] = {0x41, 0x01, 0xFF};
    // Font 16 takes one byte per code and maps it through the code page, so 0x01 becomes the face
    // symbol 0x263A and 0xFF a space. A zero unit ends the result.
    const std::uint16_t* units = CodesToUtf16(16, bytes, 3);
    EXPECT_EQ(units[0], 0x41);
    EXPECT_EQ(units[1], 0x263A);
    EXPECT_EQ(units[2], 0x20);
    EXPECT_EQ(units[3], 0);
    // The flag alone selects the conversion, so no font has to be loaded into slot 40.
    FontFlags[40] = FontUnicode;
    // Four bytes per code, lowest first: AC 20 00 00 is 0x20AC, and 01 F6 01 00 is 0x1F601, which
    // loses its top bits. The count passed is in codes, not bytes.
    const std::uint8_t codePoints[] = {0xAC, 0x20, 0x00, 0x00, 0x01, 0xF6, 0x01, 0x00};
    units = CodesToUtf16(40, codePoints, 2);
    EXPECT_EQ(units[0], 0x20AC);
    EXPECT_EQ(units[1], 0xF601); // cut to 16 bits
    EXPECT_EQ(units[2], 0);
    FontFlags[40] = 0;
}

TEST_F(FontLoading, TextPixelWidthRaises5OnATextImage) {
    const StringValue text = Text("abc");
    EXPECT_EQ(TextPixelWidth(&text, 0, false), 0);
    // Taking the error also clears it; SetScreenMode would do nothing while one is pending.
    EXPECT_EQ(TakeError(), IllegalFunctionCall);
    SetScreenMode(1, 0, 0, 0, ModePassed);
    // Three characters of 8 pixels each.
    EXPECT_EQ(TextPixelWidth(&text, 0, false), 24);
}

} // namespace
} // namespace runtime
