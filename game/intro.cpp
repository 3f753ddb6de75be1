/*
 * Shows the story screen and keeps it up until a key is read. StoryScreen sets up 80-column text,
 * prints the title, waits for a sound to end, writes the story through CentreLiteral and then
 * hands over to StarBorderWait, which animates the edge and does the waiting. The story is written
 * once and stays, because the border redraws only rows 1 and 22 and the cells of columns 1 and 80
 * between them.
 */
#include "game/intro.h"

#include "game/play_and_wait.h"
#include "game/printing.h"
#include "runtime/display/text/screen_clear.h"
#include "runtime/display/text/screen_mode.h"
#include "runtime/display/text/text_colours.h"
#include "runtime/display/text/text_width.h"
#include "runtime/input/keys/key_reads.h"
#include "runtime/program/routine.h"
#include "runtime/values/number_text.h"
#include "runtime/values/string_operations.h"
#include "runtime/values/string_store.h"
#include "runtime/values/timer.h"

namespace game {

using namespace runtime;

namespace {

constexpr std::uint32_t ForegroundAndBackground = FirstColourGiven | SecondColourGiven;

// A star every five cells, 17 times: 85 characters, of which each frame shows 80.
constexpr const char* StarPattern = "*    *    *    *    *    *    *    *    *    *    "
                                    "*    *    *    *    *    *    *    ";

} // namespace

// The row is a by-value copy, which gives CentreText the variable its reference parameter needs,
// so callers can pass plain numbers.
void CentreLiteral(std::int16_t row, const char* text) {
    CentreText(row, StringFromText(text));
}

void CentreText(std::int16_t& row, StringValue* text) {
    CalledRoutine routine;
    StringValue* ownText = routine.Argument(text);
    if (routine.Skipped()) {
        return;
    }
    // 12 characters start at column 35 and end at 46, with 34 cells free on each side. 9
    // characters give 36.5, which rounds to 36. A text of 80 still starts at column 1; a longer
    // one would give 0 or less.
    routine.Statement(148, [&] {
        MoveCursor(row, static_cast<std::int32_t>(
                            RoundToInt64(41.0L - static_cast<long double>(ownText->length) / 2)));
    });
    routine.Statement(149, [&] { PrintNoBreak(ownText); });
}

void StoryScreen() {
    CalledRoutine routine;
    if (routine.Skipped()) {
        return;
    }
    routine.Statement(155, [] { SetScreenMode(0, 0, 0, 0, ModePassed); });
    routine.Statement(156, [] { SetTextWidth(0, 80, 25, TextColumnsGiven | TextRowsGiven); });
    routine.Statement(157, [] { SetColours(15, 0, 0, ForegroundAndBackground); });
    routine.Statement(158, [] { ClearScreen(0, 0, 0); });
    routine.Statement(160, [] { CentreLiteral(4, "The Pustulon"); });
    routine.Statement(161, [] { PlayAndWait(StringFromText("zit.wav")); });
    routine.Statement(162, [] { SetColours(7, 0, 0, ForegroundAndBackground); });
    routine.Statement(163, [] {
        CentreLiteral(6, "You are Doya.  You have moved to Kookie's home planet of Spittuie.");
    });
    routine.Statement(164, [] {
        CentreLiteral(7, "While recently visiting the Hork system, you discovered a zit on");
    });
    routine.Statement(165, [] { CentreLiteral(8, "your face."); });
    routine.Statement(166, [] {
        CentreLiteral(10, "You've tried Smearisil and Coxy, but it did not go away.  It is");
    });
    routine.Statement(167, [] { CentreLiteral(11, "sucking away at your social life."); });
    routine.Statement(
        168, [] { CentreLiteral(13, "So you can pick up babes, you must get the zit off."); });
    routine.Statement(169, [] { CentreLiteral(15, "Get to it already!!!!!!"); });
    routine.Statement(170, [] {
        CentreLiteral(17, "Oh, when a name of a brand that isn't Smearisil or Coxy comes");
    });
    routine.Statement(171, [] { CentreLiteral(18, "up, push any key to take it."); });
    routine.Statement(172, [] { CentreLiteral(20, "Now hurry up and"); });
    // Row 24 lies below the border's bottom row, 22, so the stars never overwrite this prompt.
    routine.Statement(174, [] { CentreLiteral(24, "Press any key to play."); });
    routine.Statement(176, [] { StarBorderWait(); });
}

// Moves the stars anticlockwise by one cell a frame; five frames complete a cycle, as every fifth
// cell has a star. From frame 1 to frame 2 a star on top goes from column 6 to 5, one on the left
// from row 3 to 4, one at the bottom from column 2 to 3 and one on the right from row 5 to 4.
void StarBorderWait() {
    struct Frame {
        StringValue* pattern;
        std::int16_t frame;
        std::int16_t row;
        std::int16_t phase;
    };
    CalledRoutine routine;
    if (routine.Skipped()) {
        return;
    }
    Frame& local = routine.TakeFrame<Frame>();
    // Both callers pass a start from 1 to 5, so the 80 characters end at position 84 at the
    // latest, inside the pattern.
    const auto printPattern = [&](std::int32_t start) {
        PrintNoBreak(MiddlePart(local.pattern, start, 80, true));
    };
    // A star, or a space, at (row, 80) and at (23 - row, 1).
    const auto printSides = [&](std::uint32_t firstLine, const char* mark) {
        routine.Statement(firstLine, [&] { MoveCursor(local.row, 80); });
        routine.Statement(firstLine + 1, [&] { PrintNoBreak(mark); });
        routine.Statement(firstLine + 2, [&] { MoveCursor(23 - local.row, 1); });
        routine.Statement(firstLine + 3, [&] { PrintNoBreak(mark); });
    };

    routine.Statement(184, [] { SetColours(4, 0, 0, ForegroundAndBackground); });
    routine.Statement(185, [&] {
        // A non-temporary string, because the pattern must outlast this statement: later ones
        // print from it.
        local.pattern = AssignString(NewString(0, false), StringFromText(StarPattern));
    });
    // Drops keys pressed during the title and its sound, which would otherwise end the border at
    // once.
    routine.Statement(186, [] {
        while (ReadKeyNoWait()->length != 0) {
        }
    });
    // Keys are looked for only between passes of five frames, so a press takes effect when the
    // running pass is complete.
    while (routine.Test(188, [] { return ReadKeyNoWait()->length == 0; })) {
        routine.Statement(189, [&] { local.frame = 1; });
        do {
            routine.Statement(190, [] { MoveCursor(1, 1); });
            routine.Statement(191, [&] { printPattern(local.frame); });
            routine.Statement(192, [] { MoveCursor(22, 1); });
            routine.Statement(193, [&] { printPattern(6 - local.frame); });
            routine.Statement(195, [&] { local.row = 2; });
            do {
                routine.Statement(196, [&] {
                    local.phase = static_cast<std::int16_t>((local.frame + local.row) % 5);
                });
                if (routine.Test(197, [&] { return local.phase == 1; })) {
                    printSides(198, "*");
                } else {
                    // The blank wipes the star that the frame before may have left here. The top
                    // and bottom rows need no wiping, as all 80 cells are reprinted.
                    printSides(203, " ");
                }
            } while (++local.row <= 21);
            routine.Statement(209, [] { WaitSeconds(0.01); });
        } while (++local.frame <= 5);
    }
}

} // namespace game
