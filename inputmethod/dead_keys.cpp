#include "inputmethod/dead_keys.h"

namespace inputmethod {

namespace {

struct DeadKeyEntry {
    char16_t dead;
    char16_t base;
    char16_t composed;
};

// Each composed character is the canonical composition of the base with the dead key's accent.
constexpr DeadKeyEntry DeadKeyTable[] = {
    {0x0060, u'a', 0x00E0}, // à
    {0x0060, u'A', 0x00C0}, // À
    {0x0060, u'e', 0x00E8}, // è
    {0x0060, u'E', 0x00C8}, // È
    {0x0060, u'i', 0x00EC}, // ì
    {0x0060, u'I', 0x00CC}, // Ì
    {0x0060, u'n', 0x01F9}, // ǹ
    {0x0060, u'o', 0x00F2}, // ò
    {0x0060, u'O', 0x00D2}, // Ò
    {0x0060, u'u', 0x00F9}, // ù
    {0x0060, u'U', 0x00D9}, // Ù
    {0x0060, u'w', 0x1E81}, // ẁ
    {0x0060, u'y', 0x1EF3}, // ỳ
    {0x00B4, u'a', 0x00E1}, // á
    {0x00B4, u'A', 0x00C1}, // Á
    {0x00B4, u'c', 0x0107}, // ć
    {0x00B4, u'e', 0x00E9}, // é
    {0x00B4, u'E', 0x00C9}, // É
    {0x00B4, u'g', 0x01F5}, // ǵ
    {0x00B4, u'i', 0x00ED}, // í
    {0x00B4, u'I', 0x00CD}, // Í
    {0x00B4, u'k', 0x1E31}, // ḱ
    {0x00B4, u'l', 0x013A}, // ĺ
    {0x00B4, u'm', 0x1E3F}, // ḿ
    {0x00B4, u'n', 0x0144}, // ń
    {0x00B4, u'o', 0x00F3}, // ó
    {0x00B4, u'O', 0x00D3}, // Ó
    {0x00B4, u'p', 0x1E55}, // ṕ
    {0x00B4, u'r', 0x0155}, // ŕ
    {0x00B4, u's', 0x015B}, // ś
    {0x00B4, u'u', 0x00FA}, // ú
    {0x00B4, u'U', 0x00DA}, // Ú
    {0x00B4, u'w', 0x1E83}, // ẃ
    {0x00B4, u'y', 0x00FD}, // ý
    {0x00B4, u'Y', 0x00DD}, // Ý
    {0x00B4, u'z', 0x017A}, // ź
    {0x005E, u'a', 0x00E2}, // â
    {0x005E, u'A', 0x00C2}, // Â
    {0x005E, u'c', 0x0109}, // ĉ
    {0x005E, u'e', 0x00EA}, // ê
    {0x005E, u'E', 0x00CA}, // Ê
    {0x005E, u'g', 0x011D}, // ĝ
    {0x005E, u'h', 0x0125}, // ĥ
    {0x005E, u'i', 0x00EE}, // î
    {0x005E, u'I', 0x00CE}, // Î
    {0x005E, u'j', 0x0135}, // ĵ
    {0x005E, u'o', 0x00F4}, // ô
    {0x005E, u'O', 0x00D4}, // Ô
    {0x005E, u's', 0x015D}, // ŝ
    {0x005E, u'u', 0x00FB}, // û
    {0x005E, u'U', 0x00DB}, // Û
    {0x005E, u'w', 0x0175}, // ŵ
    {0x005E, u'y', 0x0177}, // ŷ
    {0x005E, u'z', 0x1E91}, // ẑ
    {0x007E, u'a', 0x00E3}, // ã
    {0x007E, u'A', 0x00C3}, // Ã
    {0x007E, u'e', 0x1EBD}, // ẽ
    {0x007E, u'i', 0x0129}, // ĩ
    {0x007E, u'n', 0x00F1}, // ñ
    {0x007E, u'N', 0x00D1}, // Ñ
    {0x007E, u'o', 0x00F5}, // õ
    {0x007E, u'O', 0x00D5}, // Õ
    {0x007E, u'u', 0x0169}, // ũ
    {0x007E, u'v', 0x1E7D}, // ṽ
    {0x007E, u'y', 0x1EF9}, // ỹ
    {0x00A8, u'a', 0x00E4}, // ä
    {0x00A8, u'A', 0x00C4}, // Ä
    {0x00A8, u'e', 0x00EB}, // ë
    {0x00A8, u'E', 0x00CB}, // Ë
    {0x00A8, u'h', 0x1E27}, // ḧ
    {0x00A8, u'i', 0x00EF}, // ï
    {0x00A8, u'I', 0x00CF}, // Ï
    {0x00A8, u'o', 0x00F6}, // ö
    {0x00A8, u'O', 0x00D6}, // Ö
    {0x00A8, u't', 0x1E97}, // ẗ
    {0x00A8, u'u', 0x00FC}, // ü
    {0x00A8, u'U', 0x00DC}, // Ü
    {0x00A8, u'w', 0x1E85}, // ẅ
    {0x00A8, u'x', 0x1E8D}, // ẍ
    {0x00A8, u'y', 0x00FF}, // ÿ
    {0x00A8, u'Y', 0x0178}, // Ÿ
    {0x02DA, u'a', 0x00E5}, // å
    {0x02DA, u'A', 0x00C5}, // Å
    {0x02DA, u'u', 0x016F}, // ů
    {0x02DA, u'w', 0x1E98}, // ẘ
    {0x02DA, u'y', 0x1E99}, // ẙ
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
