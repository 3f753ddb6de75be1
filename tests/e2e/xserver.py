"""A private X server (Xvfb) for one test, with the few queries the tests make of it. Needs
nothing beyond Python's standard library, so the requirements check can use it too."""

import os
import re
import subprocess


class XServer:
    """An Xvfb of its own for one test. `font_path` replaces the server's font path: "built-ins"
    leaves only the server's own fonts, as on a machine without the X core fonts."""

    def __init__(self, width=1280, height=1024, font_path=None):
        read_end, write_end = os.pipe()
        fonts = ["-fp", font_path] if font_path else []
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset", *fonts],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number

    def env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        env.setdefault("SDL_AUDIODRIVER", "dummy")
        return env

    def run(self, *arguments, **options):
        return subprocess.run(list(arguments), env=self.env(), capture_output=True, text=True,
                              **options)

    def top_level_windows(self, name):
        """Ids of the viewable top-level windows named `name`."""
        tree = self.run("xwininfo", "-root", "-children").stdout
        windows = []
        for match in re.finditer(r'^\s+(0x[0-9a-f]+) "(.*)":', tree, re.MULTILINE):
            if match.group(2) == name:
                window = int(match.group(1), 16)
                if "IsViewable" in self.run("xwininfo", "-id", str(window)).stdout:
                    windows.append(window)
        return windows

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)
