/*
 * Runs the whole game, from the logo and story through the rounds to the closing question.
 * PustulonMain builds one PustulonGame, whose Run starts a game, plays its rounds and passes the
 * result to the loss or win screen; a yes there leads to a new game without the logo and story.
 * The methods share one block of variables on the TempStack, and main_ runs their steps under
 * statement numbers and labels.
 */
#include "game/pustulon.h"

#include <cmath>

#include "game/intro.h"
#include "game/play_and_wait.h"
#include "game/printing.h"
#include "runtime/core/command_line.h"
#include "runtime/core/program_stop.h"
#include "runtime/core/return_stack.h"
#include "runtime/core/run_state.h"
#include "runtime/display/drawing/circles.h"
#include "runtime/display/drawing/lines.h"
#include "runtime/display/text/key_line.h"
#include "runtime/display/text/screen_clear.h"
#include "runtime/display/text/screen_mode.h"
#include "runtime/display/text/text_colours.h"
#include "runtime/display/text/text_output.h"
#include "runtime/display/text/text_width.h"
#include "runtime/input/keys/key_reads.h"
#include "runtime/input/line_input/input_targets.h"
#include "runtime/input/line_input/line_input.h"
#include "runtime/program/program_end.h"
#include "runtime/program/routine.h"
#include "runtime/values/number_text.h"
#include "runtime/values/random.h"
#include "runtime/values/string_operations.h"
#include "runtime/values/string_store.h"
#include "runtime/values/timer.h"

namespace game {

using namespace runtime;

namespace {

// The main routine's variables, taken from the TempStack the first time it runs. Numbers are
// single precision, as the game computes them.
struct Variables {
    // Set once in Run and left alone by NewGame, so it holds for later games too.
    float namePolls;
    float globeX;
    float globeY;
    float globeRadius;
    float globeColour;
    // Counts ellipses in DrawGlobe and polls in ShowBrand. Each sets it to 1 before its loop, so
    // neither relies on the value left behind.
    float counter;
    float score;
    float nameRow;
    float nameColumn;
    StringValue* dareAnswer;
    StringValue* againAnswer;
};

// A name that can be shown, and what a key press means while it is. The steps for each name differ
// only in their numbers, which ShowBrand counts up from namedLine: Coxy has label 81, then 82 for
// the cursor up to 86 for the key test.
struct Brand {
    const char* text;
    bool pressLoses;
    std::uint32_t namedLine; // then cursor, print, loop, wait and key test, one line each
};

// PlayRounds indexes this with a random number less 1, so a 3 shows Super Zit Killer. The range it
// draws from, 4, must match the number of entries.
constexpr Brand Brands[] = {
    {"Coxy",             true,  81 },
    {"Smearisil",        true,  90 },
    {"Super Zit Killer", false, 99 },
    {"No-Zittle",        false, 108},
};

// Matches the highest return point TitleLogo passes: its globe calls use 1 to 5.
constexpr std::uint32_t LastGlobeReturnPoint = 5;
// Tested for equality with a float, which works because the score starts at 0 and grows by exactly
// 1.
constexpr std::uint32_t WinningScore = 20;

// How a game ended.
enum class Ending { Loss, Win };

// How a round ended.
enum class Press { None, Scores, Loses };

class PustulonGame {
public:
    // The answer strings are made non-temporary, because a typed answer is read in a later
    // statement than the one that asks for it.
    PustulonGame() : vars_(TakeFromTempStack<Variables>()) {
        vars_.dareAnswer = NewString(0, false);
        vars_.againAnswer = NewString(0, false);
    }

