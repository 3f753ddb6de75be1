/*
 * Translates one SDL key or text event at a time into a runtime event, backed by fixed lookup
 * tables and one shared state object. A key-down first pulls its text out of SDL's queue, then
 * settles its symbol and character; text beyond the first character goes into a pending queue. The
 * symbol recorded at key-down is read back and cleared at key-up, so both must pass through here
 * in the order SDL gave them. The caller takes the returned event first and the pending ones next,
 * or characters change order.
 */
#include "platform/sdl/sdl_keys.h"

#include <array>
#include <deque>

namespace platform::sdl {

namespace {

constexpr int SymbolPause = 19;
constexpr int SymbolBreak = 318;
// Lies above every symbol in the table and above Break (318), so a symbol built from a scancode
// cannot equal one of those.
constexpr int SymbolOfScancodeBase = 400;

// SDL keys outside the printable range and their legacy symbols.
struct SymbolOfKey {
    SDL_Keycode key;
    int symbol;
};

// Pause has no entry because its symbol depends on Ctrl; LegacySymbol handles it before searching
// here.
constexpr SymbolOfKey SymbolsOfKeys[] = {
    {SDLK_KP_0,         256},
    {SDLK_KP_1,         257},
    {SDLK_KP_2,         258},
    {SDLK_KP_3,         259},
    {SDLK_KP_4,         260},
    {SDLK_KP_5,         261},
    {SDLK_KP_6,         262},
    {SDLK_KP_7,         263},
    {SDLK_KP_8,         264},
    {SDLK_KP_9,         265},
    {SDLK_KP_PERIOD,    266},
    {SDLK_KP_DIVIDE,    267},
    {SDLK_KP_MULTIPLY,  268},
    {SDLK_KP_MINUS,     269},
    {SDLK_KP_PLUS,      270},
    {SDLK_KP_ENTER,     271},
    {SDLK_KP_EQUALS,    272},
    {SDLK_UP,           273},
    {SDLK_DOWN,         274},
    {SDLK_RIGHT,        275},
    {SDLK_LEFT,         276},
    {SDLK_INSERT,       277},
    {SDLK_HOME,         278},
    {SDLK_END,          279},
    {SDLK_PAGEUP,       280},
    {SDLK_PAGEDOWN,     281},
    {SDLK_F1,           282},
    {SDLK_F2,           283},
    {SDLK_F3,           284},
    {SDLK_F4,           285},
    {SDLK_F5,           286},
    {SDLK_F6,           287},
    {SDLK_F7,           288},
    {SDLK_F8,           289},
    {SDLK_F9,           290},
    {SDLK_F10,          291},
    {SDLK_F11,          292},
    {SDLK_F12,          293},
    {SDLK_F13,          294},
    {SDLK_F14,          295},
    {SDLK_F15,          296},
    {SDLK_NUMLOCKCLEAR, 300},
    {SDLK_CAPSLOCK,     301},
    {SDLK_SCROLLLOCK,   302},
    {SDLK_RSHIFT,       303},
    {SDLK_LSHIFT,       304},
    {SDLK_RCTRL,        305},
    {SDLK_LCTRL,        306},
    {SDLK_RALT,         307},
    {SDLK_LALT,         308},
    {SDLK_SYSREQ,       317},
};

// Media keys and the two-byte codes they stand for; the volume keys give nothing.
struct MediaKey {
    SDL_Keycode key;
    std::int32_t code;
};

// No code may be 0, since MediaKeyCode returns 0 for a key that is not in this table.
constexpr MediaKey MediaKeys[] = {
    {SDLK_AUDIONEXT, 0x1900},
    {SDLK_AUDIOPREV, 0x1000},
    {SDLK_AUDIOSTOP, 0x2400},
    {SDLK_AUDIOPLAY, 0x2200},
};

constexpr SDL_Keycode VolumeKeys[] = {SDLK_VOLUMEUP, SDLK_VOLUMEDOWN, SDLK_MUTE, SDLK_AUDIOMUTE};

// The control characters a PC keyboard types, with and without Ctrl held.
struct ControlCharacter {
    SDL_Keycode key;
    // 0 marks a key whose plain character comes as SDL text, such as Space.
    std::uint32_t plain;
    std::uint32_t withCtrl; // 0: none
};

constexpr ControlCharacter ControlCharacters[] = {
    {SDLK_BACKSPACE,    8,   127},
    {SDLK_TAB,          9,   9  },
    {SDLK_RETURN,       13,  10 },
    {SDLK_KP_ENTER,     13,  10 },
    {SDLK_ESCAPE,       27,  27 },
    {SDLK_DELETE,       127, 127},
    {SDLK_SPACE,        0,   32 },
    {SDLK_LEFTBRACKET,  0,   27 },
    {SDLK_BACKSLASH,    0,   28 },
    {SDLK_RIGHTBRACKET, 0,   29 },
    {SDLK_6,            0,   30 },
};

// Ctrl with a letter is computed from the letter's place in the alphabet: Ctrl+C gives 'c' - 'a' +
// 1 = 3. The other keys come from the table, and a key not listed gives 0, meaning no character.
std::uint32_t ControlCharacterOf(SDL_Keycode key, std::uint16_t modifiers) {
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    if (ctrl && key >= SDLK_a && key <= SDLK_z) {
        return static_cast<std::uint32_t>(key - SDLK_a + 1);
    }
    for (const ControlCharacter& character : ControlCharacters) {
        if (character.key == key) {
            return ctrl ? character.withCtrl : character.plain;
        }
    }
    return 0;
}

bool IsVolumeKey(SDL_Keycode key) {
    for (const SDL_Keycode volumeKey : VolumeKeys) {
        if (volumeKey == key) {
            return true;
        }
    }
    return false;
}

struct KeyAdapterState {
    // First in, first out, so the characters of one text keep their order.
    std::deque<Event> pending;
    // The symbol each held key went down with, so that its key-up matches even when the
    // modifiers changed in between (Ctrl let go before Pause).
    std::array<int, SDL_NUM_SCANCODES> downSymbols{};
};

// Every translation reads or changes this without a lock, so the calls must come from one thread.
KeyAdapterState Adapter;

// Callers pass 1 as `first` because their own event already carries character 0. Empty or
// one-character text therefore queues nothing. The symbol is left at the Event's default, as no
// key of its own stands behind these characters.
void QueueTextKeyDowns(const std::vector<std::uint32_t>& codePoints, std::size_t first) {
    for (std::size_t i = first; i < codePoints.size(); ++i) {
        Event event;
        event.type = EventType::KeyDown;
        event.unicode = codePoints[i];
        Adapter.pending.push_back(event);
    }
}

// Takes the text event right behind a key-down out of the queue; empty when none is next.
std::vector<std::uint32_t> TakeTextOfKeyDown() {
    SDL_Event next;
    // Looks at the front event of whatever type, without removing it. Asking for text events only
    // would find text further back, behind other keys, and give it to the wrong press.
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 ||
        next.type != SDL_TEXTINPUT) {
        return {};
    }
    // The front event is known to be text, so the first text event removed here is the one just
    // looked at.
    SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
    return DecodeUtf8(next.text.text);
}

// Sets only the fields that apply and leaves the others as the caller passed them, so `event`
// should come in fresh.
bool TranslateKeyDown(const SDL_KeyboardEvent& keyEvent, Event& event) {
    // Taken before the early returns below, so that the text of a dropped repeat leaves the queue
    // too. Left there, it would later be read as text without a key-down and typed after all.
    const std::vector<std::uint32_t> text = TakeTextOfKeyDown();
    const SDL_Keycode key = keyEvent.keysym.sym;
    // The runtime repeats keys itself; SDL's repeats and their text are dropped.
    if (keyEvent.repeat != 0 || IsVolumeKey(key)) {
        return false;
    }
    if (const std::int32_t mediaCode = MediaKeyCode(key); mediaCode != 0) {
        event.type = EventType::MediaKey;
        event.keyEventCode = mediaCode;
        return true;
    }
    const LegacyKey legacy = DescribeKeyDown(key, keyEvent.keysym.scancode, keyEvent.keysym.mod,
                                             text.empty() ? 0 : text.front());
    // The scancode indexes a fixed-size array, so a value past its end is not recorded; the key-up
    // then works out its symbol afresh.
    if (keyEvent.keysym.scancode < SDL_NUM_SCANCODES) {
        Adapter.downSymbols[keyEvent.keysym.scancode] = legacy.symbol;
    }
    QueueTextKeyDowns(text, 1);
    event.type = EventType::KeyDown;
    event.keySymbol = legacy.symbol;
    event.unicode = legacy.unicode;
    return true;
}

bool TranslateKeyUp(const SDL_KeyboardEvent& keyEvent, Event& event) {
    const SDL_Keycode key = keyEvent.keysym.sym;
    // Media keys give one event, at key-down, and volume keys give none, so their release has
    // nothing to match.
    if (IsVolumeKey(key) || MediaKeyCode(key) != 0) {
        return false;
    }
    int symbol = LegacySymbol(key, keyEvent.keysym.scancode, keyEvent.keysym.mod);
    if (keyEvent.keysym.scancode < SDL_NUM_SCANCODES) {
        int& downSymbol = Adapter.downSymbols[keyEvent.keysym.scancode];
        // With Ctrl+Pause, the key-down recorded 318. If Ctrl is let go first, the line above
        // computes 19, and the recorded 318 replaces it. 0 means no key-down was recorded, and the
        // computed symbol stands.
        if (downSymbol != 0) {
            symbol = downSymbol;
        }
        // Cleared so that a later key-up without a recorded key-down does not get this press's
        // symbol.
        downSymbol = 0;
    }
    event.type = EventType::KeyUp;
    event.keySymbol = symbol;
    return true;
}

} // namespace

