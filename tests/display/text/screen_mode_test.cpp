#include "runtime/display/text/screen_mode.h"

#include <atomic>
#include <thread>

#include "runtime/display/pages/images.h"
#include "tests/display/pages/screen_fixture.h"

namespace runtime {
namespace {

using ScreenMode = StartUpScreen;

constexpr std::int32_t NotPassed = 0;

void SetMode(std::int32_t mode) {
    SetScreenMode(mode, NotPassed, NotPassed, NotPassed, ModePassed);
}

void SetVisiblePage(std::int32_t page) {
    SetScreenMode(NotPassed, NotPassed, NotPassed, page, VisiblePagePassed);
}

void SetActivePage(std::int32_t page) {
    SetScreenMode(NotPassed, NotPassed, page, NotPassed, ActivePagePassed);
}

TEST_F(ScreenMode, FirstTextModeLaysEightPagesBlankInTheTextWindow) {
    // Given the start-up screen
    // Then page 0 is the first record handed out, and it is displayed, drawn into and copied from
    EXPECT_EQ(GetDestinationImage(), -2);
    EXPECT_EQ(GetSourceImage(), -2);
    EXPECT_EQ(GetDisplayImage(), -2);
    EXPECT_EQ(ScreenUntouched, 1);
    // And eight 80 x 25 pages with font 16 lie 4096 bytes apart from 0xB8000
    ASSERT_EQ(PageTable.size(), 8u);
    for (std::size_t page = 0; page < 8; ++page) {
        const ImageSurface& record = Page(page);
        EXPECT_EQ(record.pixels, ConventionalMemory + 0xB8000 + page * 4096) << "page " << page;
        EXPECT_EQ(record.width, 80);
        EXPECT_EQ(record.height, 25);
        EXPECT_EQ(record.font, 16);
        EXPECT_EQ(record.flags & (IsScreenPage | OwnsPixels), IsScreenPage);
        EXPECT_EQ(record.viewBottom, 24);
    }
    // And every cell of the window is a space, light grey on black
    for (std::size_t i = 0; i < TextWindowSize; i += 2) {
        ASSERT_EQ(ConventionalMemory[TextPagesOffset + i], 0x20) << "byte " << i;
        ASSERT_EQ(ConventionalMemory[TextPagesOffset + i + 1], 0x07) << "byte " << i;
    }
}

TEST_F(ScreenMode, Mode1MakesAFourColourPageWithFont8) {
    // When mode 1 is set
    SetMode(1);
    // Then page 0 is a 320 x 200 two-bit image on the heap
    ASSERT_EQ(PageTable.size(), 1u);
    const ImageSurface& page = Page(0);
    EXPECT_EQ(page.width, 320);
    EXPECT_EQ(page.height, 200);
    EXPECT_EQ(page.bitsPerPixel, 2);
    EXPECT_EQ(page.colourMask, 3u);
    EXPECT_EQ(page.foreground, 3u);
    EXPECT_EQ(page.drawColour, 3u);
    EXPECT_EQ(page.font, 8);
    EXPECT_EQ(page.lastX, 160.0f);
    EXPECT_EQ(page.lastY, 100.0f);
    EXPECT_EQ(page.viewTop, 1);
    EXPECT_EQ(page.viewBottom, 24);
    EXPECT_EQ(page.clipRight, 319);
    EXPECT_EQ(page.windowBottom, 199.0f);
    EXPECT_EQ(page.flags, IsScreenPage | OwnsPixels | OwnsPalette);
    EXPECT_EQ(page.palette[0], 0xFF000000u);
    EXPECT_EQ(page.palette[1], 0xFF00AAAAu);
    EXPECT_EQ(page.palette[2], 0xFFAA00AAu);
    EXPECT_EQ(page.palette[3], 0xFFAAAAAAu);
    EXPECT_EQ(page.palette[4], 0u);
    EXPECT_EQ(GetDisplayImage(), -PageTable[0]);
    EXPECT_EQ(ScreenUntouched, 0);
}

TEST_F(ScreenMode, TextModeKeepsTheColumnsOfTheScreenBefore) {
    struct Case {
        std::int32_t previousMode;
        int columns;
        int font;
        std::size_t pageBytes;
    };
    const Case cases[] = {
        {1,  40, 17, 2048}, // 40 x 25 grid
        {12, 80, 16, 4096}, // 80 x 30 grid: the default
        {7,  40, 17, 2048},
    };
    for (const Case& c : cases) {
        // Given a pixel screen
        SetMode(c.previousMode);
        // When mode 0 is set
        SetMode(0);
        // Then the text screen has that many columns, 25 rows, and pages that size apart
        EXPECT_EQ(Page(0).width, c.columns) << "after mode " << c.previousMode;
        EXPECT_EQ(Page(0).height, 25);
        EXPECT_EQ(Page(0).font, c.font);
        EXPECT_EQ(Page(7).pixels, ConventionalMemory + TextPagesOffset + 7 * c.pageBytes);
    }
}

TEST_F(ScreenMode, RowRequestCarriesIntoTheDenseGridOfMode9) {
    // Given a request for 43 rows
    RequestedRows = 43;
    // When mode 0 is set again (a request forces the change)
    SetMode(0);
    // Then the text screen is 80 x 43 with font 14, and the request is consumed
    EXPECT_EQ(Page(0).width, 80);
    EXPECT_EQ(Page(0).height, 43);
    EXPECT_EQ(Page(0).font, 14);
    EXPECT_EQ(RequestedRows, -1);
    // And mode 9 after an 80 x 43 grid takes font 8, giving 43 rows of text
    SetMode(9);
    EXPECT_EQ(Page(0).font, 8);
    EXPECT_EQ(Page(0).viewBottom, 42);
}

TEST_F(ScreenMode, SettingTheSameModeAgainChangesNothing) {
    // Given a page with text, colours and a cursor
    SetMode(1);
    const std::int32_t page0 = PageTable[0];
    Page(0).foreground = 2;
    Page(0).cursorRow = 7;
    Page(0).pixels[100] = 0x55;
    // When mode 1 is set again
    SetMode(1);
    // Then the page stays as it was
    EXPECT_EQ(PageTable[0], page0);
    EXPECT_EQ(Page(0).foreground, 2u);
    EXPECT_EQ(Page(0).cursorRow, 7);
    EXPECT_EQ(Page(0).pixels[100], 0x55);
    EXPECT_EQ(PendingError, 0);
}

TEST_F(ScreenMode, RejectsMissingModesNegativePagesAndFreedImagesWithoutChange) {
    const std::int32_t freed = CreateImage(8, 8, 13, true);
    FreeImage(freed, true);
    struct Case {
        std::int32_t mode;
        std::int32_t activePage;
        std::int32_t visiblePage;
        std::uint32_t passed;
        std::int32_t error;
    };
    const Case cases[] = {
        {3,      0,  0,  ModePassed,                    IllegalFunctionCall},
        {6,      0,  0,  ModePassed,                    IllegalFunctionCall},
        {14,     0,  0,  ModePassed,                    IllegalFunctionCall},
        {1,      -1, 0,  ModePassed | ActivePagePassed, IllegalFunctionCall},
        {0,      0,  -1, VisiblePagePassed,             IllegalFunctionCall},
        {freed,  0,  0,  ModePassed,                    InvalidHandle      },
        {-1,     0,  0,  ModePassed,                    InvalidHandle      },
        {-99999, 0,  0,  ModePassed,                    InvalidHandle      },
    };
    for (const Case& c : cases) {
        SetScreenMode(c.mode, 0, c.activePage, c.visiblePage, c.passed);
        EXPECT_EQ(TakeError(), c.error) << "mode " << c.mode;
        EXPECT_EQ(GetDisplayImage(), -2) << "mode " << c.mode;
        EXPECT_EQ(Page(0).mode, 0);
    }
}

TEST_F(ScreenMode, PageNamedFirstTimeIsMadeLikePage0AndSharesItsPalette) {
    // Given a mode 1 screen
    SetMode(1);
    // When page 3 becomes the destination
    SetDestinationImage(3);
    // Then it is made with page 0's size, mode and font, sharing page 0's palette
    ASSERT_EQ(PageTable.size(), 4u);
    EXPECT_EQ(PageTable[1], 0);
    const ImageSurface& page3 = Page(3);
    EXPECT_EQ(GetDestinationImage(), -PageTable[3]);
    EXPECT_EQ(page3.width, 320);
    EXPECT_EQ(page3.mode, 1);
    EXPECT_EQ(page3.font, 8);
    EXPECT_EQ(page3.palette, Page(0).palette);
    EXPECT_EQ(page3.flags, IsScreenPage | OwnsPixels);
    // And a change to page 0's palette is seen by page 3
    SetPaletteEntry(1, 0xFF123456, 0, true);
    EXPECT_EQ(page3.palette[1], 0xFF123456u);
    // And the next mode change disposes of both without error
    SetMode(2);
    EXPECT_EQ(PageTable.size(), 1u);
    EXPECT_EQ(PendingError, 0);
}

TEST_F(ScreenMode, VisiblePageSwitchResetsTheDestinationsColoursAndView) {
    // Given a destination with its own colours and text view
    ImageSurface& page0 = Page(0);
    page0.foreground = 14;
    page0.background = 1;
    page0.viewTop = 5;
    page0.viewBottom = 10;
    page0.cursorRow = 20;
    // When page 1 is made visible
    SetVisiblePage(1);
    // Then page 1 is displayed, page 0 is still the destination, with default colours and view
    EXPECT_EQ(GetDisplayImage(), -PageTable[1]);
    EXPECT_EQ(GetDestinationImage(), -PageTable[0]);
    EXPECT_EQ(page0.foreground, 7u);
    EXPECT_EQ(page0.background, 0u);
    EXPECT_EQ(page0.viewTop, 1);
    EXPECT_EQ(page0.viewBottom, 24);
    EXPECT_EQ(page0.cursorRow, 20);
    EXPECT_EQ(ScreenUntouched, 0);
}

TEST_F(ScreenMode, ActivePageSwitchCarriesTheGraphicsStateOfTheLastActivePage) {
    // Given a pixel screen whose page 0 has its own graphics view
    SetMode(7);
    Page(0).clipLeft = 10;
    Page(0).lastX = 33.0f;
    Page(0).coordinateMode = 1;
    // When page 2 becomes active (and, implied, visible)
    SetActivePage(2);
    // Then it is destination, source and display, and has page 0's graphics state
    const std::int32_t handle = -PageTable.at(2);
    EXPECT_EQ(GetDestinationImage(), handle);
    EXPECT_EQ(GetSourceImage(), handle);
    EXPECT_EQ(GetDisplayImage(), handle);
    EXPECT_EQ(Page(2).clipLeft, 10);
    EXPECT_EQ(Page(2).lastX, 33.0f);
    EXPECT_EQ(Page(2).coordinateMode, 1);
    EXPECT_EQ(LastActivePage, 2);
}

TEST_F(ScreenMode, Mode13PageLivesClearedAt0xA0000) {
    // Given stale bytes where the mode 13 page goes
    ConventionalMemory[Mode13PageOffset + 500] = 9;
    // When mode 13 is set
    SetMode(13);
    // Then page 0's pixels are that memory, cleared, with the full 256-colour palette
    EXPECT_EQ(Page(0).pixels, ConventionalMemory + Mode13PageOffset);
    EXPECT_EQ(Page(0).flags & OwnsPixels, 0u);
    EXPECT_EQ(ConventionalMemory[Mode13PageOffset + 500], 0);
    EXPECT_EQ(Page(0).palette[40], 0xFFFF0000u);
    // And the text window is no longer touched by the screen
    EXPECT_EQ(ConventionalMemory[TextPagesOffset], 0x20);
}

TEST_F(ScreenMode, ProgramImageBecomesTheScreenAndSurvivesTheNextModeChange) {
    // Given a program image
    const std::int32_t image = CreateImage(100, 50, 13, true);
    // When it is made the screen
    SetMode(image);
    // Then it is page 0 and every selection
    EXPECT_EQ(ScreenIsImage, 1);
    EXPECT_EQ(PageTable[0], -image);
    EXPECT_EQ(GetDisplayImage(), image);
    EXPECT_NE(Page(0).flags & IsScreenPage, 0u);
    // And after the next mode change it is an ordinary image again that can be freed
    SetMode(0);
    EXPECT_EQ(ScreenIsImage, 0);
    EXPECT_EQ(ImageRecord(-image).inUse, 1);
    EXPECT_EQ(ImageRecord(-image).flags & IsScreenPage, 0u);
    FreeImage(image, true);
    EXPECT_EQ(PendingError, 0);
}

TEST_F(ScreenMode, PageOfTheCurrentScreenCannotBecomeItsPage0) {
    // Given the start-up text screen
    const std::int32_t page1 = PageTable[1];
    // When its page 1 is named as the new screen (the change would free it under itself)
    SetMode(-page1);
    // Then 5 is raised and the screen stays
    EXPECT_EQ(TakeError(), IllegalFunctionCall);
    EXPECT_EQ(ImageRecord(page1).inUse, 1);
    EXPECT_EQ(GetDisplayImage(), -2);
    // And naming page 0 itself changes nothing
    SetMode(-PageTable[0]);
    EXPECT_EQ(TakeError(), 0);
    EXPECT_EQ(ScreenIsImage, 0);
}

TEST_F(ScreenMode, OnlyMode0AloneLeavesTheStartUpScreenUntouched) {
    SetScreenMode(0, 0, 0, 0, ModePassed);
    EXPECT_EQ(ScreenUntouched, 1);
    SetScreenMode(0, 0, 0, 0, ModePassed | ActivePagePassed);
    EXPECT_EQ(ScreenUntouched, 0);
}

TEST_F(ScreenMode, ModeChangeWaitsForTheRefreshToGrantThePause) {
    // Given a refresh loop running by itself on another thread
    AutoDisplay = 1;
    EventLoopRunning = 1;
    std::atomic<bool> stop{false};
    std::atomic<int> grants{0};
    std::atomic<int> badReads{0};
    std::thread refresh([&] {
        while (!stop) {
            if (DisplayPause == PauseAsked) {
                ++grants; // the request stays until this loop grants it
            }
            GrantPendingPause();
            if (DisplayPause == PauseFree) {
                // Between passes the display must be a live page of the current screen.
                const ImageSurface* display = DisplayImage.Get();
                if (display == nullptr || display->inUse == 0 ||
                    (display->flags & IsScreenPage) == 0) {
                    ++badReads;
                }
            }
            std::this_thread::yield();
        }
    });
    // When the program thread changes modes back and forth
    for (int i = 0; i < 20; ++i) {
        SetMode(i % 2 == 0 ? 1 : 0);
        FrameValid = 1;
        SetMode(i % 2 == 0 ? 13 : 12);
        // Then each change has left the pause free and asked for a full redraw
        EXPECT_EQ(DisplayPause, PauseFree);
        EXPECT_EQ(FrameValid, 0);
    }
    stop = true;
    refresh.join();
    // And the refresh granted the pauses and never saw a page being replaced
    EXPECT_GT(grants, 0);
    EXPECT_EQ(badReads, 0);
}

} // namespace
} // namespace runtime