    void Run() {
        main_.Statement(24, [&] { vars_.namePolls = 200; });
        main_.LabelledStatement(28, [] {});
        main_.LabelledStatement(29, [] {});
        TitleLogo();
        main_.Statement(58, [] { StoryScreen(); });
        // One pass is one game. Loss and Win return true for another, so only a false leaves the
        // loop.
        while (true) {
            NewGame();
            const Ending ending = PlayRounds();
            if (ending == Ending::Loss ? !Loss() : !Win()) {
                break;
            }
        }
        // Never reached: both endings end the program; the safety net all the same.
        EndProgram();
    }

private:
    void TitleLogo() {
        main_.LabelledStatement(41, [] { ClearScreen(0, 0, 0); });
        main_.Statement(41, [] { SetScreenMode(1, 0, 0, 0, ModePassed); });
        main_.Statement(41, [] { SetColours(0, 1, 0, FirstColourGiven | SecondColourGiven); });
        main_.Statement(41, [] { HideKeyLine(); });
        // The middle globe sits where the logo's diagonals cross: halfway from 30 to 289 is 159.5,
        // and from 30 to 169 is 99.5.
        main_.LabelledStatement(42, [&] { SetGlobe(160, 100, 1, 50); });
        CallDrawGlobe(42, 1);
        main_.LabelledStatement(43, [&] { SetGlobe(30, 30, 2, 30); });
        CallDrawGlobe(43, 2);
        // Only the centre changes from here on; the remaining globes keep colour 2 and radius 30.
        main_.LabelledStatement(44, [&] { SetGlobeCentre(30, 169); });
        CallDrawGlobe(44, 3);
        main_.LabelledStatement(45, [&] { SetGlobeCentre(289, 30); });
        CallDrawGlobe(45, 4);
        main_.LabelledStatement(46, [&] { SetGlobeCentre(289, 169); });
        CallDrawGlobe(46, 5);
        main_.LabelledStatement(47, [] { DrawLogoLine(0); });
        main_.LabelledStatement(
            48, [] { DrawLine(30, 169, 289, 30, 1, 0, 0, LineFirstPointGiven | LineColourGiven); });
        main_.LabelledStatement(49, [] { DrawLogoLine(1); });
        main_.LabelledStatement(50, [] { MoveCursor(5, 14); });
        main_.Statement(50, [] { PrintWithBreak("Fernhollow"); });
        main_.LabelledStatement(51, [] { MoveCursor(21, 19); });
        main_.Statement(51, [] { PrintWithBreak("Games"); });
        main_.Statement(52, [] { PlayAndWait(StringFromText("fhg.wav")); });
        main_.LabelledStatement(53, [] {
            SetScreenMode(0, 0, 0, 0, ModePassed | ColourSwitchPassed | ActivePagePassed);
        });
        main_.LabelledStatement(54, [] { SetTextWidth(0, 80, 0, TextColumnsGiven); });
    }

    void SetGlobe(float x, float y, float colour, float radius) {
        SetGlobeCentre(x, y);
        vars_.globeColour = colour;
        vars_.globeRadius = radius;
    }

    void SetGlobeCentre(float x, float y) {
        vars_.globeX = x;
        vars_.globeY = y;
    }

    // The diagonal from (30, 30) to (289, 169) as a line (kind 0) or as a box's corners (kind 1).
    static void DrawLogoLine(int kind) {
        DrawLine(30, 30, 289, 169, 1, kind, 0, LineFirstPointGiven | LineColourGiven);
    }

    // The call of the globe's lines on `line`, which come back to return point `point`.
    void CallDrawGlobe(std::uint32_t line, std::uint32_t point) {
        // The push must come first, because DrawGlobe's last statement pops a return point.
        main_.Statement(line, [&] { PushReturnPoint(point); });
        DrawGlobe();
    }

