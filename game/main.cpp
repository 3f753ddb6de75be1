// The Pustulon: the game's entry point, and what it answers to --help and --version.
#include "game/pustulon.h"
#include "game/window_icon.h"
#include "runtime/program/runtime_main.h"

namespace {

// Nothing ties this text to the code, so a change of rules must be made in both places: the twenty
// presses repeat WinningScore in game/pustulon.cpp, and the y answer repeats AnsweredYes there.
constexpr std::string_view Help =
    "Usage: pustulon [--help | --version] [--] [ARGUMENT...]\n"
    "The Pustulon, a keyboard reaction game: press a key while a good zit cream's name is\n"
    "shown, never while \"Coxy\" or \"Smearisil\" is. Twenty good presses win.\n"
    "\n"
    "Options (only before the first argument; \"--\" ends them):\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "Arguments after the options are left to the game as its command line.\n"
    "\n"
    "Keys:\n"
    "  any key      take the name shown (Shift, Ctrl, Alt and the lock keys alone are no press)\n"
    "  y, Enter     play again when asked; any other answer, or Enter alone, stops\n"
    "  Pause        hold the game until the next key\n"
    "  Ctrl+Pause   end the game at once\n"
    "  Alt+Enter    switch between the window and full screen\n"
    "\n"
    "The manual page: man 6 pustulon (in the source tree: man -l packaging/pustulon.6)\n";

// PUSTULON_VERSION must be defined as a quoted string, since it is joined to the literals on
// either side of it.
constexpr std::string_view Version = "pustulon " PUSTULON_VERSION "\n";

constexpr runtime::ProgramTexts Texts{"pustulon", Help, Version};

} // namespace

int main(int argumentCount, char** arguments) {
    // Kept in a named local so that the pointer from data() stays valid for the whole of
    // RuntimeMain, which runs the game.
    const auto icon = game::WindowIconPixels();
    return runtime::RuntimeMain(argumentCount, arguments, game::PustulonMain,
                                {icon.data(), game::WindowIconSize, game::WindowIconSize},
                                &Texts);
}
