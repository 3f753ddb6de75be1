"""The Windows edition's programs under Wine, driven as the Linux ones are: pictures pixel for
pixel against the Linux edition's, also at a display scale of 200 %, line input, the error
dialog, closing, sound, arguments in any alphabet, and the game from the zip played to a loss
and the closing prompt."""

import os
import tempfile
import time
import unittest
import zipfile

import numpy as np

# First: wine puts the end-to-end harness's folder on the path.
from wine import ZIP, WineProgram, WineTestCase, set_display_dpi
import test_sound
from game_driver import SHORT_SOUNDS, GameTestCase, title_logo_shown, tone_wav
from harness import TIME_FACTOR, read_text_cells

# The game's title logo as a script: five wire globes of ten ellipses each, the two diagonals,
# the box and the maker's name.
GLOBES = [(160, 100, 1, 50), (30, 30, 2, 30), (30, 169, 2, 30), (289, 30, 2, 30),
          (289, 169, 2, 30)]
ASPECTS = [0.07, 0.2, 0.4, 0.6, 0.8, 1.0, 1.3, 1.9, 3.6, 9.8]
LOGO_SCRIPT = "".join(
    ["SetScreenMode 1\n", "SetColours 0 1\n", "HideKeyLine\n"] +
    [f"DrawCircle {x} {y} {radius} {colour} - - {aspect}\n"
     for x, y, colour, radius in GLOBES for aspect in ASPECTS] +
    ["DrawLine 30 30 289 169 1 0\n", "DrawLine 30 169 289 30 1 0\n",
     "DrawLine 30 30 289 169 1 1\n", "SetCursorPosition 5 14\n", 'Print "Fernhollow"\n',
     "SetCursorPosition 21 19\n", 'Print "Games"\n'])


def first_row(pixels):
    return read_text_cells(pixels, 80, 1)[0].rstrip()


class ScriptRunTest(WineTestCase):
    def run_windows_script(self, text, *options, env=None):
        program = self.start_windows("scriptrun.exe", *options, self.script(text), env=env)
        program.find_window()
        return program

    def test_the_logo_screen_is_the_linux_editions_pixel_for_pixel(self):
        pictures = []
        for run in (self.run_script, self.run_windows_script):
            program = run(LOGO_SCRIPT)
            pictures.append(program.wait_for_screen(title_logo_shown))
            program.close()
            self.assertEqual(program.wait(timeout=5), 0)
        linux, windows = pictures
        different = np.argwhere(np.any(linux != windows, axis=2))
        self.assertEqual(len(different), 0, f"pixels (y, x) differ: {different[:10].tolist()}")

    def test_a_typed_line_is_shown_and_its_value_printed(self):
        program = self.run_windows_script('Print "Name? " 1\nInputLine 1 "string"\n')
        program.focus()
        self.server.run("xdotool", "type", "--delay", "40", "Doya of Spittuie")
        program.wait_for_screen(lambda p: first_row(p) == "Name? Doya of Spittuie")
        program.keys("Return")
        program.wait_for_output('2: "Doya of Spittuie"')
        program.close()
        self.assertEqual(program.wait(timeout=5), 0)

    def test_the_error_dialog_answered_yes_goes_on_and_no_ends_the_program(self):
        for key, goes_on in (("Return", True), ("Escape", False)):
            with self.subTest(key):
                program = self.run_windows_script('Echo "before"\nRaiseError 5\nEcho "after"\n')
                program.answer_box("Unhandled Error #5", key)
                if goes_on:
                    program.wait_for_output('3: "after"')
                    program.close()
                self.assertEqual(program.wait(timeout=5), 0)
                self.assertEqual(test_sound.results(program.output()),
                                 {1: '"before"', 3: '"after"'} if goes_on else {1: '"before"'})

    def test_arguments_in_any_alphabet_reach_the_command_line_intact(self):
        # Wine reads the arguments it is given in the locale's character set.
        program = self.start_windows("scriptrun.exe", "--exit", self.script("CommandLineText\n"),
                                     "Игры Zoë", "游戏", env=dict(self.server.env(),
                                                                 LC_ALL="C.UTF-8"))
        self.assertEqual(program.wait(timeout=10), 0, program.error_output())
        # The runner prints each byte outside ASCII as \xHH.
        printed = test_sound.results(program.output())[1]
        expected = "".join(chr(byte) if byte < 0x80 else f"\\x{byte:02X}"
                           for byte in " Игры Zoë 游戏".encode())
        self.assertTrue(printed.endswith(expected + '"'), printed)

    def test_closing_the_window_ends_the_program_with_code_0_within_a_second(self):
        program = self.run_windows_script('Echo "ready"\nWaitKey\n')
        program.wait_for_output('1: "ready"')
        started = time.monotonic()
        program.close()
        self.assertEqual(program.wait(timeout=5), 0)
        self.assertLess(time.monotonic() - started, 1.0 * TIME_FACTOR)


