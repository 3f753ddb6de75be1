"""The browser tests' bridge to the desktop end-to-end harness, so that the web edition is read
and judged exactly as the desktop program is.

    desktop_screen.py title-logo FILE   runs the desktop game under Xvfb until its title logo
                                        shows, writes the window's pixels to FILE as raw RGB
                                        and prints {"width": W, "height": H}
    desktop_screen.py read              reads screens from standard input, one request a line
                                        ({"width": W, "height": H}, then W * H * 3 bytes of
                                        RGB) and answers each with a line of JSON: the text
                                        of the 80 x 25 screen, the brand name shown (name,
                                        row, column) and whether it is a forbidden one, or
                                        for a 320 x 200 screen its 40 x 25 text in the small
                                        font
"""

import json
import os
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "e2e"))

from game_driver import (FORBIDDEN_BRANDS, GameTestCase, shown_brand, text,  # noqa: E402
                         title_logo_shown)
from harness import FONT_8X8, read_text_cells  # noqa: E402


def write_title_logo(path):
    session = GameTestCase()
    session.setUp()
    try:
        # The program as built, with its own jingle under the logo, as the player sees it.
        program = session.start("pustulon")
        program.find_window()
        pixels = program.wait_for_screen(title_logo_shown, timeout=20)
    finally:
        session.tearDown()
    with open(path, "wb") as file:
        file.write(np.ascontiguousarray(pixels, dtype=np.uint8).tobytes())
    print(json.dumps({"width": pixels.shape[1], "height": pixels.shape[0]}), flush=True)


def describe(pixels):
    if pixels.shape[:2] == (400, 640):
        lines = text(pixels)
        brand = shown_brand(lines)
        return {"lines": lines, "brand": list(brand) if brand else None,
                "forbidden": bool(brand) and brand[0] in FORBIDDEN_BRANDS}
    if pixels.shape[:2] == (200, 320):
        return {"lines": read_text_cells(pixels, 40, 25, FONT_8X8, 8, 8), "brand": None,
                "forbidden": False}
    return {"lines": [], "brand": None, "forbidden": False}


def serve_reads():
    source, sink = sys.stdin.buffer, sys.stdout
    for header in source:
        size = json.loads(header)
        count = size["width"] * size["height"] * 3
        data = source.read(count)
        if len(data) != count:
            raise SystemExit("screen cut short")
        pixels = np.frombuffer(data, dtype=np.uint8).reshape(size["height"], size["width"], 3)
        sink.write(json.dumps(describe(pixels)) + "\n")
        sink.flush()


def main():
    if sys.argv[1:2] == ["title-logo"] and len(sys.argv) == 3:
        write_title_logo(sys.argv[2])
    elif sys.argv[1:] == ["read"]:
        serve_reads()
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