int LegacySymbol(SDL_Keycode key, SDL_Scancode scancode, std::uint16_t modifiers) {
    if (key == SDLK_PAUSE) {
        return (modifiers & KMOD_CTRL) != 0 ? SymbolBreak : SymbolPause;
    }
    // Must come before the range check below, which also covers capitals and would return 65 for
    // 'A' instead of 97.
    if (key >= 'A' && key <= 'Z') {
        return key - 'A' + 'a';
    }
    if (key == SDLK_BACKSPACE || key == SDLK_TAB || key == SDLK_RETURN || key == SDLK_ESCAPE ||
        (key >= SDLK_SPACE && key <= SDLK_DELETE)) {
        return key;
    }
    for (const SymbolOfKey& entry : SymbolsOfKeys) {
        if (entry.key == key) {
            return entry.symbol;
        }
    }
    // Reached by keys such as F16 (scancode 107, so 507) and by letters beyond ASCII, whose symbol
    // then follows the key's position rather than its character.
    return scancode == SDL_SCANCODE_UNKNOWN ? 0 : SymbolOfScancodeBase + scancode;
}

LegacyKey DescribeKeyDown(SDL_Keycode key, SDL_Scancode scancode, std::uint16_t modifiers,
                          std::uint32_t textCodePoint) {
    LegacyKey legacy;
    legacy.symbol = LegacySymbol(key, scancode, modifiers);
    // Text wins even with Ctrl held: if the layout types '@' on Q while Ctrl counts as down, the
    // result is 64, not the control character 17.
    legacy.unicode = textCodePoint != 0 ? textCodePoint : ControlCharacterOf(key, modifiers);
    return legacy;
}

