"""The system's input method as the program meets it: a composition shown over the window's
top-right corner, its committed text typed once, keys typed meanwhile kept."""

import re
import unittest

import numpy as np

from harness import ProgramTestCase

OVERLAY_HEIGHT = 32
WHITE = (255, 255, 255)


def keys_read(output, line):
    return re.findall(rf"^{line}: (.*)$", output, re.M)


def corner(pixels, width=160):
    """The top-right corner where the overlay shows."""
    return pixels[:OVERLAY_HEIGHT, -width:, :3]


def white_pixels(region):
    return int(np.all(region == WHITE, axis=2).sum())


class InputMethodTest(ProgramTestCase):
    def test_composition_is_shown_top_right_and_its_text_typed_once(self):
        # "kán" composed with the caret after k and "án" the target clause; committed after a
        # while, then the composition ends.
        program = self.run_script(
            'Echo "composing"\n'
            'Compose "k\\xC3\\xA1n" 1 2\n'
            "Pause 3000\n"
            'Commit "k\\xC3\\xA1n"\n'
            'Compose "" 0 0\n'
            "ReadKeysFor 1500\n"
            'Echo "ended"\n'
            "Pause 60000\n")
        program.focus()
        program.wait_for_output('1: "composing"')
        shown = program.wait_for_screen(lambda pixels: white_pixels(corner(pixels)) > 200,
                                        timeout=2)
        # The overlay ends at the window's right edge and is wider than the caret alone; the
        # target clause is drawn white on black within it, black pixels beside white ones.
        rows = np.all(corner(shown) == WHITE, axis=2)
        self.assertTrue(rows[:, -1].any(), "the overlay reaches the right edge")
        self.assertGreater(np.flatnonzero(rows.any(axis=0)).size, 40)
        self.assertTrue(np.all(shown[OVERLAY_HEIGHT:, :, :3] == 0), "nothing below the overlay")
        # A key typed while the composition is shown waits for the committed text.
        program.keys("x")
        program.wait_for_output('7: "ended"', timeout=10)
        self.assertEqual(keys_read(program.output(), 6), ['"k"', '"\\xA0"', '"n"', '"x"'])
        program.wait_for_screen(lambda pixels: white_pixels(corner(pixels)) == 0, timeout=2)
        program.close()
        self.assertEqual(program.wait(timeout=5), 0)


if __name__ == "__main__":
    unittest.main()
