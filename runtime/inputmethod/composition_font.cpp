/*
 * Finds one font for composition text and keeps it. The first CompositionFont call walks the
 * candidate paths until one loads, and State records the font or the failure, so later calls do
 * not search again until ResetCompositionFont clears both.
 */
#include "runtime/inputmethod/composition_font.h"

#include <cstdlib>

#include "platform/system_fonts.h"
#include "runtime/display/fonts/font_loading.h"
#include "runtime/display/fonts/font_table.h"

namespace inputmethod {

namespace {

constexpr double CompositionFontHeight = 29;
constexpr const char* CompositionFontFiles[] = {"cyberbit.ttf", "arialuni.ttf", "msmincho.ttf"};

// A null font with noFont false means that no search has been completed yet.
struct CompositionFontState {
    void* font = nullptr;
    bool noFont = false;
};

CompositionFontState State;

} // namespace

std::vector<std::string> CompositionFontPaths() {
    std::vector<std::string> paths = {CompositionFontFiles[0]};
    const char* windowsFolder = std::getenv("WinDir");
    for (const char* file : CompositionFontFiles) {
        if (windowsFolder != nullptr) {
            // These paths are added without checking that the files exist; a missing one just
            // fails to load in CompositionFont.
            paths.push_back(std::string(windowsFolder) + "/fonts/" + file);
        } else if (std::string found = platform::FindSystemFontFile(file); !found.empty()) {
            paths.push_back(std::move(found));
        }
    }
    if (std::string chinese = platform::FindFontForLanguage("zh"); !chinese.empty()) {
        paths.push_back(std::move(chinese));
    }
    return paths;
}

void* CompositionFont() {
    if (State.font != nullptr || State.noFont) {
        return State.font;
    }
    for (const std::string& path : CompositionFontPaths()) {
        // LoadFont gives 0 for a failure; any other number is the font's index in FontHandles.
        if (const std::int32_t number = runtime::LoadFont(path, CompositionFontHeight, 0);
            number != 0) {
            State.font = runtime::FontHandles[number];
            return State.font;
        }
    }
    State.noFont = true;
    return nullptr;
}

bool NoCompositionFont() {
    return State.noFont;
}

void ResetCompositionFont() {
    State = CompositionFontState{};
}

} // namespace inputmethod
