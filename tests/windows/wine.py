"""The Windows edition's programs under Wine, driven by the desktop end-to-end harness: one Wine
prefix inside the Windows build folder, made once before the tests and shared by them.

    wine.py prepare             makes the prefix (about 10 s the first time), gives it the
                                Chinese font the unit suite draws with and the display's
                                usual scale
    wine.py PROGRAM [ARG...]    runs a program of build-windows/build in the prefix, from that
                                folder, and ends with its exit code
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "e2e"))

from harness import PROJECT, Program, ProgramTestCase, acknowledge_shown  # noqa: E402

WINDOWS_BUILD = os.path.join(PROJECT, "build-windows", "build")
PREFIX = os.path.join(PROJECT, "build-windows", "wine", "prefix")
ZIP = os.path.join(PROJECT, "build-windows", "pustulon-windows-x64.zip")
# A new prefix has no Chinese font; the unit suite composes Chinese text with the system's.
CHINESE_FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"


def environment(base=None):
    env = dict(os.environ if base is None else base)
    # Without the overrides a new prefix offers to download Wine's .NET and HTML engines.
    env.update(WINEPREFIX=PREFIX, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    return env


def set_display_dpi(dpi):
    """Sets the dots per inch Wine reports for every display, 96 being 100 % (the user's
    LogPixels in the prefix), or with None takes the setting away again (96). Wine reads it when
    it starts: the prefix's Wine is stopped afterwards."""
    env = environment()
    env.pop("DISPLAY", None)
    key = r"HKCU\Control Panel\Desktop"
    command = (["reg", "add", key, "/v", "LogPixels", "/t", "REG_DWORD", "/d", str(dpi)]
               if dpi is not None else ["reg", "delete", key, "/v", "LogPixels"])
    subprocess.run(["wine", *command, "/f"], env=env, capture_output=True, check=dpi is not None)
    stop_wine()


def stop_wine():
    """Ends every Wine process of the prefix at once. Its server would otherwise outlive a test
    for a few seconds, and with it the desktop process tied to the test's X server."""
    subprocess.run(["wineserver", "-k"], env=environment(), capture_output=True)


def prepare_prefix():
    missing = [f"{command} ({package})" for command, package in
               [("wine", "wine"), ("wineboot", "wine"), ("wineserver", "wine")]
               if shutil.which(command) is None]
    if missing:
        sys.exit("The Windows tests cannot run; missing: " + ", ".join(missing))
    if not os.path.exists(os.path.join(PREFIX, "system.reg")):
        # Made beside and moved in when complete: an interrupted start leaves no half prefix.
        shutil.rmtree(PREFIX + ".new", ignore_errors=True)
        os.makedirs(os.path.dirname(PREFIX), exist_ok=True)
        env = environment()
        env["WINEPREFIX"] = PREFIX + ".new"
        env.pop("DISPLAY", None)
        made = subprocess.run(["wineboot", "--init"], env=env, capture_output=True, text=True)
        if made.returncode != 0:
            sys.exit("wineboot could not make the Wine prefix:\n" + made.stderr)
        subprocess.run(["wineserver", "-w"], env=env, check=True)
        shutil.rmtree(PREFIX, ignore_errors=True)
        os.rename(PREFIX + ".new", PREFIX)
    shutil.copy(CHINESE_FONT, os.path.join(PREFIX, "drive_c", "windows", "Fonts"))
    # A scale test cut short leaves none behind for the tests that follow.
    set_display_dpi(None)


class WineProgram(Program):
    """A Windows program started by Wine in the shared prefix. Its windows are acknowledged as
    shown, as a window manager does."""

    def __init__(self, server, path, *arguments, cwd=None, env=None):
        super().__init__(server, ["wine", path, *arguments], cwd=cwd,
                         env=environment(env or server.env()))

    def find_window(self, name="Untitled", timeout=10.0):
        window = super().find_window(name, timeout)
        acknowledge_shown(self.server.display, window)
        return window

    def focus(self):
        # Wine takes the focus change from the X server in order with the keys that follow it:
        # no wait is needed, unlike SDL's own X11 window.
        self.server.run("xdotool", "windowfocus", "--sync", str(self.window))


class WineTestCase(ProgramTestCase):
    """Programs of the Windows build run under Wine; each test starts Wine afresh, tied to its
    own X server, and stops it at its end."""

    def setUp(self):
        stop_wine()
        super().setUp()

    def tearDown(self):
        try:
            super().tearDown()
        finally:
            stop_wine()

    def start_windows(self, path, *arguments, cwd=None, env=None):
        """The Windows program at path (a name: in build-windows/build) under Wine."""
        program = WineProgram(self.server, os.path.join(WINDOWS_BUILD, path), *arguments,
                              cwd=cwd, env=env)
        self.programs.append(program)
        return program


def main():
    if sys.argv[1:] == ["prepare"]:
        prepare_prefix()
    elif len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        program = os.path.join(WINDOWS_BUILD, sys.argv[1])
        code = subprocess.run(["wine", program, *sys.argv[2:]], cwd=WINDOWS_BUILD,
                              env=environment()).returncode
        stop_wine()
        sys.exit(code)
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
