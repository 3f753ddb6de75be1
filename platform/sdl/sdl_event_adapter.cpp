#include "platform/sdl/sdl_event_adapter.h"

#include <algorithm>
#include <array>
#include <deque>
#include <iterator>
#include <optional>

#include "platform/sdl/sdl_keys.h"

namespace platform::sdl {

namespace {

// An event on its way out. A key-down waits for its text: right behind it for any key; longer
// for a key that types.
struct Outgoing {
    Event event;
    bool awaitingText = false;
    bool typingKey = false;
    std::uint32_t sinceMs = 0;
};

struct EventAdapterState {
    std::deque<Outgoing> queue;
    // The key-down just taken in, while nothing has come behind it yet.
    bool keyDownIsLast = false;
    // SDL's own repeat was just dropped: its text, right behind it, goes too.
    bool dropTextRightBehind = false;
    // Whether SDL's queue was found empty after the last event taken in, and that event's time.
    // Until the queue is read to its end a key-down's text may still sit in it, however long the
    // program was held up: a wait is then counted only to the time of the events read.
    bool queueReadToEnd = true;
    std::uint32_t lastEventMs = 0;
    // When text went out as committed text: a typing key-down without text that follows soon
    // after is that text's own.
    std::optional<std::uint32_t> unpairedTextAtMs;
    bool composing = false;
    // The symbol each held key went down with, so that its key-up matches even when the
    // modifiers changed in between (Ctrl let go before Pause).
    std::array<int, SDL_NUM_SCANCODES> downSymbols{};
};

EventAdapterState Adapter;

bool Elapsed(std::uint32_t sinceMs, std::uint32_t nowMs) {
    return nowMs - sinceMs > TextWaitMs;
}

bool IsDeadKeyAccent(const std::vector<std::uint32_t>& codePoints) {
    return codePoints.size() == 1 && std::find(std::begin(DeadKeyAccents), std::end(DeadKeyAccents),
                                               codePoints.front()) != std::end(DeadKeyAccents);
}

void Send(const Event& event) {
    Adapter.queue.push_back({event, false, false, 0});
}

Event CommittedText(const std::vector<std::uint32_t>& codePoints) {
    Event event;
    event.type = EventType::CommittedText;
    event.text = ToUtf16(codePoints);
    return event;
}

// Something other than a text came behind the last key-down: a key that does not type goes out
// with its own character; a typing key whose text already went out is dropped.
void SettleLastKeyDown() {
    if (!Adapter.keyDownIsLast) {
        return;
    }
    Adapter.keyDownIsLast = false;
    Outgoing& last = Adapter.queue.back();
    if (!last.typingKey) {
        last.awaitingText = false;
    } else if (Adapter.unpairedTextAtMs && !Elapsed(*Adapter.unpairedTextAtMs, last.sinceMs)) {
        Adapter.unpairedTextAtMs.reset();
        Adapter.queue.pop_back();
    }
}

// The time a key-down's wait is counted to at `nowMs`.
std::uint32_t WaitClock(std::uint32_t nowMs) {
    return Adapter.queueReadToEnd ? nowMs : Adapter.lastEventMs;
}

void ExpireWaits(std::uint32_t nowMs) {
    for (Outgoing& outgoing : Adapter.queue) {
        if (outgoing.awaitingText && outgoing.typingKey && Elapsed(outgoing.sinceMs, nowMs)) {
            outgoing.awaitingText = false;
        }
    }
}

void AdaptKeyDown(const SDL_KeyboardEvent& keyEvent) {
    const SDL_Keycode key = keyEvent.keysym.sym;
    // The runtime repeats keys itself; SDL's repeats and their text are dropped.
    if (keyEvent.repeat != 0 || IsVolumeKey(key)) {
        Adapter.dropTextRightBehind = true;
        return;
    }
    if (const std::int32_t mediaCode = MediaKeyCode(key); mediaCode != 0) {
        Event event;
        event.type = EventType::MediaKey;
        event.keyEventCode = mediaCode;
        Send(event);
        return;
    }
    const LegacyKey legacy = DescribeKeyDown(key, keyEvent.keysym.scancode, keyEvent.keysym.mod, 0);
    if (keyEvent.keysym.scancode < SDL_NUM_SCANCODES) {
        Adapter.downSymbols[keyEvent.keysym.scancode] = legacy.symbol;
    }
    Outgoing outgoing;
    outgoing.event.type = EventType::KeyDown;
    outgoing.event.keySymbol = legacy.symbol;
    outgoing.event.unicode = legacy.unicode;
    outgoing.awaitingText = true;
    outgoing.typingKey = legacy.unicode == 0 && TypesCharacter(key, keyEvent.keysym.mod);
    outgoing.sinceMs = keyEvent.timestamp;
    Adapter.queue.push_back(outgoing);
    Adapter.keyDownIsLast = true;
}

void AdaptKeyUp(const SDL_KeyboardEvent& keyEvent) {
    const SDL_Keycode key = keyEvent.keysym.sym;
    if (IsVolumeKey(key) || MediaKeyCode(key) != 0) {
        return;
    }
    int symbol = LegacySymbol(key, keyEvent.keysym.scancode, keyEvent.keysym.mod);
    if (keyEvent.keysym.scancode < SDL_NUM_SCANCODES) {
        int& downSymbol = Adapter.downSymbols[keyEvent.keysym.scancode];
        if (downSymbol != 0) {
            symbol = downSymbol;
        }
        downSymbol = 0;
    }
    Event event;
    event.type = EventType::KeyUp;
    event.keySymbol = symbol;
    Send(event);
}

// Text pairs with the oldest key-down still waiting for one; the first character is the
// key-down's, any further ones follow it as committed text.
void AdaptText(const std::vector<std::uint32_t>& codePoints, std::uint32_t nowMs) {
    if (codePoints.empty()) {
        return;
    }
    auto waiting =
        std::find_if(Adapter.queue.begin(), Adapter.queue.end(), [](const Outgoing& outgoing) {
            return outgoing.awaitingText && outgoing.typingKey;
        });
    if (waiting == Adapter.queue.end() && Adapter.keyDownIsLast) {
        waiting = Adapter.queue.end() - 1;
    }
    Adapter.keyDownIsLast = false;
    if (waiting != Adapter.queue.end()) {
        waiting->awaitingText = false;
        waiting->event.unicode = codePoints.front();
        // Where the system leaves dead keys to the program, a dead key is a key-down SDL knows no
        // character for, with the lone accent as its text; a key that types an accent is a typing
        // key.
        if (!waiting->typingKey && !Adapter.composing && IsDeadKeyAccent(codePoints)) {
            waiting->event.type = EventType::DeadKey;
        }
        if (codePoints.size() > 1) {
            Adapter.queue.insert(
                waiting + 1,
                {CommittedText({codePoints.begin() + 1, codePoints.end()}), false, false, 0});
        }
        return;
    }
    Send(CommittedText(codePoints));
    Adapter.unpairedTextAtMs = nowMs;
    if (Adapter.composing) {
        Adapter.composing = false;
        Event end;
        end.type = EventType::CompositionEnd;
        Send(end);
    }
}

// The UTF-16 index of a code point index of the text.
int Utf16Index(const std::vector<std::uint32_t>& codePoints, int index) {
    const int clamped = std::clamp(index, 0, static_cast<int>(codePoints.size()));
    int units = 0;
    for (int i = 0; i < clamped; ++i) {
        units += codePoints[static_cast<std::size_t>(i)] > 0xFFFF ? 2 : 1;
    }
    return units;
}

// SDL gives the cursor and the length of the selected part, in characters: the caret, and the
// target clause that starts at it.
void AdaptEditing(const char* text, int start, int length) {
    const std::vector<std::uint32_t> codePoints = DecodeUtf8(text);
    if (codePoints.empty()) {
        if (Adapter.composing) {
            Adapter.composing = false;
            Event end;
            end.type = EventType::CompositionEnd;
            Send(end);
        }
        return;
    }
    if (!Adapter.composing) {
        Adapter.composing = true;
        Event begin;
        begin.type = EventType::CompositionStart;
        Send(begin);
    }
    Event change;
    change.type = EventType::CompositionChange;
    change.text = ToUtf16(codePoints);
    change.caret = Utf16Index(codePoints, start);
    if (length > 0) {
        change.clauseStart = change.caret;
        change.clauseLength = Utf16Index(codePoints, start + length) - change.caret;
    }
    Send(change);
}

} // namespace

void AdaptEvent(const SDL_Event& sdlEvent) {
    const std::uint32_t nowMs = sdlEvent.common.timestamp;
    Adapter.queueReadToEnd = false;
    Adapter.lastEventMs = nowMs;
    ExpireWaits(nowMs);
    if (sdlEvent.type == SDL_TEXTINPUT) {
        const bool dropped = Adapter.dropTextRightBehind;
        Adapter.dropTextRightBehind = false;
        if (!dropped) {
            AdaptText(DecodeUtf8(sdlEvent.text.text), nowMs);
        }
        return;
    }
    Adapter.dropTextRightBehind = false;
    SettleLastKeyDown();
    switch (sdlEvent.type) {
    case SDL_KEYDOWN:
        AdaptKeyDown(sdlEvent.key);
        break;
    case SDL_KEYUP:
        AdaptKeyUp(sdlEvent.key);
        break;
    case SDL_TEXTEDITING:
        AdaptEditing(sdlEvent.edit.text, sdlEvent.edit.start, sdlEvent.edit.length);
        break;
    case SDL_TEXTEDITING_EXT:
        AdaptEditing(sdlEvent.editExt.text, sdlEvent.editExt.start, sdlEvent.editExt.length);
        break;
    default:
        break;
    }
}

void NothingMoreQueued() {
    Adapter.queueReadToEnd = true;
    Adapter.dropTextRightBehind = false;
    SettleLastKeyDown();
}

bool TakeAdaptedEvent(Event& event, std::uint32_t nowMs) {
    ExpireWaits(WaitClock(nowMs));
    if (Adapter.queue.empty() || Adapter.queue.front().awaitingText) {
        return false;
    }
    event = std::move(Adapter.queue.front().event);
    Adapter.queue.pop_front();
    // A key-down whose wait ran out has gone: a text coming now has none to pair with.
    if (Adapter.queue.empty()) {
        Adapter.keyDownIsLast = false;
    }
    return true;
}

std::uint32_t MsUntilAdaptedEvent(std::uint32_t nowMs) {
    nowMs = WaitClock(nowMs);
    ExpireWaits(nowMs);
    if (Adapter.queue.empty()) {
        return NoAdaptedEvent;
    }
    const Outgoing& first = Adapter.queue.front();
    if (!first.awaitingText || !first.typingKey) {
        return 0;
    }
    return TextWaitMs + 1 - (nowMs - first.sinceMs);
}

std::u16string ToUtf16(const std::vector<std::uint32_t>& codePoints) {
    std::u16string text;
    for (const std::uint32_t codePoint : codePoints) {
        if (codePoint > 0xFFFF) {
            const std::uint32_t offset = codePoint - 0x10000;
            text.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
        } else {
            text.push_back(static_cast<char16_t>(codePoint));
        }
    }
    return text;
}

void ResetEventAdapter() {
    Adapter = EventAdapterState{};
}

} // namespace platform::sdl
