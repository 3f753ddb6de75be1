// Operations of the text screen and printing on the destination image.
//
//   PrintText "text" newline      NewLineIfNoRoom "text"
//   Print "text" [semicolon]      a print statement: NewLineIfNoRoom, the text, and a new line
//                                 unless semicolon is 1
//   SetTextWidth device columns rows              SetColours first second third
//   ClearScreen method colour                     SetCursorPosition row column cursor start stop
//   ShowKeyLine   HideKeyLine   SetKeyLabel key "text"
//   LoadFont "file" size "options"   prints the font number (0 on failure); options are words
//                                    among BOLD, ITALIC, UNDERLINE, DONTBLEND, MONOSPACE, UNICODE
//   GetCursor                        prints "row column" of the destination
//   ReadCell row column              prints "code attribute" of a text cell of the destination
// `-` is an argument not passed.
#include <array>
#include <cctype>
#include <string>

#include "runtime/core/errors.h"
#include "runtime/display/fonts/font_loading.h"
#include "runtime/display/fonts/font_table.h"
#include "runtime/display/pages/selections.h"
#include "runtime/display/text/key_line.h"
#include "runtime/display/text/screen_clear.h"
#include "runtime/display/text/text_colours.h"
#include "runtime/display/text/text_cursor.h"
#include "runtime/display/text/text_output.h"
#include "runtime/display/text/text_view.h"
#include "runtime/display/text/text_width.h"
#include "scriptrun/operations.h"

namespace scriptrun {

namespace {

// A read-only value over the statement's own text: printing keeps nothing of it.
runtime::StringValue Text(const Call& call, std::size_t i) {
    const std::string_view text = call.Text(i);
    runtime::StringValue value;
    value.bytes = reinterpret_cast<std::uint8_t*>(const_cast<char*>(text.data()));
    value.length = static_cast<std::uint32_t>(text.size());
    value.isReadOnly = 1;
    return value;
}

std::int32_t Int32(const Call& call, std::size_t i) {
    return static_cast<std::int32_t>(call.Integer(i));
}

std::uint32_t Unsigned(const Call& call, std::size_t i) {
    return static_cast<std::uint32_t>(call.Integer(i));
}

void PrintText(Call& call) {
    const runtime::StringValue text = Text(call, 0);
    runtime::PrintText(&text, Int32(call, 1));
}

void NewLineIfNoRoom(Call& call) {
    const runtime::StringValue text = Text(call, 0);
    runtime::NewLineIfNoRoom(&text);
}

void Print(Call& call) {
    const runtime::StringValue text = Text(call, 0);
    runtime::NewLineIfNoRoom(&text);
    runtime::PrintText(&text, 0);
    if (call.Integer(1) != 1) {
        const runtime::StringValue empty;
        runtime::PrintText(&empty, 1);
    }
}

void SetTextWidth(Call& call) {
    runtime::SetTextWidth(Int32(call, 0), Int32(call, 1), Int32(call, 2), call.PassedMask(1, 2));
}

void SetColours(Call& call) {
    runtime::SetColours(Unsigned(call, 0), Unsigned(call, 1), Unsigned(call, 2),
                        call.PassedMask(0, 3));
}

void ClearScreen(Call& call) {
    runtime::ClearScreen(Int32(call, 0), Unsigned(call, 1), call.PassedMask(0, 2));
}

void SetCursorPosition(Call& call) {
    const std::uint32_t passed =
        call.PassedMask(0, 3) | (call.Given(3) && call.Given(4) ? runtime::CursorShapeGiven : 0);
    runtime::SetCursorPosition(Int32(call, 0), Int32(call, 1), Int32(call, 2), Int32(call, 3),
                               Int32(call, 4), passed);
}

void ShowKeyLine(Call&) {
    runtime::ShowKeyLine();
}

void HideKeyLine(Call&) {
    runtime::HideKeyLine();
}

void SetKeyLabel(Call& call) {
    const runtime::StringValue text = Text(call, 1);
    runtime::SetKeyLabel(Int32(call, 0), &text);
}

struct FontOption {
    std::string_view name;
    std::uint32_t flag;
};

constexpr std::array<FontOption, 6> FontOptions{
    {
     {"BOLD", runtime::FontBold},
     {"ITALIC", runtime::FontItalic},
     {"UNDERLINE", runtime::FontUnderline},
     {"DONTBLEND", runtime::FontDontBlend},
     {"MONOSPACE", runtime::FontMonospace},
     {"UNICODE", runtime::FontUnicode},
     }
};

// The flags named in an options text; words are separated by anything but letters.
std::uint32_t FontOptionFlags(std::string_view options) {
    std::uint32_t flags = 0;
    std::string word;
    for (std::size_t i = 0; i <= options.size(); ++i) {
        const char c = i < options.size() ? options[i] : ' ';
        if (std::isalpha(static_cast<unsigned char>(c)) != 0) {
            word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            continue;
        }
        for (const FontOption& option : FontOptions) {
            if (option.name == word) {
                flags |= option.flag;
            }
        }
        word.clear();
    }
    return flags;
}

void LoadFont(Call& call) {
    if (runtime::ErrorPending()) {
        return;
    }
    call.PrintInteger(runtime::LoadFont(call.Text(0), call.Real(1), FontOptionFlags(call.Text(2))));
}

void GetCursor(Call& call) {
    const runtime::ImageSurface* image = runtime::DestinationImage.Get();
    if (runtime::ErrorPending() || image == nullptr) {
        return;
    }
    call.PrintRaw(std::to_string(image->cursorRow) + " " + std::to_string(image->cursorColumn));
}

void ReadCell(Call& call) {
    const runtime::ImageSurface* image = runtime::DestinationImage.Get();
    if (runtime::ErrorPending() || image == nullptr) {
        return;
    }
    const std::int64_t row = call.Integer(0);
    const std::int64_t column = call.Integer(1);
    if (image->isText == 0 || row < 1 || row > image->height || column < 1 ||
        column > image->width) {
        runtime::RaiseError(runtime::IllegalFunctionCall);
        return;
    }
    const std::size_t cell = static_cast<std::size_t>((row - 1) * image->width + column - 1) * 2;
    call.PrintRaw(std::to_string(image->pixels[cell]) + " " +
                  std::to_string(image->pixels[cell + 1]));
}

void SetTextView(Call& call) {
    runtime::SetTextView(Int32(call, 0), Int32(call, 1), call.Given(0) || call.Given(1));
}

constexpr Operation Operations[] = {
    {"PrintText",         1, 2, PrintText        },
    {"NewLineIfNoRoom",   1, 1, NewLineIfNoRoom  },
    {"Print",             1, 2, Print            },
    {"SetTextWidth",      1, 3, SetTextWidth     },
    {"SetColours",        0, 3, SetColours       },
    {"ClearScreen",       0, 2, ClearScreen      },
    {"SetCursorPosition", 0, 5, SetCursorPosition},
    {"ShowKeyLine",       0, 0, ShowKeyLine      },
    {"HideKeyLine",       0, 0, HideKeyLine      },
    {"SetKeyLabel",       2, 2, SetKeyLabel      },
    {"LoadFont",          2, 3, LoadFont         },
    {"GetCursor",         0, 0, GetCursor        },
    {"ReadCell",          2, 2, ReadCell         },
    {"SetTextView",       0, 2, SetTextView      },
};

} // namespace

std::span<const Operation> TextOperations() {
    return Operations;
}

} // namespace scriptrun
