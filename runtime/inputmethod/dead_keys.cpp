#include "runtime/inputmethod/dead_keys.h"

#include "platform/platform.h"

namespace inputmethod {

namespace {

struct DeadKeyEntry {
    char16_t dead;
    char16_t base;
    char16_t composed;
};

// Each composed character is the canonical composition of the base with the dead key's accent.
constexpr DeadKeyEntry DeadKeyTable[] = {
    {platform::DeadGrave,      u'a', 0x00E0}, // à
    {platform::DeadGrave,      u'A', 0x00C0}, // À
    {platform::DeadGrave,      u'e', 0x00E8}, // è
    {platform::DeadGrave,      u'E', 0x00C8}, // È
    {platform::DeadGrave,      u'i', 0x00EC}, // ì
    {platform::DeadGrave,      u'I', 0x00CC}, // Ì
    {platform::DeadGrave,      u'n', 0x01F9}, // ǹ
    {platform::DeadGrave,      u'o', 0x00F2}, // ò
    {platform::DeadGrave,      u'O', 0x00D2}, // Ò
    {platform::DeadGrave,      u'u', 0x00F9}, // ù
    {platform::DeadGrave,      u'U', 0x00D9}, // Ù
    {platform::DeadGrave,      u'w', 0x1E81}, // ẁ
    {platform::DeadGrave,      u'y', 0x1EF3}, // ỳ
    {platform::DeadAcute,      u'a', 0x00E1}, // á
    {platform::DeadAcute,      u'A', 0x00C1}, // Á
    {platform::DeadAcute,      u'c', 0x0107}, // ć
    {platform::DeadAcute,      u'e', 0x00E9}, // é
    {platform::DeadAcute,      u'E', 0x00C9}, // É
    {platform::DeadAcute,      u'g', 0x01F5}, // ǵ
    {platform::DeadAcute,      u'i', 0x00ED}, // í
    {platform::DeadAcute,      u'I', 0x00CD}, // Í
    {platform::DeadAcute,      u'k', 0x1E31}, // ḱ
    {platform::DeadAcute,      u'l', 0x013A}, // ĺ
    {platform::DeadAcute,      u'm', 0x1E3F}, // ḿ
    {platform::DeadAcute,      u'n', 0x0144}, // ń
    {platform::DeadAcute,      u'o', 0x00F3}, // ó
    {platform::DeadAcute,      u'O', 0x00D3}, // Ó
    {platform::DeadAcute,      u'p', 0x1E55}, // ṕ
    {platform::DeadAcute,      u'r', 0x0155}, // ŕ
    {platform::DeadAcute,      u's', 0x015B}, // ś
    {platform::DeadAcute,      u'u', 0x00FA}, // ú
    {platform::DeadAcute,      u'U', 0x00DA}, // Ú
    {platform::DeadAcute,      u'w', 0x1E83}, // ẃ
    {platform::DeadAcute,      u'y', 0x00FD}, // ý
    {platform::DeadAcute,      u'Y', 0x00DD}, // Ý
    {platform::DeadAcute,      u'z', 0x017A}, // ź
    {platform::DeadCircumflex, u'a', 0x00E2}, // â
    {platform::DeadCircumflex, u'A', 0x00C2}, // Â
    {platform::DeadCircumflex, u'c', 0x0109}, // ĉ
    {platform::DeadCircumflex, u'e', 0x00EA}, // ê
    {platform::DeadCircumflex, u'E', 0x00CA}, // Ê
    {platform::DeadCircumflex, u'g', 0x011D}, // ĝ
    {platform::DeadCircumflex, u'h', 0x0125}, // ĥ
    {platform::DeadCircumflex, u'i', 0x00EE}, // î
    {platform::DeadCircumflex, u'I', 0x00CE}, // Î
    {platform::DeadCircumflex, u'j', 0x0135}, // ĵ
    {platform::DeadCircumflex, u'o', 0x00F4}, // ô
    {platform::DeadCircumflex, u'O', 0x00D4}, // Ô
    {platform::DeadCircumflex, u's', 0x015D}, // ŝ
    {platform::DeadCircumflex, u'u', 0x00FB}, // û
    {platform::DeadCircumflex, u'U', 0x00DB}, // Û
    {platform::DeadCircumflex, u'w', 0x0175}, // ŵ
    {platform::DeadCircumflex, u'y', 0x0177}, // ŷ
    {platform::DeadCircumflex, u'z', 0x1E91}, // ẑ
    {platform::DeadTilde,      u'a', 0x00E3}, // ã
    {platform::DeadTilde,      u'A', 0x00C3}, // Ã
    {platform::DeadTilde,      u'e', 0x1EBD}, // ẽ
    {platform::DeadTilde,      u'i', 0x0129}, // ĩ
    {platform::DeadTilde,      u'n', 0x00F1}, // ñ
    {platform::DeadTilde,      u'N', 0x00D1}, // Ñ
    {platform::DeadTilde,      u'o', 0x00F5}, // õ
    {platform::DeadTilde,      u'O', 0x00D5}, // Õ
    {platform::DeadTilde,      u'u', 0x0169}, // ũ
    {platform::DeadTilde,      u'v', 0x1E7D}, // ṽ
    {platform::DeadTilde,      u'y', 0x1EF9}, // ỹ
    {platform::DeadDiaeresis,  u'a', 0x00E4}, // ä
    {platform::DeadDiaeresis,  u'A', 0x00C4}, // Ä
    {platform::DeadDiaeresis,  u'e', 0x00EB}, // ë
    {platform::DeadDiaeresis,  u'E', 0x00CB}, // Ë
    {platform::DeadDiaeresis,  u'h', 0x1E27}, // ḧ
    {platform::DeadDiaeresis,  u'i', 0x00EF}, // ï
    {platform::DeadDiaeresis,  u'I', 0x00CF}, // Ï
    {platform::DeadDiaeresis,  u'o', 0x00F6}, // ö
    {platform::DeadDiaeresis,  u'O', 0x00D6}, // Ö
    {platform::DeadDiaeresis,  u't', 0x1E97}, // ẗ
    {platform::DeadDiaeresis,  u'u', 0x00FC}, // ü
    {platform::DeadDiaeresis,  u'U', 0x00DC}, // Ü
    {platform::DeadDiaeresis,  u'w', 0x1E85}, // ẅ
    {platform::DeadDiaeresis,  u'x', 0x1E8D}, // ẍ
    {platform::DeadDiaeresis,  u'y', 0x00FF}, // ÿ
    {platform::DeadDiaeresis,  u'Y', 0x0178}, // Ÿ
    {platform::DeadRingAbove,  u'a', 0x00E5}, // å
    {platform::DeadRingAbove,  u'A', 0x00C5}, // Å
    {platform::DeadRingAbove,  u'u', 0x016F}, // ů
    {platform::DeadRingAbove,  u'w', 0x1E98}, // ẘ
    {platform::DeadRingAbove,  u'y', 0x1E99}, // ẙ
};
static_assert(sizeof(DeadKeyTable) / sizeof(DeadKeyTable[0]) == 86);

} // namespace

char16_t ComposeDeadKey(char16_t dead, char16_t base) {
    for (const DeadKeyEntry& entry : DeadKeyTable) {
        if (entry.dead == dead && entry.base == base) {
            return entry.composed;
        }
    }
    return 0;
}

} // namespace inputmethod
