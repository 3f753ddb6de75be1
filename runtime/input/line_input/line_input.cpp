#include "runtime/input/line_input/line_input.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "runtime/core/errors.h"
#include "runtime/core/run_state.h"
#include "runtime/display/pages/image_table.h"
#include "runtime/display/pages/images.h"
#include "runtime/display/pages/page_copies.h"
#include "runtime/display/pages/refresh_handshake.h"
#include "runtime/display/pages/selections.h"
#include "runtime/display/text/text_output.h"
#include "runtime/input/keys/key_buffer.h"
#include "runtime/input/keys/key_reads.h"
#include "runtime/input/line_input/input_cursor.h"
#include "runtime/input/line_input/input_fields.h"
#include "runtime/input/line_input/input_targets.h"
#include "runtime/values/string_store.h"

namespace runtime {

namespace {

constexpr std::uint32_t KeyPollMs = 10;
constexpr std::uint32_t LastRefreshPollMs = 1;
constexpr std::size_t TabStop = 8;

// Control keys that would move the cursor or clear the page: not typed.
bool IsIgnoredKey(std::uint8_t key) {
    return key == LineFeedCharacter || key == HomeCharacter || key == FormFeedCharacter ||
           (key >= CursorRightCharacter && key <= CursorDownCharacter);
}

struct LineInput {
    std::int32_t count = 0;
    bool wholeLine = false;
    std::int32_t wholeLineType = 0; // entry 1's own type word, put back at the end

    std::string typedText;    // the text with the keystroke under test
    std::string acceptedText; // the longest text every field accepted
    std::vector<std::string> fields;
    std::size_t pendingTabSpaces = 0;

