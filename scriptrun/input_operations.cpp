// Operations of the keyboard: key reads and line input.
//
//   ReadKeyNoWait                  prints the key read, quoted ("" when none was waiting)
//   WaitKey                        polls every 10 ms until a key comes and prints it
//   ReadKeysFor milliseconds       polls every 10 ms for that long, printing each key read
//   AwaitPauseKey                  polls every 10 ms until the Pause key has suspended the
//                                  program, which then holds at its next statement
//   AwaitBufferedKey               polls every 10 ms until a key waits in the buffer, leaving
//                                  it there
// The two waits let a test make its key land while the program is in a given state, however
// slow the machine.
//   InputLine newlineAfter "type" ...   one target a type word: string, fixed:<n>, line, int8,
//                                  int16, int32, int64, uint8, uint16, uint32, uint64, single,
//                                  double, extended; after Enter prints each target's value
//                                  (strings quoted, integers in decimal, floating values as
//                                  the program prints numbers)
//   CopyPageContents from to
//   Compose "text" start length    stands in for an input method: a text-editing event through
//                                  the window system (an empty text ends the composition)
//   Commit "text"                  the input method's committed text, the same way
#include <array>
#include <charconv>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/platform.h"
#include "runtime/core/errors.h"
#include "runtime/core/program_stop.h"
#include "runtime/core/run_state.h"
#include "runtime/display/pages/page_copies.h"
#include "runtime/input/keys/key_reads.h"
#include "runtime/input/line_input/input_targets.h"
#include "runtime/input/line_input/line_input.h"
#include "runtime/values/conventional_memory.h"
#include "runtime/values/number_text.h"
#include "runtime/values/string_store.h"
#include "scriptrun/operations.h"

namespace scriptrun {

namespace {

using runtime::StringValue;

constexpr std::uint32_t KeyPollMs = 10;

std::string_view Bytes(const StringValue* value) {
    return {reinterpret_cast<const char*>(value->bytes), value->length};
}

// Reads a key, printing it when there is one; the program thread stops when asked to.
bool PrintKeyIfAny(const Call& call) {
    if (runtime::StopRequest != 0) {
        runtime::StopProgramThread();
    }
    const StringValue* key = runtime::ReadKeyNoWait();
    if (key == nullptr || key->length == 0) {
        return false;
    }
    call.PrintText(Bytes(key));
    return true;
}

void ReadKeyNoWait(Call& call) {
    call.PrintText(Bytes(runtime::ReadKeyNoWait()));
}

void WaitKey(Call& call) {
    while (!PrintKeyIfAny(call)) {
        platform::SleepMs(KeyPollMs);
    }
}

void ReadKeysFor(Call& call) {
    const std::uint32_t start = platform::TicksMs();
    while (platform::TicksMs() - start < static_cast<std::uint32_t>(call.Integer(0))) {
        PrintKeyIfAny(call);
        platform::SleepMs(KeyPollMs);
    }
}

void AwaitPauseKey(Call&) {
    PollUntil([] { return (runtime::SuspendFlags & runtime::SuspendedByPause) != 0; });
}

void AwaitBufferedKey(Call&) {
    PollUntil([] {
        return runtime::LoadSharedByte(runtime::KeyBufferHeadOffset, std::memory_order_acquire) !=
               runtime::LoadSharedByte(runtime::KeyBufferTailOffset, std::memory_order_acquire);
    });
}

// One variable of a line input and the memory behind it.
struct InputVariable {
    std::int32_t type = 0;
    StringValue* string = nullptr;
    std::vector<std::uint8_t> fixedBytes; // a fixed-length string's own bytes
    alignas(long double) std::array<std::uint8_t, sizeof(long double)> number{};
};

struct TypeName {
    std::string_view name;
    std::uint32_t type;
};

constexpr TypeName TypeNames[] = {
    {"string",   runtime::TargetIsString                           },
    {"line",     runtime::TargetIsString | runtime::TargetWholeLine},
    {"int8",     8                                                 },
    {"int16",    16                                                },
    {"int32",    32                                                },
    {"int64",    64                                                },
    {"uint8",    runtime::TargetIsUnsigned | 8                     },
    {"uint16",   runtime::TargetIsUnsigned | 16                    },
    {"uint32",   runtime::TargetIsUnsigned | 32                    },
    {"uint64",   runtime::TargetIsUnsigned | 64                    },
    {"single",   runtime::TargetIsFloating | 32                    },
    {"double",   runtime::TargetIsFloating | 64                    },
    {"extended", runtime::TargetIsFloating | runtime::ExtendedBits },
};

constexpr std::string_view FixedPrefix = "fixed:";

// Makes the variable a type word names; false for a word naming no type.
bool MakeVariable(std::string_view word, InputVariable& variable) {
    if (word.starts_with(FixedPrefix)) {
        std::uint32_t length = 0;
        const std::string_view digits = word.substr(FixedPrefix.size());
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), length);
        if (error != std::errc() || end != digits.data() + digits.size() || length == 0) {
            return false;
        }
        variable.fixedBytes.assign(length, ' ');
        variable.string = runtime::NewFixedLengthString(variable.fixedBytes.data(), length);
        variable.type = static_cast<std::int32_t>(runtime::TargetIsString);
        return true;
    }
    for (const TypeName& name : TypeNames) {
        if (name.name == word) {
            variable.type = static_cast<std::int32_t>(name.type);
            if ((name.type & runtime::TargetIsString) != 0) {
                variable.string = runtime::NewString(0, false);
            }
            return true;
        }
    }
    return false;
}

