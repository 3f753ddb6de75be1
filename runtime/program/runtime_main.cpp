#include "runtime/program/runtime_main.h"

#include <filesystem>
#include <system_error>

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
#include "runtime/sound/mixer.h"
#include "runtime/sound/tones.h"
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
        std::error_code ignored;
        std::filesystem::current_path(platform::PathFromUtf8(folder), ignored);
    }
}

void DressWindow(const WindowIcon& icon) {
    if (icon.pixels != nullptr) {
        platform::SetWindowIcon(icon.pixels, icon.width, icon.height);
    }
    platform::SetWindowCaption("Untitled");
}

} // namespace

int RuntimeMain(int argumentCount, char** arguments, MainRoutine routine, WindowIcon icon) {
    ResetTimerSlots();
    EnterProgramFolder();
    ResetFontTable();
    ResetImageTable();
    CreateTempStack();
    ClearConventionalMemory();
    ResetStringStores();
    CommandLine = JoinArguments(argumentCount, arguments);

    std::string error;
    if (!platform::Init(error)) {
        platform::ReportStartFailure("Unable to init SDL: " + error);
        return ExitWindowSystemFailed;
    }
    std::atexit(platform::Shutdown);
    FixClockBase();
    if (!InitTrueType()) {
        return ExitTrueTypeFailed;
    }
    std::atexit(QuitTrueType);
    TakeOverKeyboardState(platform::ReadLockState());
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

    SetContinueHook(RestoreWindowAfterDialog);
    SetBellToneHook(QueueBellTone);
    SetSeedPromptHook(AskPlayerForSeed);
    PrepareMixer();
    LoadGlyphTables();
    SetScreenMode(0, 0, 0, 0, ModePassed);
    ScreenUntouched = 1;

    // From its first statement the program may replace the screen: it must wait for the event
    // loop's refresh, which reads the screen from its first pass.
    EventLoopRunning = 1;
    if (!StartWorkerThreads(routine, error)) {
        platform::ReportStartFailure("Unable to create thread: " + error);
        return 0;
    }
    return EventLoop();
}

} // namespace runtime