    std::int32_t page = 0; // the image typed on, as a handle
    std::int32_t snapshot = 0;
    std::int32_t scratch = 0;
    std::int16_t startColumn = 0;
    std::int16_t startRow = 0;
    std::uint8_t startWrapPending = 0;
    std::uint8_t cursorVisible = 0;
    std::int32_t source = 0;
    std::int32_t autoDisplay = 0;
    std::uint32_t temporaryMark = 0;
    PixelCursor pixelCursor;
};

ImageSurface& Record(std::int32_t handle) {
    return ImageRecord(-handle);
}

void SelectDestination(std::int32_t handle) {
    DestinationImage.Set(-handle, &Record(handle));
}

void PrintCharacters(const char* characters, std::size_t length, std::int32_t newline) {
    StringValue text;
    text.bytes = reinterpret_cast<std::uint8_t*>(const_cast<char*>(characters));
    text.length = static_cast<std::uint32_t>(length);
    text.isReadOnly = 1;
    PrintText(&text, newline);
}

// False when a page copy cannot be made (the critical error has ended the program then).
bool Start(LineInput& input) {
    input.autoDisplay = AutoDisplay.exchange(1);
    input.source = GetSourceImage();
    input.page = GetDestinationImage();
    SetSourceImage(input.page);
    input.snapshot = CopyImage(0, false);
    if (input.snapshot >= -1) {
        RaiseError(InputSnapshotOutOfMemory);
        return false;
    }
    input.scratch = CopyImage(0, false);
    if (input.scratch >= -1) {
        RaiseError(InputScratchOutOfMemory);
        return false;
    }
    ImageSurface& page = Record(input.page);
    input.startColumn = page.cursorColumn;
    input.startRow = page.cursorRow;
    input.startWrapPending = page.wrapPending;
    input.temporaryMark = TemporaryMark();
    const std::uint32_t firstType = static_cast<std::uint32_t>(InputTargets[1].type);
    input.wholeLine = (firstType & TargetIsString) != 0 && (firstType & TargetWholeLine) != 0;
    if (input.wholeLine) {
        input.wholeLineType = InputTargets[1].type;
        InputTargets[1].type = WholeLineTypeWord;
    }
    input.cursorVisible = page.cursorVisible;
    page.cursorVisible = 1;
    for (std::int32_t entry = 1; entry <= input.count; ++entry) {
        ClearInputTarget(InputTargets[entry]);
    }
    return true;
}

// Prints the typed text afresh on a copy of the page as it was when the input began, then shows
// that copy: wrapping and scrolling come out as when the text was first typed.
void Redraw(LineInput& input) {
    CopyPageContents(input.snapshot, input.scratch);
    ImageSurface& scratch = Record(input.scratch);
    SelectDestination(input.scratch);
    scratch.cursorColumn = input.startColumn;
    scratch.cursorRow = input.startRow;
    scratch.wrapPending = input.startWrapPending;
    for (const char& character : input.typedText) {
        PrintCharacters(&character, 1, 0);
    }
    SelectDestination(input.page);
    CopyPageContents(input.scratch, input.page);
    ImageSurface& page = Record(input.page);
    page.cursorColumn = scratch.cursorColumn;
    page.cursorRow = scratch.cursorRow;
    // A text that now ends at the right edge must wrap before the next character.
    page.wrapPending = scratch.wrapPending;
}

// Whether every field accepts the typed text; the field being typed stores its value.
bool TypedTextAccepted(LineInput& input) {
    if (!SplitInputFields(input.typedText, input.count, input.wholeLine, input.fields)) {
        return false;
    }
    return AcceptField(input.fields.back(), InputTargets[input.fields.size()]);
}

// The next one-byte key (or pending tab space); nothing when the program is stopping. With the
// buffer empty the answer to the last key is drawn: the refresh is woken to show it now, and the
// wait sleeps until a key arrives, looking again after KeyPollMs at most for the pixel cursor's
// blink and a stop.
std::optional<std::uint8_t> WaitForKey(LineInput& input) {
    if (input.pendingTabSpaces > 0) {
        --input.pendingTabSpaces;
        return ' ';
    }
    ImageSurface& page = Record(input.page);
    bool answerShown = false;
    while (true) {
        const std::uint32_t arrivals = KeyArrivals();
        const StringValue* key = ReadKeyNoWait();
        const bool found = key != nullptr && key->length != 0;
        const bool oneByte = found && key->length == 1;
        const std::uint8_t code = oneByte ? key->bytes[0] : 0;
        ReleaseTemporaries(input.temporaryMark);
        if (StopRequest != 0) {
            return std::nullopt;
        }
        UpdatePixelCursor(input.pixelCursor, page, platform::TicksMs());
        if (oneByte) {
            RemovePixelCursor(input.pixelCursor, page);
            return code;
        }
        if (found) {
            continue; // a two-byte key is not typed; the next may be waiting already
        }
        if (!answerShown) {
            WakeRefresh();
            answerShown = true;
        }
        WaitForKeyArrivalFor(arrivals, KeyPollMs);
    }
}

// Runs the editing loop until Enter; false when the program is stopping.
bool EditLine(LineInput& input) {
    while (true) {
        // An empty text is always accepted, so this ends.
        while (!TypedTextAccepted(input) && !input.typedText.empty()) {
            input.typedText.pop_back();
            Redraw(input);
        }
        input.acceptedText = input.typedText;

        const std::optional<std::uint8_t> key = WaitForKey(input);
        if (!key) {
            return false;
        }
        switch (*key) {
        case CarriageReturnCharacter:
            return true;
        case BackspaceCharacter:
            if (!input.typedText.empty()) {
                input.typedText.pop_back();
                Redraw(input);
            }
            break;
        case TabCharacter:
            input.pendingTabSpaces += TabStop - input.acceptedText.size() % TabStop;
            break;
        case BellCharacter: {
            const char bell = static_cast<char>(BellCharacter);
            PrintCharacters(&bell, 1, 0);
            break;
        }
        default:
            if (IsIgnoredKey(*key) || input.acceptedText.size() >= LongestInputLine) {
                break;
            }
            input.acceptedText += static_cast<char>(*key);
            PrintCharacters(&input.acceptedText.back(), 1, 0);
            input.typedText = input.acceptedText;
            break;
        }
    }
}

void Finish(LineInput& input, std::int32_t newlineAfter) {
    input.fields.clear();
    if (newlineAfter == 1) {
        PrintCharacters(nullptr, 0, 1);
    }
    Record(input.page).cursorVisible = input.cursorVisible;
    FreeImage(input.snapshot, true);
    FreeImage(input.scratch, true);
    if (input.autoDisplay == 0) {
        // One last refresh shows the finished line; a shutdown ends the wait.
        AutoDisplay = -1;
        WakeRefresh();
        while (AutoDisplay != 0 && StopRequest == 0) {
            platform::SleepMs(LastRefreshPollMs);
        }
    }
    SetSourceImage(input.source);
    if (input.wholeLine) {
        InputTargets[1].type = input.wholeLineType;
    }
}

} // namespace

void InputLine(std::int32_t count, std::int32_t newlineAfter) {
    if (ErrorPending()) {
        return;
    }
    if (count < 1 || count >= InputTargetCapacity) {
        RaiseError(IllegalFunctionCall);
        return;
    }
    LineInput input;
    input.count = count;
    if (!Start(input)) {
        return;
    }
    platform::SetLineInputActive(true);
    const bool entered = EditLine(input);
    platform::SetLineInputActive(false);
    if (entered) {
        Finish(input, newlineAfter);
    }
}

} // namespace runtime
