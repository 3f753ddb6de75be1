#include "runtime/program/runtime_main.h"

#include <filesystem>
#include <system_error>

#include "inputmethod/input_method_pass.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "runtime/core/command_line.h"
#include "runtime/core/errors.h"
#include "runtime/core/temp_stack.h"
#include "runtime/core/timer_slots.h"
#include "runtime/core/window_icon.h"
#include "runtime/display/font_table.h"
#include "runtime/display/glyphs.h"
#include "runtime/display/image_table.h"
#include "runtime/display/pointer.h"
#include "runtime/display/refresh_handshake.h"
#include "runtime/display/screen_mode.h"
#include "runtime/display/text_output.h"
#include "runtime/display/truetype_glyph.h"
#include "runtime/display/window_geometry.h"
#include "runtime/input/key_buffer.h"
#include "runtime/input/key_repeat.h"
#include "runtime/input/lock_sync.h"
#include "runtime/program/event_loop.h"
#include "runtime/program/program_thread.h"
#include "runtime/sound/tones.h"
#include "runtime/values/clock.h"
#include "runtime/values/conventional_memory.h"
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

void DressWindow() {
    const auto icon = WindowIconPixels();
    platform::SetWindowIcon(icon.data(), WindowIconSize, WindowIconSize);
    platform::SetWindowCaption("Untitled");
}

} // namespace

int RuntimeMain(int argumentCount, char** arguments, MainRoutine routine) {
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
    DressWindow();
    ResetMouseRecord();
    const PointerImage pointer = MakePointerImage(PointerPicture);
    platform::SetPointerImage(pointer.data, pointer.mask, PointerSize, PointerSize, pointer.hotX,
                              pointer.hotY);

    SetContinueHook(RestoreWindowAfterDialog);
    SetBellToneHook(QueueBellTone);
    platform::PrepareAudio();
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
