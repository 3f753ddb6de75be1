// The protocol that program code follows, in one place so that a routine's body reads like its
// table: every statement runs its operations, gives back the temporaries it made and, when
// something needs looking at (an error, an elapsed timer, a stop), calls the statement check
// with its line index. A routine that another calls also saves and restores the scratch memory
// and string segment it uses and works on private copies of its string arguments.
// Program thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "runtime/core/errors.h"
#include "runtime/core/statement.h"
#include "runtime/core/temp_stack.h"
#include "runtime/values/string_store.h"

namespace runtime {

// A record of `Record` taken from the TempStack, value-initialised. Its memory is never given
// back by itself: a called routine's frame goes when the routine restores the TempStack.
template <typename Record> Record& TakeFromTempStack() {
    static_assert(std::is_trivially_destructible_v<Record>, "nothing destroys TempStack records");
    return *new (TempStackAlloc(sizeof(Record))) Record{};
}

// The program's main routine: its statements give temporaries back to the mark it took when it
// started. It keeps its variables for the whole run (TakeFromTempStack once).
class Routine {
public:
    Routine() : temporaryMark_(TemporaryMark()) {}

    template <typename Body> void Statement(std::uint32_t lineIndex, Body&& body) {
        // An operation whose memory runs out ends where it stands, as an error the program
        // sees; the program goes on.
        try {
            std::forward<Body>(body)();
        } catch (const std::bad_alloc&) {
            RaiseError(OutOfMemoryError);
        }
        ReleaseTemporaries(temporaryMark_);
        CheckAfterStatement(lineIndex);
    }

    // A statement that begins a labelled line: the check runs before it too.
    template <typename Body> void LabelledStatement(std::uint32_t lineIndex, Body&& body) {
        Label(lineIndex);
        Statement(lineIndex, std::forward<Body>(body));
    }

    // A statement that tests a condition (an if, a loop's test): its result, taken before the
    // statement's temporaries are given back.
    template <typename Condition> bool Test(std::uint32_t lineIndex, Condition&& condition) {
        bool result = false;
        Statement(lineIndex, [&] { result = std::forward<Condition>(condition)(); });
        return result;
    }

    // The check that begins a labelled line, or a named line with no statement of its own.
    void Label(std::uint32_t lineIndex) {
        CheckAfterStatement(lineIndex);
    }

private:
    std::uint32_t temporaryMark_;
};

// A routine called by another. Entry notes the TempStack position and the string segment's top;
// leaving the routine's scope (returning or being stopped) restores both, after handing each
// private copy back to a fixed-length caller string and freeing it.
class CalledRoutine : public Routine {
public:
    CalledRoutine() : savedTempStack_(TempStack.current), savedSegmentTop_(SegmentTopMark()) {}
    ~CalledRoutine();
    CalledRoutine(const CalledRoutine&) = delete;
    CalledRoutine& operator=(const CalledRoutine&) = delete;

    // The string the routine works on for the caller's `argument`: a private copy when the
    // argument is a temporary, fixed-length or read-only, else the caller's string itself.
    StringValue* Argument(StringValue* argument);

    // The routine's locals, from the TempStack.
    template <typename Frame> Frame& TakeFrame() {
        return TakeFromTempStack<Frame>();
    }

    // A routine entered while an error is pending skips its whole body.
    bool Skipped() const {
        return ErrorPending();
    }

private:
    static constexpr std::size_t MostStringArguments = 8;
    struct PrivateCopy {
        StringValue* caller = nullptr;
        StringValue* copy = nullptr;
    };

    std::uint8_t* savedTempStack_;
    std::uint32_t savedSegmentTop_;
    std::array<PrivateCopy, MostStringArguments> copies_{};
    std::size_t copyCount_ = 0;
};

} // namespace runtime
