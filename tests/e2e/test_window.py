"""The program's window: size, first screen, closing, working directory, and what the player does
to it: resizing, covering, minimising, full screen."""

import subprocess
import time
import unittest

import numpy as np

from harness import TIME_FACTOR, ProgramTestCase, read_text_cells

# A text screen with no cursor to blink, and a 320 x 200 four-colour picture.
TEXT_SCREEN = 'SetCursorPosition - - 0\nPrintText "Hello after a minimise" 1\n'
PICTURE_SCREEN = ("SetScreenMode 1\nDrawLine 10 10 300 190 1\nDrawCircle 160 100 60 2\n"
                  "DrawCircle 160 100 30 3\nDrawLine 0 199 319 0 3\n")
SCREENS = [("text screen", TEXT_SCREEN, (400, 640)),
           ("320 x 200 screen", PICTURE_SCREEN, (200, 320))]


def minimum_size(program):
    """The smallest size the window lets a window manager give it, as (width, height)."""
    hints = program.server.run("xprop", "-id", str(program.window), "WM_NORMAL_HINTS").stdout
    for line in hints.splitlines():
        if "minimum size:" in line:
            width, _, height = line.partition("minimum size:")[2].split()
            return int(width), int(height)
    return None


def wait_for_place(program, place):
    deadline = time.monotonic() + 5 * TIME_FACTOR
    while program.window_place() != place and time.monotonic() < deadline:
        time.sleep(0.05)
    return program.window_place()


class WindowTest(ProgramTestCase):
    def test_the_window_opens_on_the_empty_text_screen_and_closes_with_exit_code_0(self):
        program = self.run_script("")
        self.assertEqual(program.window_size(), (640, 400))
        self.assertEqual(minimum_size(program), (640, 400), "smaller would drop rows of text")
        pixels = program.wait_for_screen(lambda p: p.shape[:2] == (400, 640))
        self.assertTrue(np.all(pixels == 0), "the empty text screen is black")

        started = time.monotonic()
        program.close()
        self.assertEqual(program.wait(timeout=5), 0)
        self.assertLess(time.monotonic() - started, 1.0 * TIME_FACTOR)

    def test_mode_1_makes_the_window_320_by_200(self):
        program = self.run_script("SetScreenMode 1\n")
        deadline = time.monotonic() + 5
        while program.window_size() != (320, 200) and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertEqual(program.window_size(), (320, 200))
        self.assertEqual(minimum_size(program), (320, 200))
        program.close()
        self.assertEqual(program.wait(timeout=5), 0)

    def test_working_directory_is_the_programs_folder(self):
        program = self.start("scriptrun", "--exit", self.script("WorkingDirectory\n"),
                             cwd=self.folder.name)
        self.assertEqual(program.wait(timeout=10), 0)
        self.assertEqual(program.output().strip(), f'1: "{self._build_dir()}"')

    def test_text_written_to_the_page_reads_back_cell_by_cell(self):
        # Cells of the first text page, poked into low memory: "Hi" in white on blue at row 2.
        program = self.run_script(
            "PokeMemory 0xB80A0 0x48\nPokeMemory 0xB80A1 0x1F\n"
            "PokeMemory 0xB80A2 0x69\nPokeMemory 0xB80A3 0x1F\n")
        pixels = program.wait_for_screen(
            lambda p: read_text_cells(p, 80, 25)[1].startswith("Hi"))
        lines = read_text_cells(pixels, 80, 25)
        self.assertEqual(lines[1][:3], "Hi ")
        self.assertEqual(lines[0].strip(), "")
        self.assertEqual(tuple(pixels[16, 0]), (0x00, 0x00, 0xAA), "blue background")
        program.close()
        self.assertEqual(program.wait(timeout=5), 0)

    def test_a_resized_window_shows_the_page_in_square_pixels_centred_on_black(self):
        # "Hi" in white on blue at row 2; a key then sets the 320 x 200 mode.
        program = self.run_script(
            "PokeMemory 0xB80A0 0x48\nPokeMemory 0xB80A1 0x1F\n"
            "PokeMemory 0xB80A2 0x69\nPokeMemory 0xB80A3 0x1F\nWaitKey\nSetScreenMode 1\n")
        page = program.wait_for_screen(lambda p: p.shape[:2] == (400, 640) and
                                       read_text_cells(p, 80, 25)[1].startswith("Hi"))
        cases = [
            # window size, where the 640 x 400 page lands: x, y, width, height
            ((1280, 1000), (0, 100, 1280, 800), "doubled, centred down"),
            ((1000, 500), (180, 50, 640, 400), "one to one where twice does not fit"),
            # Past the window's minimum size, as a window manager that ignores it may make it.
            ((320, 300), (0, 50, 320, 200), "halved to fit a smaller window"),
        ]
        # Screenshots hold only what lies on the screen: the larger windows start at its corner.
        program.server.run("xdotool", "windowmove", str(program.window), "0", "0")
        for (width, height), (x, y, shown_width, shown_height), what in cases:
            with self.subTest(what):
                # Each window pixel shows the page pixel it lies on; black all around.
                rows = np.arange(shown_height) * 400 // shown_height
                columns = np.arange(shown_width) * 640 // shown_width
                expected = np.zeros((height, width, 3), dtype=np.uint8)
                expected[y:y + shown_height, x:x + shown_width] = page[rows][:, columns]
                program.server.run("xdotool", "windowsize", str(program.window), str(width),
                                   str(height))
                program.wait_for_screen(lambda p: np.array_equal(p, expected))
        # A new screen mode brings the window back to that mode's size.
        program.focus()
        program.keys("space")
        deadline = time.monotonic() + 5 * TIME_FACTOR
        while program.window_size() != (320, 200) and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertEqual(program.window_size(), (320, 200))
        program.close()
        self.assertEqual(program.wait(timeout=5), 0)

    def test_a_hand_over_name_that_is_no_regular_file_neither_blocks_nor_floods_start_up(self):
        from harness import BUILD
        import os
        # The program folder is where the hand-over file is looked for.
        cases = [("chainfif.tmp", lambda path: os.mkfifo(path)),
                 ("chainzer.tmp", lambda path: os.symlink("/dev/zero", path))]
        for name, make in cases:
            with self.subTest(name):
                path = os.path.join(BUILD, name)
                make(path)
                self.addCleanup(os.remove, path)
                program = self.start("pustulon", "(unique-tag:=/@*$+-)" + name)
                program.find_window()
                started = time.monotonic()
                program.close()
                self.assertEqual(program.wait(timeout=5), 0)
                self.assertLess(time.monotonic() - started, 1.0 * TIME_FACTOR)
                self.assertTrue(os.path.lexists(path))

    def test_an_uncovered_or_restored_window_shows_its_picture_again_at_once(self):
        for what, script, shape in SCREENS:
            with self.subTest(what):
                program = self.run_script(script)
                before = program.wait_for_screen(lambda p: p.shape[:2] == shape and p.any())
                window = str(program.window)
                program.server.run("xdotool", "windowmove", window, "0", "0")
                wait_for_place(program, (0, 0, shape[1], shape[0]))
                # Minimised and restored: the window system drops what the window showed, and
                # nothing on the page changes that would draw it again.
                program.server.run("xdotool", "windowunmap", "--sync", window)
                program.server.run("xdotool", "windowmap", "--sync", window)
                program.wait_for_screen(lambda p: np.array_equal(p, before))
                # Another window laid over it and taken away again.
                cover = subprocess.Popen(["xlogo", "-geometry", "700x500+0+0"],
                                         env=program.server.env())
                try:
                    program.wait_for_screen(lambda p: not np.array_equal(p, before))
                finally:
                    cover.kill()
                    cover.wait()
                program.wait_for_screen(lambda p: np.array_equal(p, before))
                program.close()
                self.assertEqual(program.wait(timeout=5), 0)

    @staticmethod
    def _build_dir():
        from harness import BUILD
        import os
        return os.path.realpath(BUILD)


