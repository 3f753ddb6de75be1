"""Drives the real programs in a private X server: start, find the window, read its pixels,
type keys, close it the way a window manager does."""

import ctypes
import os
import struct
import subprocess
import tempfile
import time
import unittest

import numpy as np

from machine_slowness import slowness
from xserver import XServer

HERE = os.path.dirname(os.path.abspath(__file__))
PROJECT = os.path.dirname(os.path.dirname(HERE))
BUILD = os.environ.get("PUSTULON_BUILD_DIR", os.path.join(PROJECT, "build"))
# Time limits of the tests are stretched by this factor: in the slower sanitizer builds, and on a
# machine busy with other work.
TIME_FACTOR = float(os.environ.get("PUSTULON_TIME_FACTOR", "1")) * slowness()
# "address" or "thread" when the build is a sanitizer build, else empty.
SANITIZER_BUILD = os.environ.get("PUSTULON_SANITIZE", "")


# How the address, undefined-behaviour, leak and thread checkers open a report.
SANITIZER_MARKERS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                     "WARNING: ThreadSanitizer")


def program_path(name):
    return os.path.join(BUILD, name)


class _XClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("client", _XClientMessage), ("pad", ctypes.c_long * 24)]


def _x11():
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(_XEvent)]
    x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                    ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_void_p,
                                    ctypes.c_int]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return x11


def _open_display(x11, display):
    connection = x11.XOpenDisplay(display.encode())
    if not connection:
        raise RuntimeError("cannot open display " + display)
    return connection


def send_close_request(display, window):
    """Sends WM_DELETE_WINDOW, as a window manager's close button does."""
    x11 = _x11()
    connection = _open_display(x11, display)
    event = _XEvent()
    event.client.type = 33  # ClientMessage
    event.client.window = window
    event.client.message_type = x11.XInternAtom(connection, b"WM_PROTOCOLS", 0)
    event.client.format = 32
    event.client.data[0] = x11.XInternAtom(connection, b"WM_DELETE_WINDOW", 0)
    event.client.data[1] = 0
    x11.XSendEvent(connection, window, 0, 0, ctypes.byref(event))
    x11.XFlush(connection)
    x11.XCloseDisplay(connection)


def acknowledge_shown(display, window):
    """Sets the window's WM_STATE to NormalState, as a window manager does once it shows a
    window. Wine waits for that before it hides or destroys the window, two seconds when no
    window manager answers: closing and each message box's answer would take that long."""
    x11 = _x11()
    connection = _open_display(x11, display)
    state = x11.XInternAtom(connection, b"WM_STATE", 0)
    normal_without_icon = (ctypes.c_long * 2)(1, 0)
    x11.XChangeProperty(connection, window, state, state, 32, 0,  # PropModeReplace
                        normal_without_icon, 2)
    x11.XFlush(connection)
    x11.XCloseDisplay(connection)


def press_keys_quickly(display, key_names):
    """Presses and releases each key in turn through XTEST, as fast as the server takes them:
    far faster than xdotool, for floods of keys."""
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    xtest = ctypes.cdll.LoadLibrary("libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x11.XKeysymToKeycode.restype = ctypes.c_ubyte
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                        ctypes.c_ulong]
    connection = x11.XOpenDisplay(display.encode())
    if not connection:
        raise RuntimeError("cannot open display " + display)
    codes = {name: x11.XKeysymToKeycode(connection, x11.XStringToKeysym(name.encode()))
             for name in set(key_names)}
    for count, name in enumerate(key_names, start=1):
        xtest.XTestFakeKeyEvent(connection, codes[name], 1, 0)
        xtest.XTestFakeKeyEvent(connection, codes[name], 0, 0)
        if count % 100 == 0:
            x11.XSync(connection, 0)
    x11.XSync(connection, 0)
    x11.XCloseDisplay(connection)


def processes_mentioning(text):
    """Pids of the live processes (not zombies) whose command line contains `text`."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as command:
                line = command.read().replace(b"\0", b" ").decode(errors="replace")
            with open(f"/proc/{entry}/stat") as status:
                state = status.read().rpartition(")")[2].split()[0]
        except OSError:
            continue
        if text in line and state != "Z":
            found.append(int(entry))
    return found


def resident_kilobytes(pid):
    """The process's resident memory (VmRSS) in kB."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise AssertionError(f"no VmRSS for {pid}")


