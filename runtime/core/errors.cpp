/*
 * Turns a failing operation's error number into one of two outcomes. RaiseError sends critical
 * numbers straight to a message box and the end of the process, and parks the others in
 * PendingError, from any thread. The program thread later calls ReportError, which shows the
 * parked number with its line and either stops the thread or clears the number. Until it is
 * cleared, further ordinary errors are dropped.
 */
#include "runtime/core/errors.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "runtime/core/program_stop.h"
#include "runtime/core/run_state.h"

namespace runtime {

std::atomic<std::int32_t> PendingError{0};
std::atomic<std::uint32_t> ErrorLine{0};

namespace {

// Not atomic, so set it while the program thread cannot be inside ReportError. Null means Yes
// needs no extra step.
ContinueHook AfterContinue = nullptr;

struct ErrorEntry {
    std::int32_t number;
    std::string_view message;
};

// Searched from the top by number, so gaps are harmless: 15 has no entry and reads "Unprintable
// error".
constexpr ErrorEntry ErrorMessages[] = {
    {1,   "NEXT without FOR"             },
    {2,   "Syntax error"                 },
    {3,   "RETURN without GOSUB"         },
    {4,   "Out of DATA"                  },
    {5,   "Illegal function call"        },
    {6,   "Overflow"                     },
    {7,   "Out of memory"                },
    {8,   "Label not defined"            },
    {9,   "Subscript out of range"       },
    {10,  "Duplicate definition"         },
    {11,  "Division by zero"             },
    {12,  "Illegal in direct mode"       },
    {13,  "Type mismatch"                },
    {14,  "Out of string space"          },
    {16,  "String formula too complex"   },
    {17,  "Cannot continue"              },
    {18,  "Function not defined"         },
    {19,  "No RESUME"                    },
    {20,  "RESUME without error"         },
    {24,  "Device timeout"               },
    {25,  "Device fault"                 },
    {26,  "FOR without NEXT"             },
    {27,  "Out of paper"                 },
    {29,  "WHILE without WEND"           },
    {30,  "WEND without WHILE"           },
    {33,  "Duplicate label"              },
    {35,  "Subprogram not defined"       },
    {37,  "Argument-count mismatch"      },
    {38,  "Array not defined"            },
    {40,  "Variable required"            },
    {50,  "FIELD overflow"               },
    {51,  "Internal error"               },
    {52,  "Bad file name or number"      },
    {53,  "File not found"               },
    {54,  "Bad file mode"                },
    {55,  "File already open"            },
    {56,  "FIELD statement active"       },
    {57,  "Device I/O error"             },
    {58,  "File already exists"          },
    {59,  "Bad record length"            },
    {61,  "Disk full"                    },
    {62,  "Input past end of file"       },
    {63,  "Bad record number"            },
    {64,  "Bad file name"                },
    {67,  "Too many files"               },
    {68,  "Device unavailable"           },
    {69,  "Communication-buffer overflow"},
    {70,  "Permission denied"            },
    {71,  "Disk not ready"               },
    {72,  "Disk-media error"             },
    {73,  "Feature unavailable"          },
    {74,  "Rename across disks"          },
    {75,  "Path/File access error"       },
    {76,  "Path not found"               },
    {258, "Invalid handle"               },
};

struct CriticalEntry {
    std::int32_t number;
    std::string_view text;
    std::string_view caption;
};

// These numbers end the process, unlike their ordinary neighbours: 7 is an "Out of memory" the
// player can continue from, 257 is not.
constexpr CriticalEntry CriticalErrors[] = {
    {256, "Out of stack space",                             "Critical Error"   },
    {257, "Out of memory",                                  "Critical Error #1"},
    {259, "Cannot find dynamic library file",               "Critical Error"   },
    {260, "Sub/Function does not exist in dynamic library", "Critical Error"   },
};

// 502 to 517 all read "Out of memory", captioned with their number minus 500.
constexpr std::int32_t FirstNumberedCritical = 502;
constexpr std::int32_t LastNumberedCritical = 517;

[[noreturn]] void EndWithCriticalError(std::int32_t number) {
    // The defaults serve 502 to 517, so 502 is captioned "Critical Error #2"; a number in the
    // table replaces both strings.
    std::string text = "Out of memory";
    std::string caption = "Critical Error #" + std::to_string(number - 500);
    for (const CriticalEntry& entry : CriticalErrors) {
        if (entry.number == number) {
            text = entry.text;
            caption = entry.caption;
        }
    }
    platform::ShowMessageBox(caption, text, platform::MessageBoxButtons::Ok, "The program ends.");
    // Nothing else runs: no shutdown sequence, no closing prompt, from whatever thread this is.
    platform::EndProcessNow(0);
}

} // namespace

bool IsCriticalError(std::int32_t number) {
    if (number >= FirstNumberedCritical && number <= LastNumberedCritical) {
        return true;
    }
    for (const CriticalEntry& entry : CriticalErrors) {
        if (entry.number == number) {
            return true;
        }
    }
    return false;
}

std::string_view ErrorMessage(std::int32_t number) {
    for (const ErrorEntry& entry : ErrorMessages) {
        if (entry.number == number) {
            return entry.message;
        }
    }
    return "Unprintable error";
}

void RaiseError(std::int32_t number) {
    // Tested before anything is recorded, so a critical number ends the process even while an
    // ordinary error is pending.
    if (IsCriticalError(number)) {
        EndWithCriticalError(number);
    }
    // Zero means no error in PendingError, so storing it unchanged would lose the failure.
    if (number < 1) {
        number = IllegalFunctionCall;
    }
    std::int32_t none = 0;
    // The exchange succeeds only from 0: with 6 pending, raising 11 changes nothing and 6 is
    // reported. The number is stored before EventPending is set, so a statement check woken by the
    // flag finds it.
    if (PendingError.compare_exchange_strong(none, number)) {
        EventPending = 1;
    }
}

void ReportError() {
    // Error 11 at line index 40 gives the caption "Unhandled Error #11" and a text of "Line:40",
    // "Division by zero" and "Continue?" on separate lines.
    const std::int32_t number = PendingError;
    const std::string text = "Line:" + std::to_string(ErrorLine.load()) + "\n" +
                             std::string(ErrorMessage(number)) + "\nContinue?";
    const std::string caption = "Unhandled Error #" + std::to_string(number);
    const platform::MessageBoxAnswer answer =
        platform::ShowMessageBox(caption, text, platform::MessageBoxButtons::YesNo,
                                 "The program ends, as if No was answered.");
    if (answer == platform::MessageBoxAnswer::No) {
        // Must come before the stop: StopProgramThread waits for StopRequest, which the main
        // thread raises once it sees the program has ended.
        ProgramEnded = 1;
        StopProgramThread();
    }
    if (AfterContinue != nullptr) {
        AfterContinue();
    }
    // Cleared last, so an ordinary error raised during the dialog or the hook is dropped instead
    // of being reported next.
    PendingError = 0;
}

void SetContinueHook(ContinueHook hook) {
    AfterContinue = hook;
}

} // namespace runtime
