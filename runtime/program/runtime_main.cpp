/*
 * Brings the runtime up in a fixed order, starts the program's routine on its own thread and keeps
 * the calling thread in the event loop until the run ends. Command-line options come first and may
 * end the run before anything is set up. Next come the tables and memory that need no window, then
 * the platform, fonts, keyboard and input method, and last the window's look, the hooks and the
 * first screen mode. A platform, font or input-method step that fails returns its exit code at
 * once, leaving clean-up to the handlers registered so far.
 */
#include "runtime/program/runtime_main.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/audio.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "runtime/core/command_line.h"
#include "runtime/core/errors.h"
#include "runtime/core/temp_stack.h"
#include "runtime/core/timer_slots.h"
#include "runtime/display/fonts/font_table.h"
#include "runtime/display/fonts/glyphs.h"
#include "runtime/display/fonts/truetype_glyph.h"
#include "runtime/display/pages/image_table.h"
#include "runtime/display/pages/refresh_handshake.h"
#include "runtime/display/refresh/pointer.h"
#include "runtime/display/refresh/window_geometry.h"
#include "runtime/display/text/screen_mode.h"
#include "runtime/display/text/text_output.h"
#include "runtime/input/keys/key_buffer.h"
#include "runtime/input/keys/key_repeat.h"
#include "runtime/input/keys/lock_sync.h"
#include "runtime/input/line_input/seed_prompt.h"
#include "runtime/inputmethod/input_method_pass.h"
#include "runtime/program/event_loop.h"
#include "runtime/program/program_thread.h"
#include "runtime/sound/tones/tones.h"
#include "runtime/values/clock.h"
#include "runtime/values/conventional_memory.h"
#include "runtime/values/random.h"
#include "runtime/values/string_store.h"

namespace runtime {

namespace {

// Relative paths (sound files and the like) are found beside the program.
void EnterProgramFolder() {
    const std::string folder = platform::ExecutableDirectory();
    if (!folder.empty()) {
        // With an error code passed in, a failed change does not throw; the program then stays in
        // the folder it was started from.
        std::error_code ignored;
        std::filesystem::current_path(platform::PathFromUtf8(folder), ignored);
    }
}

void DressWindow(const WindowIcon& icon) {
    // Without pixels no icon is set; the caption is set either way.
    if (icon.pixels != nullptr) {
        platform::SetWindowIcon(icon.pixels, icon.width, icon.height);
    }
    platform::SetWindowCaption("Untitled");
}

void PrintOnStandardOutput(std::string_view text) {
    // The view carries its own length and need not end in a null character, so the text is written
    // by count.
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

// Answers the options before anything starts: the exit code when they end the program here.
std::optional<int> AnswerOptions(const StartOptions& options, const ProgramTexts& texts) {
    switch (options.request) {
    case OptionRequest::Help:
        PrintOnStandardOutput(texts.help);
        return 0;
    case OptionRequest::Version:
        PrintOnStandardOutput(texts.version);
        return 0;
    case OptionRequest::Unknown:
        // For a program named demo given --x this reads: demo: unknown option --x (demo --help
        // lists the options).
        platform::ReportStartFailure(std::string(texts.name) + ": unknown option " +
                                     std::string(options.unknownOption) + " (" +
                                     std::string(texts.name) + " --help lists the options)");
        return ExitUnknownOption;
    case OptionRequest::None:
        break;
    }
    return std::nullopt;
}

} // namespace

int RuntimeMain(int argumentCount, char** arguments, MainRoutine routine, WindowIcon icon,
                const ProgramTexts* texts) {
    // Index 0 is the program's own name. Without texts no options are read, so even --help is left
    // for the program's command line; with them, the joined arguments begin where ReadStartOptions
    // stopped.
    int firstArgument = 1;
    if (texts != nullptr) {
        const StartOptions options = ReadStartOptions(argumentCount, arguments);
        if (const std::optional<int> exitCode = AnswerOptions(options, *texts)) {
            return *exitCode;
        }
        firstArgument = options.firstArgument;
    }
    ResetTimerSlots();
    EnterProgramFolder();
    ResetFontTable();
    ResetImageTable();
    CreateTempStack();
    ClearConventionalMemory();
    ResetStringStores();
    CommandLine = JoinArguments(argumentCount, arguments, firstArgument);

    std::string error;
    if (!platform::Init(error)) {
        platform::ReportStartFailure("Unable to init SDL: " + error);
        return ExitWindowSystemFailed;
    }
    // Exit handlers run in reverse order of registration, so QuitTrueType, registered later, runs
    // before platform::Shutdown. Each is registered only once its own start has succeeded.
    std::atexit(platform::Shutdown);
    FixClockBase();
    if (!InitTrueType()) {
        return ExitTrueTypeFailed;
    }
    std::atexit(QuitTrueType);
    TakeOverKeyboardState(platform::ReadLockState());
    // Zero means started; another value becomes the exit code as it is.
    if (const int exitCode = inputmethod::StartInputMethod(); exitCode != 0) {
        return exitCode;
    }

    SetFullScreenModes(platform::ListFullScreenModes());
    SetKeyRepeat(true);
    ResetKeyBuffer();
    DressWindow(icon);
    ResetMouseRecord();
    const PointerImage pointer = MakePointerImage(PointerPicture);
    platform::SetPointerImage(pointer.data, pointer.mask, PointerSize, PointerSize, pointer.hotX,
                              pointer.hotY);

    // The hooks are in place before the program thread exists, so its first statement can already
    // rely on them.
    SetContinueHook(RestoreWindowAfterDialog);
    SetBellToneHook(QueueBellTone);
    SetSeedPromptHook(AskPlayerForSeed);
    platform::PrepareAudio();
    LoadGlyphTables();
    SetScreenMode(0, 0, 0, 0, ModePassed);
    ScreenUntouched = 1;

    // From its first statement the program may replace the screen: it must wait for the event
    // loop's refresh, which reads the screen from its first pass.
    EventLoopRunning = 1;
    // The routine may be running before this call returns, so the command line, the screen mode
    // and EventLoopRunning have to be set above it.
    if (!StartWorkerThreads(routine, error)) {
        platform::ReportStartFailure("Unable to create thread: " + error);
        return 0;
    }
    // Where threads take turns, the program has its first turn before the first refresh pass:
    // the screen it sets up at once is then the first one drawn, not the blank one before it.
    if (platform::ThreadsTakeTurns()) {
        platform::SleepMs(0);
    }
    // Blocks until the program has ended or the window is closed, and returns after the shutdown
    // sequence, unless that sequence ends the process itself.
    return EventLoop();
}

} // namespace runtime
