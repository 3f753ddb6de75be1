"""How every program ends: the closing prompt on the bottom row, keys typed before it ignored,
then the next key or a window close; and random numbers as a script draws them."""

import time
import unittest

from harness import TIME_FACTOR, ProgramTestCase, read_text_cells

PROMPT = "Press any key to continue"

# Rows 1 to 24 filled so that a change to any of them shows.
FILLED_SCREEN = "".join(f'SetCursorPosition {row} 1\nPrintText "row {row}"\n'
                        for row in range(1, 25))


class ProgramEndTest(ProgramTestCase):
    def prompt_screen(self, program):
        pixels = program.wait_for_screen(
            lambda p: read_text_cells(p, 80, 25)[24].startswith(PROMPT))
        return read_text_cells(pixels, 80, 25)

    def test_prompt_on_the_bottom_row_ignores_earlier_keys_and_ends_on_the_next(self):
        # The runner waits until the typed key is in the buffer; then the prompt shows.
        program = self.run_script(FILLED_SCREEN + 'SetCursorPosition 25 1\nPrintText "old bottom row"\n'
                                  'AwaitBufferedKey\n'
                                  "EndProgram\n")
        program.focus()
        program.keys("a")
        lines = self.prompt_screen(program)
        self.assertEqual(lines[24].rstrip(), PROMPT)
        for row in range(1, 25):
            self.assertEqual(lines[row - 1].rstrip(), f"row {row}")
        time.sleep(0.5)
        self.assertIsNone(program.process.poll(), "a key typed before the prompt ended it")

        program.keys("b")
        self.assertEqual(program.wait(timeout=5), 0)

    def test_a_window_close_during_the_prompt_ends_the_program(self):
        program = self.run_script("EndProgram\n")
        self.prompt_screen(program)
        started = time.monotonic()
        program.close()
        self.assertEqual(program.wait(timeout=5), 0)
        self.assertLess(time.monotonic() - started, 1.0 * TIME_FACTOR)

    def test_a_script_draws_the_legacy_sequence(self):
        program = self.start("scriptrun", "--exit", self.script(
            "NextRandom\nNextRandom 0\nSeedRandom 12345.5 3\nNextRandom\n"))
        self.assertEqual(program.wait(timeout=10), 0)
        lines = program.output().splitlines()
        self.assertEqual(lines[:2], ["1: 0.7055475115776062", "2: 0.7055475115776062"])
        self.assertEqual(lines[2], "4: " + repr_single(((0x5C0800 * 0xFD43FD + 0xC39EC3)
                                                        & 0xFFFFFF) / 16777216))


def repr_single(value):
    import struct
    return "%.17g" % struct.unpack("f", struct.pack("f", value))[0]


if __name__ == "__main__":
    unittest.main()
