// The desktop under X11: start-up, a hang-up ending the program as a termination does, forking
// at rest, ending the process with the child processes SDL shows its message boxes from, and
// start-up failures on standard error. The rest of the desktop is in desktop_system.cpp.
#include <pthread.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>

#include <signal.h>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/window_server.h"

namespace platform {

namespace {

// The parent of a process, from its status line "pid (name) state parent ..."; -1 when unknown.
pid_t ParentOf(const std::filesystem::path& processFolder) {
    std::ifstream status(processFolder / "stat");
    std::string line;
    std::getline(status, line);
    // The name may hold spaces and parentheses: the fields go on after its last parenthesis.
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos || nameEnd + 4 >= line.size()) {
        return -1;
    }
    const char* parentStart = line.data() + nameEnd + 4;
    pid_t parent = -1;
    std::from_chars(parentStart, line.data() + line.size(), parent);
    return parent;
}

// SDL shows each message box from a forked child process and waits for it: a process that
// leaves without waiting ends that child itself, or the box would outlive the program.
void EndChildProcesses() {
    const pid_t self = getpid();
    std::error_code error;
    for (std::filesystem::directory_iterator entry("/proc", error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        pid_t process = 0;
        const auto [end, status] = std::from_chars(name.data(), name.data() + name.size(), process);
        if (status == std::errc() && end == name.data() + name.size() &&
            ParentOf(entry->path()) == self) {
            kill(process, SIGKILL);
        }
    }
}

// A hang-up (the terminal that started the program went away) ends the program as a termination
// signal does, through SDL's own handler of that: the window closes and what a message box runs
// in goes with the program.
void EndOnHangUp() {
    struct sigaction action {};
    action.sa_handler = [](int) { raise(SIGTERM); };
    sigemptyset(&action.sa_mask);
    sigaction(SIGHUP, &action, nullptr);
}

// How long a fork waits for the window's thread to come to rest: it is woken for it, and rests
// within a pass of its loop unless the machine is stalled.
constexpr std::uint32_t ForkRestLimitMs = 500;

std::thread::id WindowThread;

// SDL forks each message box's process from the thread that asks for it, and the child runs on
// a copy of the memory as it was at that instant: a lock some other thread held then stays held
// in the child for ever. The window's thread takes the window system's and the allocator's locks
// all the time (and a sanitizer's allocator does not free its locks for a fork), so it is held
// at rest across each fork.
void ForkAtRest() {
    pthread_atfork(
        [] {
            if (std::this_thread::get_id() != WindowThread) {
                sdl::HoldWindowThread(ForkRestLimitMs);
            }
        },
        [] { sdl::ReleaseWindowThread(); }, nullptr);
}

} // namespace

WindowSize sdl::WindowSizeForFrame(int frameWidth, int frameHeight) {
    // X11 leaves a display's scale to the program, which shows the frame one to one.
    return {frameWidth, frameHeight};
}

bool Init(std::string& error) {
    EndOnHangUp();
    WindowThread = std::this_thread::get_id();
    ForkAtRest();
    LeaveWhenWindowServerIsLost();
    // The player may resize the window; the frame then scales to it.
    return sdl::OpenWindow(error, SDL_WINDOW_RESIZABLE);
}

void ReportStartFailure(std::string_view message) {
    // A program started from a desktop menu has its standard error in the session's log.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
}

void EndProcessNow(int exitCode) {
    // Only the program's own streams: a stream another thread is stuck writing to (a sound
    // device's file) holds its lock, and flushing every stream would wait for it.
    std::fflush(stdout);
    std::fflush(stderr);
    EndChildProcesses();
    _exit(exitCode);
}

} // namespace platform