    // Ten ellipses round the globe's centre make a wire globe.
    void DrawGlobe() {
        // The centre, radius and colour must be set before this, as GlobeEllipse reads them from
        // the variables. The loop below adds aspects 0.2, 0.4, 0.6, 0.8 and 1.
        main_.LabelledStatement(31, [&] { GlobeEllipse(0.07); });
        main_.LabelledStatement(32, [&] { vars_.counter = 1; });
        do {
            main_.LabelledStatement(33, [&] { GlobeEllipse(vars_.counter * 0.2); });
        } while (++vars_.counter <= 5);
        main_.LabelledStatement(35, [&] { GlobeEllipse(1.3); });
        main_.LabelledStatement(36, [&] { GlobeEllipse(1.9); });
        main_.LabelledStatement(37, [&] { GlobeEllipse(3.6); });
        main_.LabelledStatement(38, [&] { GlobeEllipse(9.8); });
        main_.LabelledStatement(40, [] { PopReturnPoint(LastGlobeReturnPoint); });
    }

    void GlobeEllipse(double aspect) const {
        DrawCircle(vars_.globeX, vars_.globeY, vars_.globeRadius,
                   static_cast<std::uint32_t>(RoundToInt64(vars_.globeColour)), 0, 0, aspect,
                   CircleColourGiven | CircleAspectGiven);
    }

    void NewGame() {
        main_.Label(60);
        main_.Statement(62, [&] { vars_.score = 0; });
        main_.Statement(64, [] { SetColours(7, 0, 0, FirstColourGiven | SecondColourGiven); });
        main_.Statement(66, [] { ClearScreen(0, 0, 0); });
        // Seeding from the timer makes the names and places depend on when the game starts.
        main_.Statement(68, [] { SeedRandom(TimerSeconds(0, false), SeedFromValue); });
    }

    // Rounds until a press loses or the score reaches 20.
    Ending PlayRounds() {
        while (true) {
            main_.Label(70);
            // Row, column and brand are drawn in this order from one random sequence, so moving a
            // draw changes what a given seed shows.
            main_.Statement(72, [&] { vars_.nameRow = RandomUpTo(20); });
            main_.Statement(73, [&] { vars_.nameColumn = RandomUpTo(20); });
            // Tested at the top, so the press that brings the score to 20 wins on the next pass,
            // before another name appears.
            if (main_.Test(75, [&] { return vars_.score == WinningScore; })) {
                return Ending::Win;
            }
            main_.Statement(77, [] { ClearScreen(0, 0, 0); });
            // From 1 to 4: a random number is below 1 (and 0 while an error is pending).
            std::int32_t brand = 1;
            main_.Statement(79, [&] { brand = RoundToInt32(RandomUpTo(4)); });
            const Press press = ShowBrand(Brands[brand - 1]);
            if (press == Press::Loses) {
                return Ending::Loss;
            }
            // Press::None changes nothing: letting a name go by, good or bad, only brings the next
            // round.
            if (press == Press::Scores) {
                main_.Label(117);
                main_.Statement(118, [&] { vars_.score += 1; });
            }
        }
    }

    // The integer part of a random number times `range` (single precision), plus 1.
    static float RandomUpTo(float range) {
        // With range 4, a random 0.6 gives 2.4, floor makes it 2, and adding 1 gives 3.
        return static_cast<float>(std::floor(static_cast<double>(NextRandom(1, true) * range)) + 1);
    }

    // The brand at the round's place for 200 polls of 10 ms, or until a key is read.
    Press ShowBrand(const Brand& brand) {
        const std::uint32_t line = brand.namedLine;
        main_.Label(line);
        main_.Statement(line + 1, [&] {
            // Both values are from 1 to 20, so the longest name, 16 characters, ends at column 35
            // at the latest and fits on its line.
            MoveCursor(static_cast<std::int32_t>(RoundToInt64(vars_.nameRow)),
                       static_cast<std::int32_t>(RoundToInt64(vars_.nameColumn)));
        });
        main_.Statement(line + 2, [&] { PrintWithBreak(brand.text); });
        main_.Statement(line + 3, [&] { vars_.counter = 1; });
        while (vars_.counter <= vars_.namePolls) {
            main_.Statement(line + 4, [] { WaitSeconds(0.01); });
            // An empty string means no key. Reading a key also takes it, so one press cannot count
            // in two rounds.
            if (main_.Test(line + 5, [] {
                    return StringsDiffer(ReadKeyNoWait(), PermanentEmptyString()) != 0;
                })) {
                return brand.pressLoses ? Press::Loses : Press::Scores;
            }
            ++vars_.counter;
        }
        return Press::None;
    }