std::int32_t MediaKeyCode(SDL_Keycode key) {
    for (const MediaKey& media : MediaKeys) {
        if (media.key == key) {
            return media.code;
        }
    }
    return 0;
}

// Needs non-null text ending in a zero byte. For example, E2 82 AC starts with 2 from the lead
// byte, becomes 0x82 after the second byte and 0x20AC after the third.
std::vector<std::uint32_t> DecodeUtf8(const char* text) {
    std::vector<std::uint32_t> codePoints;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    while (*bytes != 0) {
        const unsigned char lead = *bytes++;
        int following = 0;
        std::uint32_t codePoint = lead;
        if (lead < 0x80) {
            following = 0;
        } else if (lead < 0xC0 || lead >= 0xF8) {
            continue; // not the start of a character
        } else if (lead < 0xE0) {
            following = 1;
            codePoint = lead & 0x1Fu;
        } else if (lead < 0xF0) {
            following = 2;
            codePoint = lead & 0x0Fu;
        } else {
            following = 3;
            codePoint = lead & 0x07u;
        }
        bool complete = true;
        for (int i = 0; i < following; ++i) {
            // The offending byte is not consumed, so it is read next as a possible lead: C3 41
            // loses C3 but still gives 'A'. The closing zero fails this test too, which keeps a
            // cut-off sequence from running past the end.
            if ((*bytes & 0xC0) != 0x80) {
                complete = false;
                break;
            }
            codePoint = codePoint << 6 | (*bytes++ & 0x3Fu);
        }
        if (complete) {
            codePoints.push_back(codePoint);
        }
    }
    return codePoints;
}

bool TranslateKeyEvent(const SDL_Event& sdlEvent, Event& event) {
    switch (sdlEvent.type) {
    case SDL_KEYDOWN:
        return TranslateKeyDown(sdlEvent.key, event);
    case SDL_KEYUP:
        return TranslateKeyUp(sdlEvent.key, event);
    case SDL_TEXTINPUT: {
        // Text without a key-down of its own (a composed character): each character is a
        // key-down without a symbol.
        const std::vector<std::uint32_t> text = DecodeUtf8(sdlEvent.text.text);
        if (text.empty()) {
            return false;
        }
        event.type = EventType::KeyDown;
        event.unicode = text.front();
        QueueTextKeyDowns(text, 1);
        return true;
    }
    default:
        return false;
    }
}

// Leaves `event` untouched when nothing is pending.
bool TakePendingKeyEvent(Event& event) {
    if (Adapter.pending.empty()) {
        return false;
    }
    event = Adapter.pending.front();
    Adapter.pending.pop_front();
    return true;
}

bool HasPendingKeyEvent() {
    return !Adapter.pending.empty();
}

// A key still held at this point loses its recorded symbol, so its key-up is worked out from the
// modifiers at that moment.
void ResetKeyAdapter() {
    Adapter = KeyAdapterState{};
}

} // namespace platform::sdl
