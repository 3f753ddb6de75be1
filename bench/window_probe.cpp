// Measures a program's window from outside, through the X server, as a player meets it:
//   window_probe keys-to-window NAME TRIALS   presses "a" in the window and times until its top
//                                             text row changes (window pixels polled)
//   window_probe keys-to-buffer NAME TRIALS FILE
//                                             presses "a" and times until key_buffer_probe
//                                             writes the moment its program found the key
//   window_probe first-frame NAME SECONDS PROGRAM [ARGUMENTS]
//                                             starts the program, times until its window shows,
//                                             and after SECONDS reads its peak resident memory
// Times are printed in milliseconds, one a line; a key that never arrives prints -1.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int TopRowPixels = 12;             // the line input's characters start here
constexpr std::chrono::seconds KeyGiveUp{1}; // a key not seen by then counts as lost

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void SleepMs(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

Window FindNamed(Display* display, Window window, const char* name) {
    char* windowName = nullptr;
    if (XFetchName(display, window, &windowName) != 0 && windowName != nullptr) {
        const bool match = std::strcmp(windowName, name) == 0;
        XFree(windowName);
        if (match) {
            return window;
        }
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) {
        return 0;
    }
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        found = FindNamed(display, children[i], name);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

// The viewable window of that name, waiting up to `limit` for it; 0 when none shows.
Window WaitForWindow(Display* display, const char* name, std::chrono::milliseconds limit) {
    const Clock::time_point start = Clock::now();
    while (Clock::now() - start < limit) {
        const Window window = FindNamed(display, DefaultRootWindow(display), name);
        XWindowAttributes attributes;
        if (window != 0 && XGetWindowAttributes(display, window, &attributes) != 0 &&
            attributes.map_state == IsViewable) {
            return window;
        }
        SleepMs(1);
    }
    return 0;
}

std::vector<char> TopRows(Display* display, Window window, int width) {
    XImage* image = XGetImage(display, window, 0, 0, width, TopRowPixels, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return {};
    }
    std::vector<char> pixels(image->data,
                             image->data + std::size_t(image->bytes_per_line) * TopRowPixels);
    XDestroyImage(image);
    return pixels;
}

void PressA(Display* display) {
    const KeyCode key = XKeysymToKeycode(display, XStringToKeysym("a"));
    XTestFakeKeyEvent(display, key, True, 0);
    XTestFakeKeyEvent(display, key, False, 0);
    XFlush(display);
}

// Waits between trials for the screen to settle, at a varying phase of the program's pace.
void Settle(std::mt19937& random) {
    SleepMs(120 + static_cast<int>(random() % 40));
}

long long SteadyMicroseconds(Clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::microseconds>(time.time_since_epoch()).count();
}

int KeysToWindow(Display* display, Window window, int trials) {
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    std::mt19937 random(1);
    for (int trial = 0; trial < trials; ++trial) {
        const std::vector<char> before = TopRows(display, window, attributes.width);
        const Clock::time_point start = Clock::now();
        PressA(display);
        double latency = -1;
        while (Clock::now() - start < KeyGiveUp) {
            if (TopRows(display, window, attributes.width) != before) {
                latency = MillisecondsSince(start);
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(250));
        }
        std::printf("%.2f\n", latency);
        std::fflush(stdout);
        Settle(random);
    }
    return 0;
}

int KeysToBuffer(Display* display, int trials, const char* stampFile) {
    std::ifstream stamps(stampFile);
    std::mt19937 random(1);
    std::string line;
    for (int trial = 0; trial < trials; ++trial) {
        const Clock::time_point start = Clock::now();
        PressA(display);
        double latency = -1;
        while (Clock::now() - start < KeyGiveUp) {
            if (std::getline(stamps, line)) {
                latency =
                    static_cast<double>(std::stoll(line) - SteadyMicroseconds(start)) / 1000.0;
                break;
            }
            stamps.clear();
            std::this_thread::sleep_for(std::chrono::microseconds(250));
        }
        std::printf("%.2f\n", latency);
        std::fflush(stdout);
        Settle(random);
    }
    return 0;
}

long PeakResidentKilobytes(pid_t process) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    std::string field;
    while (status >> field) {
        if (field == "VmHWM:") {
            long kilobytes = -1;
            status >> kilobytes;
            return kilobytes;
        }
    }
    return -1;
}

int FirstFrame(Display* display, const char* name, int seconds, char** command) {
    const Clock::time_point start = Clock::now();
    const pid_t program = fork();
    if (program == 0) {
        execv(command[0], command);
        _exit(127);
    }
    const Window window = WaitForWindow(display, name, std::chrono::seconds(10));
    std::printf("%.1f\n", window != 0 ? MillisecondsSince(start) : -1.0);
    std::this_thread::sleep_until(start + std::chrono::seconds(seconds));
    std::printf("%.1f\n", static_cast<double>(PeakResidentKilobytes(program)) / 1024.0);
    kill(program, SIGTERM);
    waitpid(program, nullptr, 0);
    return window != 0 ? 0 : 1;
}

} // namespace

int main(int argumentCount, char** arguments) {
    if (argumentCount < 4) {
        std::fprintf(stderr, "usage: see the top of window_probe.cpp\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    const std::string mode = arguments[1];
    const char* name = arguments[2];
    if (mode == "first-frame" && argumentCount >= 5) {
        return FirstFrame(display, name, std::atoi(arguments[3]), arguments + 4);
    }
    const Window window = WaitForWindow(display, name, std::chrono::seconds(15));
    if (window == 0) {
        std::fprintf(stderr, "no viewable window named %s\n", name);
        return 2;
    }
    // Let the program reach its line input, then give the window the keyboard.
    SleepMs(1000);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    SleepMs(300);
    const int trials = std::atoi(arguments[3]);
    if (mode == "keys-to-window") {
        return KeysToWindow(display, window, trials);
    }
    if (mode == "keys-to-buffer" && argumentCount >= 5) {
        return KeysToBuffer(display, trials, arguments[4]);
    }
    std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
    return 2;
}