    // The loss texts and the question; true to play again.
    bool Loss() {
        main_.Label(121);
        main_.Statement(122, [] {
            PrintWithBreak(
                "AHHHH!!!!!  You've tried that.  The zit thrives and engulfs your whole");
        });
        main_.Statement(123, [] { PrintWithBreak("face.   You die of starvation."); });
        // Statement 124 builds one line from three prints; only the last one breaks the line.
        main_.Statement(124, [] { PrintNoBreak("Your score is "); });
        main_.Statement(
            124, [&] { PrintNoBreak(JoinStrings(SingleText(vars_.score), StringFromText(" "))); });
        main_.Statement(124, [] { PrintWithBreak("."); });
        main_.Statement(125, [] { PlayAndWait(StringFromText("tryagain.wav")); });
        main_.Statement(126, [] { PrintNoBreak("Do you dare"); });
        main_.Statement(127, [&] { AskAnswer(vars_.dareAnswer); });
        if (main_.Test(128, [&] { return AnsweredYes(vars_.dareAnswer); })) {
            return true;
        }
        main_.Statement(129, [] { PrintWithBreak("The zit prevails once again!"); });
        main_.Statement(130, [] { EndProgram(); });
        // Reached only if EndProgram returns; the false then makes Run leave its loop.
        return false;
    }

    // The win texts and the question; true to play again.
    bool Win() {
        main_.Label(132);
        main_.Statement(133, [] {
            CentreLiteral(1,
                          "You've beaten the pustulon!!  Now you can show your face at cocktail");
        });
        main_.Statement(134, [] { CentreLiteral(2, "parties!"); });
        main_.Statement(136, [] { PlayAndWait(StringFromText("doya.wav")); });
        // The centred text leaves the cursor on row 2, so this break puts the question on a line
        // of its own.
        main_.Statement(137, [] { PrintText(PermanentEmptyString(), 1); });
        main_.Statement(138, [] { PrintNoBreak("Do you want to play again"); });
        main_.Statement(139, [&] { AskAnswer(vars_.againAnswer); });
        if (main_.Test(140, [&] { return AnsweredYes(vars_.againAnswer); })) {
            return true;
        }
        main_.Statement(
            141, [] { PrintWithBreak("Well, you can always order SUPER PUSTULON, right?"); });
        main_.Statement(142, [] { EndProgram(); });
        return false;
    }

    // "? " and a line typed into `answer`; a window closed meanwhile stops the program.
    static void AskAnswer(StringValue* answer) {
        PrintText(StringFromText("? "), 0);
        // The target must be filled in before InputLine runs, since that call is given only
        // numbers and not the string.
        InputTargets[1] = {answer, static_cast<std::int32_t>(TargetIsString)};
        InputLine(1, 1);
        // Checked before the answer is looked at, so a line cut short by a stop is not judged as a
        // reply.
        if (StopRequest != 0) {
            StopProgramThread();
        }
    }

    static bool AnsweredYes(StringValue* answer) {
        // Only the first character counts: "yes" is a yes, " y" is not, and an empty answer gives
        // an empty part, which means no.
        StringValue* first = MiddlePart(answer, 1, 1, true);
        return StringsEqual(first, StringFromText("y")) != 0 ||
               StringsEqual(first, StringFromText("Y")) != 0;
    }

    // Declared before vars_, so the Routine is constructed before the variables are taken from the
    // TempStack.
    Routine main_;
    Variables& vars_;
};

} // namespace

void PustulonMain() {
    // Runs before the game object exists, whose constructor already takes TempStack space and
    // makes strings.
    ChainHandOver();
    PustulonGame game;
    game.Run();
}

} // namespace game
