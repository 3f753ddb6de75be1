// The Pustulon: the game's entry point.
#include "game/pustulon.h"
#include "game/window_icon.h"
#include "runtime/program/runtime_main.h"

int main(int argumentCount, char** arguments) {
    const auto icon = game::WindowIconPixels();
    return runtime::RuntimeMain(argumentCount, arguments, game::PustulonMain,
                                {icon.data(), game::WindowIconSize, game::WindowIconSize});
}
