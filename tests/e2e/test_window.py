"""The program's window: size, first screen, closing, working directory."""

import time
import unittest

import numpy as np

from harness import TIME_FACTOR, ProgramTestCase, read_text_cells


class WindowTest(ProgramTestCase):
    def test_the_window_opens_on_the_empty_text_screen_and_closes_with_exit_code_0(self):
        program = self.run_script("")
        self.assertEqual(program.window_size(), (640, 400))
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

    @staticmethod
    def _build_dir():
        from harness import BUILD
        import os
        return os.path.realpath(BUILD)


if __name__ == "__main__":
    unittest.main()