template <typename Number> Number Read(const InputVariable& variable) {
    Number value{};
    std::memcpy(&value, variable.number.data(), sizeof value);
    return value;
}

// Reads a target of `Signed`'s width as signed or unsigned. Both reads widen to 64 bits before
// they meet: a conditional of a signed and an unsigned 32-bit read would be unsigned.
template <typename Signed>
std::int64_t ReadInteger(const InputVariable& variable, bool isUnsigned) {
    if (isUnsigned) {
        return static_cast<std::int64_t>(Read<std::make_unsigned_t<Signed>>(variable));
    }
    return static_cast<std::int64_t>(Read<Signed>(variable));
}

void PrintIntegerVariable(const Call& call, const InputVariable& variable, std::uint32_t bits) {
    const bool isUnsigned = (variable.type & runtime::TargetIsUnsigned) != 0;
    switch (bits) {
    case 8:
        call.PrintInteger(ReadInteger<std::int8_t>(variable, isUnsigned));
        return;
    case 16:
        call.PrintInteger(ReadInteger<std::int16_t>(variable, isUnsigned));
        return;
    case 32:
        call.PrintInteger(ReadInteger<std::int32_t>(variable, isUnsigned));
        return;
    default:
        if (isUnsigned) {
            call.PrintRaw(std::to_string(Read<std::uint64_t>(variable)));
        } else {
            call.PrintInteger(Read<std::int64_t>(variable));
        }
    }
}

void PrintVariable(const Call& call, const InputVariable& variable) {
    const auto type = static_cast<std::uint32_t>(variable.type);
    const std::uint32_t bits = type & runtime::TargetSizeBits;
    if ((type & runtime::TargetIsString) != 0) {
        call.PrintText(Bytes(variable.string));
    } else if ((type & runtime::TargetIsFloating) == 0) {
        PrintIntegerVariable(call, variable, bits);
    } else if (bits == 32) {
        call.PrintRaw(Bytes(runtime::SingleText(Read<float>(variable))));
    } else if (bits == 64) {
        call.PrintRaw(Bytes(runtime::DoubleText(Read<double>(variable))));
    } else {
        call.PrintRaw(Bytes(runtime::DoubleText(static_cast<double>(Read<long double>(variable)))));
    }
}

void InputLine(Call& call) {
    std::vector<std::unique_ptr<InputVariable>> variables;
    bool known = true;
    for (std::size_t i = 1; known && call.Given(i); ++i) {
        variables.push_back(std::make_unique<InputVariable>());
        known = MakeVariable(call.Text(i), *variables.back());
    }
    if (known) {
        for (std::size_t i = 0; i < variables.size(); ++i) {
            InputVariable& variable = *variables[i];
            runtime::InputTargets[i + 1] = {variable.string != nullptr
                                                ? static_cast<void*>(variable.string)
                                                : static_cast<void*>(variable.number.data()),
                                            variable.type};
        }
        runtime::InputLine(static_cast<std::int32_t>(variables.size()),
                           static_cast<std::int32_t>(call.Integer(0)));
        // As the program does: a window closed during the input ends it here.
        if (runtime::StopRequest != 0) {
            runtime::StopProgramThread();
        }
    } else {
        runtime::RaiseError(runtime::IllegalFunctionCall);
    }
    for (const auto& variable : variables) {
        if (!runtime::ErrorPending()) {
            PrintVariable(call, *variable);
        }
        if (variable->string != nullptr) {
            runtime::FreeString(variable->string);
        }
    }
}

void CopyPageContents(Call& call) {
    runtime::CopyPageContents(call.Integer(0), call.Integer(1));
}

void Compose(Call& call) {
    platform::PushTextEditingEvent(call.Text(0), static_cast<int>(call.Integer(1)),
                                   static_cast<int>(call.Integer(2)));
}

void Commit(Call& call) {
    platform::PushTextInputEvent(call.Text(0));
}

constexpr Operation Operations[] = {
    {"Compose",          3, 3,  Compose         },
    {"Commit",           1, 1,  Commit          },
    {"ReadKeyNoWait",    0, 0,  ReadKeyNoWait   },
    {"WaitKey",          0, 0,  WaitKey         },
    {"ReadKeysFor",      1, 1,  ReadKeysFor     },
    {"AwaitPauseKey",    0, 0,  AwaitPauseKey   },
    {"AwaitBufferedKey", 0, 0,  AwaitBufferedKey},
    {"InputLine",        2, 33, InputLine       },
    {"CopyPageContents", 2, 2,  CopyPageContents},
};

} // namespace

std::span<const Operation> InputOperations() {
    return Operations;
}

} // namespace scriptrun