class DisplayScaleTest(WineTestCase):
    """At a display scale of 200 % (192 dots per inch) the window is sized in physical pixels,
    twice the screen's size, and shows each pixel as a 2 x 2 block."""

    def setUp(self):
        super().setUp()
        self.addCleanup(set_display_dpi, None)
        set_display_dpi(192)

    def test_the_logo_window_is_640_x_400_and_the_linux_logo_doubled_pixel_for_pixel(self):
        linux = self.run_script(LOGO_SCRIPT)
        logo = linux.wait_for_screen(title_logo_shown)
        linux.close()
        self.assertEqual(linux.wait(timeout=5), 0)

        program = self.start_windows("scriptrun.exe", self.script(LOGO_SCRIPT))
        program.find_window()
        shown = program.wait_for_screen(
            lambda pixels: pixels.shape[:2] == (400, 640) and title_logo_shown(pixels[::2, ::2]))
        self.assertEqual(program.window_size(), (640, 400))
        doubled = logo.repeat(2, axis=0).repeat(2, axis=1)
        different = np.argwhere(np.any(shown != doubled, axis=2))
        self.assertEqual(len(different), 0, f"pixels (y, x) differ: {different[:10].tolist()}")
        program.close()
        self.assertEqual(program.wait(timeout=5), 0)


class SoundTest(WineTestCase):
    """The Linux edition's test of a sound played to its end, run by the Windows scriptrun."""

    def run_to_end(self, text, env=None, timeout=20.0):
        program = self.start_windows("scriptrun.exe", "--exit", self.script(text), env=env)
        self.assertEqual(program.wait(timeout=timeout), 0, program.error_output())
        return test_sound.results(program.output())

    linux = test_sound.SoundTest
    test_a_generated_file_plays_and_polls_minus_1_until_it_ends_after_its_length = (
        linux.test_a_generated_file_plays_and_polls_minus_1_until_it_ends_after_its_length)
    del linux


class GameTest(WineTestCase, GameTestCase):
    def start_game(self, sounds=SHORT_SOUNDS):
        """The game from the unzipped zip, its sounds replaced by short ones."""
        unpacked = tempfile.mkdtemp(dir=self.folder.name)
        with zipfile.ZipFile(ZIP) as archive:
            archive.extractall(unpacked)
        folder = os.path.join(unpacked, "pustulon")
        for name, sound in sounds.items():
            with open(os.path.join(folder, name), "wb") as file:
                file.write(sound if isinstance(sound, bytes) else tone_wav(sound))
        program = WineProgram(self.server, os.path.join(folder, "pustulon.exe"), cwd=folder)
        self.programs.append(program)
        program.find_window()
        return program

    def test_the_zipped_game_shows_the_linux_logo_and_plays_to_a_loss_and_its_closing_prompt(self):
        linux = self.start("pustulon")
        linux.find_window()
        logo = linux.wait_for_screen(title_logo_shown)
        linux.kill()

        program = self.start_game()
        self.assertTrue(np.array_equal(program.wait_for_screen(title_logo_shown), logo))
        self.reach_rounds(program)
        lines, row, late = self.lose(program)
        self.assertEqual(lines[row + 1].rstrip(), "face.   You die of starvation.")
        program.keys("n", "Return")
        self.wait_for_text(program, lambda t: t[24].startswith("Press any key to continue"))
        program.keys("space")
        self.assertEqual(program.wait(timeout=5), 0)


if __name__ == "__main__":
    unittest.main()
