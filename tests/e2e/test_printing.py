"""Printing and drawing seen through the window: the page's pixels through its palette."""

import re
import unittest

import numpy as np

from harness import FONT_8X8, ProgramTestCase, read_text_cells

# Mode 1 with background 0 and palette set 1: black, cyan, magenta, light grey.
MODE_1_PALETTE = [(0, 0, 0), (0, 0xAA, 0xAA), (0xAA, 0, 0xAA), (0xAA, 0xAA, 0xAA)]
TEXT_COLOURS = [(0, 0, 0), (0, 0, 0xAA), (0, 0xAA, 0), (0, 0xAA, 0xAA), (0xAA, 0, 0),
                (0xAA, 0, 0xAA), (0xAA, 0x55, 0), (0xAA, 0xAA, 0xAA), (0x55, 0x55, 0x55),
                (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF), (0xFF, 0x55, 0x55),
                (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF)]


def values(output):
    """The printed values by script line."""
    return {int(line): value for line, value in re.findall(r"^(\d+): (.*)$", output, re.M)}


class PrintingTest(ProgramTestCase):
    def test_mode_1_figure_and_text_show_the_pages_pixels_through_the_palette(self):
        landmarks = [(10, 10), (100, 80), (20, 100), (120, 150), (20, 125), (70, 150),
                     (250, 100), (150, 100), (200, 100), (2, 0), (0, 0), (9, 0), (319, 199)]
        script = ["SetScreenMode 1", "SetColours 0 1",
                  "DrawLine 10 10 100 80 1",
                  "DrawLine 20 100 120 150 2 1",
                  "DrawCircle 200 100 50 3",
                  "DrawCircle 200 100 30 1",
                  "DrawCircle 260 40 15 2",
                  "Print \"HI\""]
        first_read = len(script) + 1
        script += [f"GetPixel {x} {y}" for x, y in landmarks]
        program = self.run_script("\n".join(script) + "\n")
        program.wait_for_output(f"{first_read + len(landmarks) - 1}: ")
        pixels = program.wait_for_screen(
            lambda p: p.shape[:2] == (200, 320) and p.any())
        read = values(program.output())

        # Every pixel of the window is one of the four palette colours.
        colours = {tuple(c) for c in np.unique(pixels.reshape(-1, 3), axis=0)}
        self.assertLessEqual(colours, set(MODE_1_PALETTE))
        # Each landmark shows its page value through the palette, and lies where the rules
        # put it: line ends, box corners and edges, ellipse extremes on the centre row.
        expected = {(10, 10): 1, (100, 80): 1, (20, 100): 2, (120, 150): 2, (20, 125): 2,
                    (70, 150): 2, (250, 100): 3, (150, 100): 3, (200, 100): 0, (0, 0): 3,
                    (319, 199): 0}
        for index, (x, y) in enumerate(landmarks):
            value = int(read[first_read + index])
            self.assertEqual(tuple(pixels[y, x]), MODE_1_PALETTE[value], (x, y))
            if (x, y) in expected:
                self.assertEqual(value, expected[(x, y)], (x, y))
        # The ellipse's extremes on its centre row: nothing further out.
        self.assertEqual(tuple(pixels[100, 251]), MODE_1_PALETTE[0])
        self.assertEqual(tuple(pixels[100, 149]), MODE_1_PALETTE[0])
        # The text in the 8x8 font: light grey glyphs in cells of row 1.
        self.assertEqual(read_text_cells(pixels, 2, 1, FONT_8X8, 8, 8), ["HI"])
        ink = np.all(pixels[0:8, 0:8] == MODE_1_PALETTE[3], axis=2)
        self.assertTrue(np.array_equal(ink, FONT_8X8[ord("H")]))
        program.close()
        self.assertEqual(program.wait(timeout=5), 0)

    def test_text_screen_colours_wrapping_and_scrolling_read_back_cell_by_cell(self):
        script = ["SetColours 15 4"]
        script += [f"Print \"line {n:02d} " + "x" * (n % 3) * 40 + "\"" for n in range(1, 21)]
        script += ["SetColours 14 1", "Print \"yellow on blue\" 1", "SetCursorPosition 25 70",
                   "Print \"last row\" 1"]
        first_read = len(script) + 1
        script += [f"ReadCell {row} {column}" for row in range(1, 26) for column in range(1, 81)]
        program = self.run_script("\n".join(script) + "\n")
        program.wait_for_output(f"{first_read + 25 * 80 - 1}: ")
        read = values(program.output())
        cells = [[tuple(map(int, read[first_read + row * 80 + column].split()))
                  for column in range(80)] for row in range(25)]
        expected_text = ["".join(chr(code) if 32 < code < 127 else " " for code, _ in line)
                         for line in cells]

        pixels = program.wait_for_screen(
            lambda p: p.shape[:2] == (400, 640) and read_text_cells(p, 80, 25) == expected_text)
        # Scrolled: the first lines are gone, the last row was never scrolled.
        self.assertTrue(expected_text[24].startswith(" " * 69 + "last row"))
        self.assertNotIn("line 01", "".join(expected_text))
        self.assertIn("yellow on blue", "".join(expected_text))
        # Every cell's paper is its attribute's background colour.
        for row in range(25):
            for column in range(80):
                _, attribute = cells[row][column]
                corner = tuple(pixels[row * 16 + 15, column * 8 + 7])
                self.assertEqual(corner, TEXT_COLOURS[(attribute >> 4) & 7], (row, column))
        program.close()
        self.assertEqual(program.wait(timeout=5), 0)


if __name__ == "__main__":
    unittest.main()
