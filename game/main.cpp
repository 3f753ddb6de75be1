// The Pustulon: the game's entry point.
#include "game/pustulon.h"
#include "runtime/program/runtime_main.h"

int main(int argumentCount, char** arguments) {
    return runtime::RuntimeMain(argumentCount, arguments, game::PustulonMain);
}
