"""Checks that this machine has what the end-to-end tests use, before any of them runs, and names
in one line what is missing with the Debian package that brings it. Uses only Python's standard
library, since a missing module is one of the things it reports."""

import ctypes
import importlib.util
import os
import shutil
import sys

from xserver import XServer

COMMANDS = [("Xvfb", "xvfb"), ("xdotool", "xdotool"), ("xwininfo", "x11-utils"),
            ("xlsfonts", "x11-utils"), ("xwd", "x11-apps"), ("cpack", "cmake"),
            ("dpkg-shlibdeps", "dpkg-dev"), ("lintian", "lintian"), ("readelf", "binutils"),
            ("setxkbmap", "x11-xkb-utils"), ("dbus-daemon", "dbus-daemon"),
            ("ibus-daemon", "ibus"), ("ibus", "ibus")]
FILES = [("/usr/share/ibus/component/m17n.xml", "ibus-m17n"),
         ("/usr/share/m17n/latn-post.mim", "m17n-db")]
PYTHON_MODULES = [("numpy", "python3-numpy"), ("PIL", "python3-pil")]
# SDL draws its message boxes with a 12-point X core font that covers Unicode.
MESSAGE_BOX_FONT = "-*-*-*-*-*-*-*-120-*-*-*-*-iso10646-1"


def missing_requirements():
    missing = [f"{command} ({package})" for command, package in COMMANDS
               if shutil.which(command) is None]
    missing += [f"{path} ({package})" for path, package in FILES if not os.path.exists(path)]
    missing += [f"Python module {module} ({package})" for module, package in PYTHON_MODULES
                if importlib.util.find_spec(module) is None]
    for library, package in [("libX11.so.6", "libx11-6"), ("libXtst.so.6", "libxtst6")]:
        try:
            ctypes.CDLL(library)
        except OSError:
            missing.append(f"{library} ({package})")
    if shutil.which("Xvfb") is not None and shutil.which("xlsfonts") is not None:
        missing += missing_from_x_server()
    return missing


def missing_from_x_server():
    try:
        server = XServer()
    except RuntimeError:
        return ["an X server that starts (xvfb)"]
    try:
        fonts = server.run("xlsfonts", "-fn", MESSAGE_BOX_FONT).stdout.split()
    finally:
        server.stop()
    return [] if fonts else ["the X core fonts for message boxes (xfonts-base)"]


if __name__ == "__main__":
    missing = missing_requirements()
    if missing:
        sys.exit("The end-to-end tests cannot run; missing: " + ", ".join(missing))
