/*
 * Builds, at compile time, one table of what each key gives under each modifier. Entries are found
 * by character, by TwoByteEntryBase plus a scan code, or by KeypadEntryBase plus the keypad
 * position. A value of 0 means no key, a value below 256 is a character, and a larger one holds a
 * scan code in its high byte. Callers fetch an entry with KeyVariant, choose a variant, reject 0,
 * and let SlotOfVariant make the two bytes for the key buffer.
 */
#include "runtime/input/keys/key_variants.h"

namespace runtime {

namespace {

// Being 0, this equals what an unfilled entry holds, so no variant can stand for character 0.
constexpr std::int32_t None = 0;
// Used just in the plain and shift columns, where OwnOr replaces it; it does not reach the
// finished table.
constexpr std::int32_t Own = -1; // the entry's own character

// The two-byte code (0, n).
constexpr std::int32_t Nul(int n) {
    // Nul(30) is 0x1E00, which SlotOfVariant splits into character 0 and scan code 30.
    return n << 8;
}

// A key of the main block and the two characters it types (without and with Shift), which
// both give themselves plain and shifted.
struct CharacterKey {
    std::uint8_t lower;
    std::uint8_t upper;
    // Shared by both characters, so 'a' and 'A' are stored with the same scan code 30.
    std::uint8_t scan;
    std::int32_t plain;
    std::int32_t shift;
    std::int32_t ctrl;
    std::int32_t alt;
};

// Case comes from the character pressed and not from the shift column: the entry for 'A' gives 'A'
// both plain and shifted, which keeps Caps Lock letters right. Tab is the exception, with the
// two-byte code (0, 15) under Shift.
constexpr CharacterKey CharacterKeys[] = {
  // lower upper scan plain shift  ctrl       alt
    {8,    8,   14, Own, Own,     127,      Nul(14) },
    {9,    9,   15, Own, Nul(15), Nul(148), None    },
    {13,   13,  28, Own, Own,     10,       None    },
    {27,   27,  1,  Own, Own,     27,       None    },
    {' ',  ' ', 57, Own, Own,     32,       None    },
    {'a',  'A', 30, Own, Own,     1,        Nul(30) },
    {'b',  'B', 48, Own, Own,     2,        Nul(48) },
    {'c',  'C', 46, Own, Own,     3,        Nul(46) },
    {'d',  'D', 32, Own, Own,     4,        Nul(32) },
    {'e',  'E', 18, Own, Own,     5,        Nul(18) },
    {'f',  'F', 33, Own, Own,     6,        Nul(33) },
    {'g',  'G', 34, Own, Own,     7,        Nul(34) },
    {'h',  'H', 35, Own, Own,     8,        Nul(35) },
    {'i',  'I', 23, Own, Own,     9,        Nul(23) },
    {'j',  'J', 36, Own, Own,     10,       Nul(36) },
    {'k',  'K', 37, Own, Own,     11,       Nul(37) },
    {'l',  'L', 38, Own, Own,     12,       Nul(38) },
    {'m',  'M', 50, Own, Own,     13,       Nul(50) },
    {'n',  'N', 49, Own, Own,     14,       Nul(49) },
    {'o',  'O', 24, Own, Own,     15,       Nul(24) },
    {'p',  'P', 25, Own, Own,     16,       Nul(25) },
    {'q',  'Q', 16, Own, Own,     17,       Nul(16) },
    {'r',  'R', 19, Own, Own,     18,       Nul(19) },
    {'s',  'S', 31, Own, Own,     19,       Nul(31) },
    {'t',  'T', 20, Own, Own,     20,       Nul(20) },
    {'u',  'U', 22, Own, Own,     21,       Nul(22) },
    {'v',  'V', 47, Own, Own,     22,       Nul(47) },
    {'w',  'W', 17, Own, Own,     23,       Nul(17) },
    {'x',  'X', 45, Own, Own,     24,       Nul(45) },
    {'y',  'Y', 21, Own, Own,     25,       Nul(21) },
    {'z',  'Z', 44, Own, Own,     26,       Nul(44) },
    {'1',  '!', 2,  Own, Own,     None,     Nul(120)},
    {'2',  '@', 3,  Own, Own,     Nul(3),   Nul(121)},
    {'3',  '#', 4,  Own, Own,     None,     Nul(122)},
    {'4',  '$', 5,  Own, Own,     None,     Nul(123)},
    {'5',  '%', 6,  Own, Own,     None,     Nul(124)},
    {'6',  '^', 7,  Own, Own,     30,       Nul(125)},
    {'7',  '&', 8,  Own, Own,     None,     Nul(126)},
    {'8',  '*', 9,  Own, Own,     None,     Nul(127)},
    {'9',  '(', 10, Own, Own,     None,     Nul(128)},
    {'0',  ')', 11, Own, Own,     None,     Nul(129)},
    {'-',  '_', 12, Own, Own,     31,       Nul(130)},
    {'=',  '+', 13, Own, Own,     None,     Nul(131)},
    {'[',  '{', 26, Own, Own,     27,       Nul(26) },
    {']',  '}', 27, Own, Own,     29,       Nul(27) },
    {'\\', '|', 43, Own, Own,     28,       Nul(43) },
    {';',  ':', 39, Own, Own,     None,     Nul(39) },
    {'\'', '"', 40, Own, Own,     None,     Nul(40) },
    {'`',  '~', 41, Own, Own,     None,     Nul(41) },
    {',',  '<', 51, Own, Own,     None,     Nul(51) },
    {'.',  '>', 52, Own, Own,     None,     Nul(52) },
    {'/',  '?', 53, Own, Own,     None,     Nul(53) },
};

// Keys without a character; every value is a two-byte code.
struct TwoByteKey {
    // Also decides the entry's place in the table, so two rows with the same scan code would
    // overwrite each other.
    std::uint8_t scan;
    std::int32_t plain;
    std::int32_t shift;
    std::int32_t ctrl;
    std::int32_t alt;
};

// Function keys have a code of their own under Shift (F1 goes from 59 to 84), while the cursor
// keys give the same code with and without it.
constexpr TwoByteKey TwoByteKeys[] = {
  // scan plain    shift    ctrl      alt
    {59, Nul(59),  Nul(84),  Nul(94),  Nul(104)}, // F1
    {60, Nul(60),  Nul(85),  Nul(95),  Nul(105)},
    {61, Nul(61),  Nul(86),  Nul(96),  Nul(106)},
    {62, Nul(62),  Nul(87),  Nul(97),  Nul(107)},
    {63, Nul(63),  Nul(88),  Nul(98),  Nul(108)},
    {64, Nul(64),  Nul(89),  Nul(99),  Nul(109)},
    {65, Nul(65),  Nul(90),  Nul(100), Nul(110)},
    {66, Nul(66),  Nul(91),  Nul(101), Nul(111)},
    {67, Nul(67),  Nul(92),  Nul(102), Nul(112)},
    {68, Nul(68),  Nul(93),  Nul(103), Nul(113)}, // F10
    {87, Nul(133), Nul(133), Nul(137), Nul(139)}, // F11
    {88, Nul(134), Nul(134), Nul(138), Nul(140)}, // F12
    {71, Nul(71),  Nul(71),  Nul(119), Nul(151)}, // Home
    {72, Nul(72),  Nul(72),  Nul(141), Nul(152)}, // Up
    {73, Nul(73),  Nul(73),  Nul(132), Nul(153)}, // Page Up
    {75, Nul(75),  Nul(75),  Nul(115), Nul(155)}, // Left
    {77, Nul(77),  Nul(77),  Nul(116), Nul(157)}, // Right
    {79, Nul(79),  Nul(79),  Nul(117), Nul(159)}, // End
    {80, Nul(80),  Nul(80),  Nul(145), Nul(160)}, // Down
    {81, Nul(81),  Nul(81),  Nul(118), Nul(161)}, // Page Down
    {82, Nul(82),  Nul(82),  Nul(146), Nul(162)}, // Insert
    {83, Nul(83),  Nul(83),  Nul(147), Nul(163)}, // Delete
};

// Keypad keys in entry order, with the Num Lock variants.
struct KeypadKey {
    std::uint8_t scan;
    std::int32_t plain;
    std::int32_t shift;
    std::int32_t ctrl;
    std::int32_t alt;
    // StoreKeyOfEntry reads these two for the digits and the point when they arrive with a
    // character; slash to Enter use plain and shift even then.
    std::int32_t numLock;
    std::int32_t numLockShift;
};

// The row order must follow the key codes from CodeKeypad0 up, because the position is the index:
// 100267 - 100256 = 11 is the slash row. The digits and the point have no Alt value, so typing an
// Alt code puts no digits in the buffer.
constexpr KeypadKey KeypadKeys[] = {
  // scan plain    shift ctrl      alt       numLock numLockShift
    {82, Nul(82), '0', Nul(146), None,     '0', Nul(82)}, // 0
    {79, Nul(79), '1', Nul(117), None,     '1', Nul(79)},
    {80, Nul(80), '2', Nul(145), None,     '2', Nul(80)},
    {81, Nul(81), '3', Nul(118), None,     '3', Nul(81)},
    {75, Nul(75), '4', Nul(115), None,     '4', Nul(75)},
    {76, Nul(76), '5', Nul(143), None,     '5', Nul(76)},
    {77, Nul(77), '6', Nul(116), None,     '6', Nul(77)},
    {71, Nul(71), '7', Nul(119), None,     '7', Nul(71)},
    {72, Nul(72), '8', Nul(141), None,     '8', Nul(72)},
    {73, Nul(73), '9', Nul(132), None,     '9', Nul(73)}, // 9
    {83, Nul(83), '.', Nul(147), None,     '.', Nul(83)}, // point
    {53, '/',     '/', Nul(149), Nul(164), '/', '/'    }, // slash
    {55, '*',     '*', Nul(150), Nul(55),  '*', '*'    }, // star
    {74, '-',     '-', Nul(142), Nul(74),  '-', '-'    }, // minus
    {78, '+',     '+', Nul(144), Nul(78),  '+', '+'    }, // plus
    {28, 13,      13,  10,       Nul(166), 13,  13     }, // Enter
};

constexpr std::int32_t OwnOr(std::int32_t value, std::uint8_t character) {
    return value == Own ? character : value;
}

constexpr std::array<KeyVariantEntry, KeyVariantCount> BuildKeyVariantTable() {
    // Starts out empty, so entries that no row fills have no variants and are recognised by
    // HasVariants.
    std::array<KeyVariantEntry, KeyVariantCount> table{};
    for (const CharacterKey& key : CharacterKeys) {
        // Each row fills two entries. Where both characters are the same, as for Enter, the second
        // pass writes the same values again.
        for (const std::uint8_t character : {key.lower, key.upper}) {
            KeyVariantEntry& entry = table[character];
            entry.scan = key.scan;
            entry.variants[VariantPlain] = OwnOr(key.plain, character);
            entry.variants[VariantShift] = OwnOr(key.shift, character);
            entry.variants[VariantCtrl] = key.ctrl;
            entry.variants[VariantAlt] = key.alt;
        }
    }
    for (const TwoByteKey& key : TwoByteKeys) {
        KeyVariantEntry& entry = table[TwoByteEntryBase + key.scan];
        entry.scan = key.scan;
        entry.variants[VariantPlain] = key.plain;
        entry.variants[VariantShift] = key.shift;
        entry.variants[VariantCtrl] = key.ctrl;
        entry.variants[VariantAlt] = key.alt;
    }
    // Keypad entries are filled by position and not by scan code, because their scan codes repeat
    // those of other keys: 71 is both Home and keypad 7.
    int index = KeypadEntryBase;
    for (const KeypadKey& key : KeypadKeys) {
        KeyVariantEntry& entry = table[index++];
        entry.scan = key.scan;
        entry.variants[VariantPlain] = key.plain;
        entry.variants[VariantShift] = key.shift;
        entry.variants[VariantCtrl] = key.ctrl;
        entry.variants[VariantAlt] = key.alt;
        entry.variants[VariantNumLock] = key.numLock;
        entry.variants[VariantNumLockShift] = key.numLockShift;
    }
    return table;
}

// Evaluated by the compiler, so a row whose index fell outside the table would stop the build.
constexpr std::array<KeyVariantEntry, KeyVariantCount> KeyVariantTable = BuildKeyVariantTable();

// Ties the number of rows to the space kept for them; a missing row would otherwise leave a keypad
// key silently without variants.
static_assert(std::size(KeypadKeys) == KeyVariantCount - KeypadEntryBase);

} // namespace

const KeyVariantEntry& KeyVariant(int index) {
    // The index is not checked. It must be a character from 0 to 255 or a result of EntryOfCode
    // other than -1, which the cast would turn into a huge index.
    return KeyVariantTable[static_cast<std::size_t>(index)];
}

bool HasVariants(const KeyVariantEntry& entry) {
    // One value is enough; when there is none, StoreKeyOfEntry stores the two-byte code directly.
    for (const std::int32_t value : entry.variants) {
        if (value != 0) {
            return true;
        }
    }
    return false;
}

KeySlot SlotOfVariant(const KeyVariantEntry& entry, std::int32_t value) {
    // The high byte tells the two kinds apart. For the 'a' key, Alt gives 0x1E00 and the slot (0,
    // 30), while Ctrl gives 1 and the slot (1, 30).
    const auto highByte = static_cast<std::uint8_t>(value >> 8);
    if (highByte != 0) {
        return {0, highByte};
    }
    // A value of 0 would come out here as (0, scan) and look like a real two-byte key, so callers
    // must filter it out first.
    return {static_cast<std::uint8_t>(value), entry.scan};
}

} // namespace runtime