def wait_until_idle(pid, timeout=300.0):
    """Waits until the process uses under a quarter of a processor over a second: it has worked
    through what it was given."""
    def processor_seconds():
        with open(f"/proc/{pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    deadline = time.monotonic() + timeout * TIME_FACTOR
    used = processor_seconds()
    while time.monotonic() < deadline:
        time.sleep(1.0)
        used, before = processor_seconds(), used
        if used - before < 0.25:
            return
    raise AssertionError(f"process {pid} stayed busy")


def read_xwd(data):
    """Turns an xwd dump (ZPixmap, 32 or 24 bits a pixel: a display-mode change can leave the
    window at 24) into an array of rows of (r, g, b)."""
    header = struct.unpack(">25I", data[:100])
    header_size, width, height = header[0], header[4], header[5]
    byte_order, bits_per_pixel, bytes_per_line = header[7], header[11], header[12]
    red_mask, green_mask, blue_mask, colour_count = header[14], header[15], header[16], header[19]
    if bits_per_pixel not in (24, 32):
        raise ValueError(f"{bits_per_pixel} bits a pixel")
    start = header_size + colour_count * 12
    pixel_bytes = bits_per_pixel // 8
    rows = np.frombuffer(data[start:start + bytes_per_line * height], dtype=np.uint8)
    rows = rows.reshape(height, bytes_per_line)[:, :width * pixel_bytes]
    rows = rows.reshape(height, width, pixel_bytes).astype(np.uint32)
    significance = range(pixel_bytes) if byte_order == 0 else reversed(range(pixel_bytes))
    words = sum(rows[:, :, index] << (8 * place) for place, index in enumerate(significance))

    def channel(mask):
        shift = (mask & -mask).bit_length() - 1
        return ((words & mask) >> shift).astype(np.uint8)

    return np.dstack([channel(red_mask), channel(green_mask), channel(blue_mask)])


def load_glyphs(name, rows):
    """The project's glyph table as an array of 256 glyphs of rows x 8 booleans."""
    with open(os.path.join(PROJECT, "data", "fonts", name), "rb") as table:
        packed = np.frombuffer(table.read(), dtype=np.uint8).reshape(256, rows, 1)
    return np.unpackbits(packed, axis=2).astype(bool)


FONT_8X16 = load_glyphs("ibm-vga-8x16.f16", 16)
FONT_8X8 = load_glyphs("ibm-pc-8x8.f08", 8)


def read_text_cells(pixels, columns, rows, glyphs=FONT_8X16, cell_width=8, cell_height=16):
    """Reads a text screen back by matching every cell exactly against the glyph table.
    A cell of one colour reads as a space; a cell that matches no glyph reads as '?'."""
    lines = []
    for row in range(rows):
        line = ""
        for column in range(columns):
            cell = pixels[row * cell_height:(row + 1) * cell_height,
                          column * cell_width:(column + 1) * cell_width]
            line += _match_cell(cell, glyphs, cell_width)
        lines.append(line)
    return lines


def _match_cell(cell, glyphs, cell_width):
    flat = cell.reshape(-1, 3)
    colours = np.unique(flat, axis=0)
    if len(colours) == 1:
        return " "
    if len(colours) != 2:
        return "?"
    for ink_colour in colours:
        ink = np.all(cell == ink_colour, axis=2)
        if cell_width == 16:
            ink = ink[:, ::2]
        matches = np.nonzero(np.all(glyphs == ink, axis=(1, 2)))[0]
        printable = [code for code in matches if 32 < code < 127]
        if printable:
            return chr(printable[0])
        if len(matches):
            return chr(0x2400 + int(matches[0])) if matches[0] < 32 else "?"
    return "?"


def without_text_cursor(pixels):
    """A 640 x 400 text screen without the rows where the blinking text cursor draws (the last
    four of each 16-row cell): a screen that only blinks counts as settled. Other pictures are
    given unchanged."""
    if pixels.shape[:2] != (400, 640):
        return pixels
    still = pixels.reshape(25, 16, 640, -1).copy()
    still[:, 12:] = 0
    return still.reshape(pixels.shape)


def describe(pixels):
    """What a failed wait last saw: a text screen's rows that hold something, else the size."""
    if pixels is None:
        return "no screenshot taken"
    if pixels.shape[:2] != (400, 640):
        return f"last screenshot {pixels.shape[1]} x {pixels.shape[0]}"
    rows = [f"{row:2}: {line.rstrip()}"
            for row, line in enumerate(read_text_cells(pixels, 80, 25), start=1) if line.strip()]
    return "last text screen:\n" + "\n".join(rows)


class Program:
    """One running program in an X server."""

    def __init__(self, server, arguments, cwd=None, env=None):
        self.server = server
        self.stdout = tempfile.TemporaryFile()
        self.stderr = tempfile.TemporaryFile()
        self.process = subprocess.Popen(arguments, cwd=cwd, env=env or server.env(),
                                        stdout=self.stdout, stderr=self.stderr)
        self.window = None

    def find_window(self, name="Untitled", timeout=10.0):
        """The id of the viewable top-level window with exactly this name. Names are read with
        xwininfo: message boxes carry their caption in a form xdotool's search does not read."""
        deadline = time.monotonic() + timeout * TIME_FACTOR
        while time.monotonic() < deadline:
            for window in self.server.top_level_windows(name):
                if name == "Untitled":
                    self.window = window
                return window
            if self.process.poll() is not None:
                raise AssertionError("program ended early: " + self.error_output())
            time.sleep(0.05)
        raise AssertionError(f"no window named {name}")

    def answer_box(self, caption, key):
        """Presses the key in the message box of this caption until the box has gone: a key
        sent before the box takes keys is lost, and a busy machine makes that wait long."""
        box = self.find_window(caption)
        for attempt in range(5):
            self.server.run("xdotool", "windowfocus", "--sync", str(box))
            self.server.run("xdotool", "key", key)
            deadline = time.monotonic() + 2.0 * TIME_FACTOR
            while time.monotonic() < deadline:
                if box not in self.server.top_level_windows(caption):
                    return
                time.sleep(0.05)
        raise AssertionError(f"the box {caption} never took {key}")

    def window_place(self, window=None):
        """The window's position on the screen and its size: x, y, width, height."""
        result = self.server.run("xwininfo", "-id", str(window or self.window))
        values = {}
        for line in result.stdout.splitlines():
            if ":" in line:
                key, _, value = line.strip().partition(":")
                values[key] = value.strip()
        return tuple(int(values[key]) for key in ("Absolute upper-left X",
                                                  "Absolute upper-left Y", "Width", "Height"))

    def window_size(self, window=None):
        return self.window_place(window)[2:]

    def screenshot(self, window=None):
        # A window resized between xwd's look at its size and its read of the pixels fails the
        # read (BadMatch): a new screen mode does that. The next look sees the new size.
        for attempt in range(3):
            result = subprocess.run(["xwd", "-silent", "-id", str(window or self.window)],
                                    env=self.server.env(), capture_output=True)
            if result.returncode == 0:
                return read_xwd(result.stdout)
            time.sleep(0.05)
        raise AssertionError("xwd failed: " + result.stderr.decode(errors="replace"))

    def wait_for_screen(self, condition, timeout=10.0, still_part=None):
        """Polls screenshots until condition(pixels) holds on two shots in a row whose
        still_part (by default the picture without a blinking text cursor; an animated part can
        be left out too) is equal."""
        still_part = still_part or without_text_cursor
        deadline = time.monotonic() + timeout * TIME_FACTOR
        previous = pixels = None
        while time.monotonic() < deadline:
            pixels = self.screenshot()
            settled = still_part(pixels)
            if previous is not None and np.array_equal(previous, settled) and condition(pixels):
                return pixels
            previous = settled
            time.sleep(0.1)
        raise AssertionError("screen never reached the expected state; " + describe(pixels))

    def focus(self):
        self.server.run("xdotool", "windowfocus", "--sync", str(self.window))
        time.sleep(0.3)

    def keys(self, *names, window=None):
        self.server.run("xdotool", "key", "--delay", "60", *names)

    def close(self, window=None):
        send_close_request(self.server.display, window or self.window)

    def wait(self, timeout=10.0):
        return self.process.wait(timeout=timeout * TIME_FACTOR)

    @staticmethod
    def read_all(file):
        # The program writes through the same open file, sharing its offset: reading at an
        # offset of its own leaves the program's next write where it belongs.
        descriptor = file.fileno()
        return os.pread(descriptor, os.fstat(descriptor).st_size, 0).decode(errors="replace")

    def output(self):
        return self.final_output[0] if self.stdout.closed else self.read_all(self.stdout)

    def error_output(self):
        return self.final_output[1] if self.stderr.closed else self.read_all(self.stderr)

    def wait_for_output(self, text, timeout=10.0):
        deadline = time.monotonic() + timeout * TIME_FACTOR
        while time.monotonic() < deadline:
            if text in self.output():
                return
            time.sleep(0.05)
        raise AssertionError(f"{text!r} never printed; output: {self.output()!r}")

    def sanitizer_report(self):
        """The first lines of a sanitizer's report on standard error, or None. A report can
        come from a program that still exits with code 0 (an end that runs no exit handler)."""
        output = self.error_output()
        for marker in SANITIZER_MARKERS:
            at = output.find(marker)
            if at >= 0:
                return output[at:at + 2000]
        return None

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if not self.stdout.closed:
            # Kept for the sanitizer check of a test that kills its programs early.
            self.final_output = (self.output(), self.error_output())
            self.stdout.close()
            self.stderr.close()


class ProgramTestCase(unittest.TestCase):
    """Each test gets its own X server; programs still running at the end are killed."""

    # The server's font path; None keeps the usual one.
    x_font_path = None
    # The server's one screen, which is also its one display mode.
    screen_size = (1280, 1024)

    def setUp(self):
        self.server = XServer(*self.screen_size, font_path=self.x_font_path)
        self.programs = []
        self.folder = tempfile.TemporaryDirectory()

    def tearDown(self):
        reports = [report for report in (program.sanitizer_report() for program in self.programs)
                   if report]
        for program in self.programs:
            program.kill()
        self.server.stop()
        self.folder.cleanup()
        if reports:
            self.fail("sanitizer report:\n" + reports[0])

    def start(self, name, *arguments, cwd=None):
        program = Program(self.server, [program_path(name), *arguments], cwd=cwd)
        self.programs.append(program)
        return program

    def script(self, text, name="script.txt"):
        path = os.path.join(self.folder.name, name)
        with open(path, "w") as script:
            script.write(text)
        return path

    def run_script(self, text, *options):
        program = self.start("scriptrun", *options, self.script(text))
        program.find_window()
        return program
