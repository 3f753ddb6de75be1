#include "runtime/program/program_end.h"

#include "platform/platform.h"
#include "runtime/core/program_stop.h"
#include "runtime/core/run_state.h"
#include "runtime/display/pages/image_table.h"
#include "runtime/display/pages/images.h"
#include "runtime/display/pages/refresh_handshake.h"
#include "runtime/display/pages/selections.h"
#include "runtime/display/text/text_output.h"
#include "runtime/display/text/text_view.h"
#include "runtime/input/keys/key_buffer.h"
#include "runtime/input/keys/key_reads.h"
#include "runtime/values/string_store.h"

namespace runtime {

namespace {

// Reads a key and gives back the read's temporaries; true when there was one.
bool ReadAnyKey() {
    const std::uint32_t mark = TemporaryMark();
    const bool found = ReadKeyNoWait()->length != 0;
    ReleaseTemporaries(mark);
    return found;
}

} // namespace

void EndProgram() {
    CloseIntercept = 0;
    SetDestinationImage(GetDisplayImage());
    const std::int32_t rows = TextGridRows(*DestinationImage.Get());
    SetTextView(rows, rows, true);
    PrintText(PermanentEmptyString(), 1);
    PrintText(StringFromText("Press any key to continue"), 0);
    while (ReadAnyKey()) {
        platform::SleepMs(0);
    }
    AutoDisplay = 1;
    // The wait sleeps until a key arrives or the program is stopped, instead of polling: the
    // key is taken as it comes, and the waiting program costs nothing.
    for (;;) {
        const std::uint32_t arrivals = KeyArrivals();
        if (StopRequest != 0) {
            StopProgramThread();
        }
        if (ReadAnyKey()) {
            break;
        }
        WaitForKeyArrival(arrivals);
    }
    ProgramEnded = 1;
    StopProgramThread();
}

} // namespace runtime
