/*
 * Sets the colours of the destination image from a table keyed on its mode. ColourRules gives, for
 * each mode, what the first and second arguments do and the largest value each accepts. SetColours
 * finds the rule and tests all arguments against it before Apply stores the first value, so a
 * refused call leaves colours and palette untouched.
 */
#include "runtime/display/text/text_colours.h"

#include "runtime/core/errors.h"
#include "runtime/display/pages/image_surface.h"
#include "runtime/display/pages/palettes.h"
#include "runtime/display/pages/selections.h"

namespace runtime {

namespace {

// What an argument does in a mode.
enum class Effect {
    Foreground,     // stored in `foreground`
    Background,     // stored in `background`
    TextBackground, // stored in `background` AND 7
    StandardPaper,  // palette entry 0 = standard colour of that number
    EgaPaper,       // palette entry 0 = EgaColours64 entry of that number
    PaperAttribute, // palette entry 4 = the value itself
    PaletteSet,     // odd: entries 1, 2, 3 = standard 3, 5, 7; even: 2, 4, 6
};

// The limits do more than check the range: Apply indexes the colour tables with the value and has
// no test of its own, so raising a limit needs a table long enough for it.
struct ColourRule {
    int mode;
    Effect first;
    std::uint32_t firstLimit; // largest accepted value
    Effect second;
    std::uint32_t secondLimit;
};

// The largest 32-bit value, so the test for a value above the limit cannot reject anything.
constexpr std::uint32_t Any = 0xFFFFFFFF;

// clang-format off
constexpr ColourRule ColourRules[] = {
    {0,              Effect::Foreground,    31,  Effect::TextBackground, 15 },
    {1,              Effect::StandardPaper, 15,  Effect::PaletteSet,     Any},
    {2,              Effect::Foreground,    1,   Effect::StandardPaper,  15 },
    {7,              Effect::Foreground,    15,  Effect::StandardPaper,  15 },
    {8,              Effect::Foreground,    15,  Effect::StandardPaper,  15 },
    {9,              Effect::Foreground,    15,  Effect::EgaPaper,       63 },
    {10,             Effect::Foreground,    3,   Effect::PaperAttribute, 8  },
    {11,             Effect::Foreground,    1,   Effect::Background,     1  },
    {12,             Effect::Foreground,    15,  Effect::Background,     15 },
    {13,             Effect::Foreground,    255, Effect::Background,     255},
    {Mode8BitImage,  Effect::Foreground,    255, Effect::Background,     255},
    {ModeTrueColour, Effect::Foreground,    Any, Effect::Background,     Any},
};
// clang-format on

void Apply(ImageSurface& image, Effect effect, std::uint32_t value) {
    switch (effect) {
    case Effect::Foreground:
        image.foreground = value;
        break;
    case Effect::Background:
        image.background = value;
        break;
    case Effect::TextBackground:
        // Mode 0 accepts 0 to 15 but keeps the low three bits: 9 is stored as 1.
        image.background = value & 7;
        break;
    case Effect::StandardPaper:
        image.palette[0] = DefaultPalette256[value];
        break;
    case Effect::EgaPaper:
        image.palette[0] = EgaColours64[value];
        break;
    case Effect::PaperAttribute:
        image.palette[4] = value;
        break;
    case Effect::PaletteSet: {
        // Only the lowest bit of the value counts. For 5 the start is 3, so entries 1, 2 and 3
        // take standard colours 3, 5 and 7; entry 0 belongs to the first argument of mode 1.
        const int firstStandard = (value & 1) != 0 ? 3 : 2;
        const int step = 2;
        for (int entry = 1; entry <= 3; ++entry) {
            image.palette[entry] =
                DefaultPalette256[static_cast<std::size_t>(firstStandard + (entry - 1) * step)];
        }
        break;
    }
    }
}

// Tells which effects write palette entries, so that SetColours can refuse an image without a
// palette before Apply would write through a null pointer.
bool UsesPalette(Effect effect) {
    return effect == Effect::StandardPaper || effect == Effect::EgaPaper ||
           effect == Effect::PaperAttribute || effect == Effect::PaletteSet;
}

} // namespace

// The third argument's value is never used: text images accept it, others refuse it.
void SetColours(std::uint32_t first, std::uint32_t second, std::uint32_t /*third*/,
                std::uint32_t passed) {
    if (ErrorPending() || passed == 0) {
        return;
    }
    ImageSurface* image = DestinationImage.Get();
    if (image == nullptr) {
        return;
    }
    const ColourRule* rule = nullptr;
    for (const ColourRule& candidate : ColourRules) {
        if (candidate.mode == image->mode) {
            rule = &candidate;
        }
    }
    const bool firstGiven = (passed & FirstColourGiven) != 0;
    const bool secondGiven = (passed & SecondColourGiven) != 0;
    const bool thirdGiven = (passed & ThirdColourGiven) != 0;
    // The null test must stay first, because the later ones read the rule. The palette test looks
    // at the mode's rule, not at which arguments were given, so a missing palette is refused even
    // when only the foreground is set.
    if (rule == nullptr || (thirdGiven && image->isText == 0) ||
        (firstGiven && first > rule->firstLimit) || (secondGiven && second > rule->secondLimit) ||
        ((UsesPalette(rule->first) || UsesPalette(rule->second)) && image->palette == nullptr)) {
        RaiseError(IllegalFunctionCall);
        return;
    }
    if (firstGiven) {
        Apply(*image, rule->first, first);
    }
    if (secondGiven) {
        Apply(*image, rule->second, second);
    }
}

} // namespace runtime