class FullScreenTest(ProgramTestCase):
    # One display mode far larger than the screens, as Xvfb and most desktops offer today.
    screen_size = (1920, 1080)

    def test_full_screen_enlarges_in_whole_steps_and_gives_the_window_back(self):
        # the screen, its page in pixels (rows, columns), and how much larger full screen is
        cases = [("text screen", TEXT_SCREEN, (400, 640), 2),
                 ("320 x 200 screen, doubled and then twice again", PICTURE_SCREEN, (200, 320), 4)]
        players_place = (100, 50, 1000, 700)
        for what, script, shape, factor in cases:
            with self.subTest(what):
                program = self.run_script(script + 'WaitKey\nPrintText "Typed" 1\n')
                page = program.wait_for_screen(lambda p: p.shape[:2] == shape and p.any())
                window = str(program.window)
                program.server.run("xdotool", "windowmove", window, *map(str, players_place[:2]))
                program.server.run("xdotool", "windowsize", window, *map(str, players_place[2:]))
                self.assertEqual(wait_for_place(program, players_place), players_place)

                program.focus()
                program.keys("alt+Return")
                expected = np.zeros((1080, 1920, 3), dtype=np.uint8)
                height, width = shape[0] * factor, shape[1] * factor
                top, left = (1080 - height) // 2, (1920 - width) // 2
                expected[top:top + height, left:left + width] = (
                    page.repeat(factor, axis=0).repeat(factor, axis=1))
                program.wait_for_screen(lambda p: np.array_equal(p, expected))

                if shape == (400, 640):
                    # Text printed in full screen shows there, enlarged like the rest.
                    program.keys("space")
                    program.wait_for_screen(lambda p: read_text_cells(
                        p[top:top + height:factor, left:left + width:factor], 80, 25)[1]
                        .startswith("Typed"))

                # The only mode is no 4:3 one: the next press goes back to the window.
                program.keys("alt+Return")
                self.assertEqual(wait_for_place(program, players_place), players_place)
                program.close()
                self.assertEqual(program.wait(timeout=5), 0)

if __name__ == "__main__":
    unittest.main()
