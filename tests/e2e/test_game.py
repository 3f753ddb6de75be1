"""The game as a player meets it: the title logo, the title and story, the rounds, both
endings and the closing prompt. Most tests run a copy of the program folder with short sounds,
so that the logo and the title sting pass quickly."""

import os
import signal
import subprocess
import time
import unittest

import numpy as np

from game_driver import (SHORT_SOUNDS, STORY_LAST_ROW, GameTestCase, shown_brand, text,
                         title_logo_shown, tone_wav)
from harness import FONT_8X8, TIME_FACTOR, read_text_cells

BLACK, CYAN, MAGENTA, LIGHT_GREY = (0, 0, 0), (0, 0xAA, 0xAA), (0xAA, 0, 0xAA), (0xAA, 0xAA, 0xAA)
WHITE, GREY, RED = (0xFF, 0xFF, 0xFF), (0xAA, 0xAA, 0xAA), (0xAA, 0, 0)

# Sound files that are no whole sound: the game must play on through every one.
BROKEN_SOUNDS = {
    "missing": None,
    "empty": b"",
    "header without samples": tone_wav(0.5)[:44],
    "cut in the middle of the samples": tone_wav(0.5)[:11000],
    "a header promising more than follows, then noise":
        b"RIFF\xff\xff\xff\x7fWAVEfmt " + bytes(range(256)) * 8,
    "text": b"this is not a sound\n",
}


def ink_colour(pixels, row, column):
    """The colour of the ink in a text cell (1-based row and column)."""
    cell = pixels[(row - 1) * 16:row * 16, (column - 1) * 8:column * 8].reshape(-1, 3)
    colours = [tuple(int(c) for c in colour) for colour in np.unique(cell, axis=0)]
    return next(colour for colour in colours if colour != BLACK)


class TitleTest(GameTestCase):
    def test_the_title_logo_is_the_four_colour_picture_with_the_makers_name(self):
        # The program as built, with its own jingle under the logo.
        program = self.start("pustulon")
        program.find_window()
        pixels = program.wait_for_screen(title_logo_shown, timeout=10)
        colours = {tuple(int(c) for c in colour) for colour in np.unique(pixels.reshape(-1, 3),
                                                                          axis=0)}
        self.assertLessEqual(colours, {BLACK, CYAN, MAGENTA, LIGHT_GREY})

        def near(x, y, colour):
            area = pixels[y - 1:y + 2, x - 1:x + 2].reshape(-1, 3)
            return any(tuple(int(c) for c in pixel) == colour for pixel in area)

        landmarks = [
            ((210, 100), CYAN, "the big globe's right edge"),
            ((110, 100), CYAN, "the big globe's left edge"),
            ((160, 50), CYAN, "the big globe's top"),
            ((51, 51), MAGENTA, "the top left globe's rim"),
            ((268, 148), MAGENTA, "the bottom right globe's rim"),
            ((100, 68), CYAN, "the falling diagonal"),
            ((100, 131), CYAN, "the rising diagonal"),
            ((160, 30), CYAN, "the box's top edge"),
            ((160, 169), CYAN, "the box's bottom edge"),
            ((30, 100), CYAN, "the box's left edge"),
        ]
        for (x, y), colour, what in landmarks:
            self.assertTrue(near(x, y, colour), what)
        self.assertEqual(tuple(int(c) for c in pixels[5, 5]), BLACK)
        words = read_text_cells(pixels, 40, 25, FONT_8X8, 8, 8)
        self.assertEqual(words[4][13:23], "Fernhollow")
        self.assertEqual(words[20][18:23], "Games")
        self.end(program)

    def test_the_title_shows_alone_while_its_sting_plays_then_the_story(self):
        # A sting long enough for the key below to land during it on a busy machine.
        program = self.start_game(sounds={**SHORT_SOUNDS, "zit.wav": 4.0 * TIME_FACTOR})
        title = self.wait_for_text(program, lambda t: t[3].strip() == "The Pustulon")
        self.assertEqual(title[3].index("The Pustulon"), 34)
        self.assertTrue(all(line.strip() == "" for line in title[4:]))
        program.focus()
        program.keys("space")  # during the sting: drained before the story waits
        self.assertTrue(all(line.strip() == "" for line in text(program.screenshot())[4:]),
                        "the key came after the sting, when the story showed")
        pixels = self.wait_for_pixels(program, lambda t: t[23].strip() == STORY_LAST_ROW)
        lines = text(pixels)
        self.assertEqual(ink_colour(pixels, 4, 35), WHITE)
        story = {
            6: "You are Doya.  You have moved to Kookie's home planet of Spittuie.",
            8: "your face.",
            15: "Get to it already!!!!!!",
            24: STORY_LAST_ROW,
        }
        for row, line in story.items():
            column = round(41 - len(line) / 2)
            self.assertEqual(lines[row - 1][column - 1:column - 1 + len(line)], line, row)
            self.assertEqual(ink_colour(pixels, row, column), GREY, row)
        self.assertEqual(lines[7].index("your face."), 35, "ties go to the even column")
        # The border of stars runs: a later screenshot differs on the top row.
        first = text(program.screenshot())[0]
        deadline = time.monotonic() + 5 * TIME_FACTOR
        second = first
        while second == first and time.monotonic() < deadline:
            time.sleep(0.05)
            second = text(program.screenshot())[0]
        self.assertNotEqual(first, second)
        self.assertEqual(set(first.strip()) | set(second.strip()), {"*", " "})
        self.assertEqual(ink_colour(pixels, 1, lines[0].index("*") + 1), RED)
        # The key typed during the sting did not start the game.
        time.sleep(1.0)
        self.assertEqual(text(program.screenshot())[23].strip(), STORY_LAST_ROW)
        self.end(program)

    def test_without_its_sound_files_the_game_goes_straight_to_the_story(self):
        program = self.start_game(sounds={})
        started = time.monotonic()
        self.reach_story(program)
        # Start-up and the title take about two seconds; a wait for a sound that never opened
        # would never end.
        self.assertLess(time.monotonic() - started, 6.0 * TIME_FACTOR)
        self.end(program)


class StalledSoundDeviceTest(GameTestCase):
    """A sound device that stops taking samples, as a hung sound server or a headset that drops
    away does: SDL's disk driver writes into a pipe whose reader stops (or never comes). The game
    goes on, silent, and a close still ends it at once."""

    def start_game_on_pipe(self, with_reader=True):
        pipe = os.path.join(self.folder.name, "sound-device")
        os.mkfifo(pipe)
        reader = None
        if with_reader:
            reader = subprocess.Popen(["cat", pipe], stdout=subprocess.DEVNULL)
            self.addCleanup(reader.wait)
            self.addCleanup(reader.kill)
        env = self.server.env()
        env.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=pipe)
        return self.start_game(env=env), reader

    def test_a_reader_stopped_at_the_title_holds_neither_the_sounds_nor_the_close(self):
        program, reader = self.start_game_on_pipe()
        started = time.monotonic()
        reader.send_signal(signal.SIGSTOP)
        # The logo's jingle and the title's sting, each ending by the clock once the pipe is
        # full, and the start-up around them.
        sounds = SHORT_SOUNDS["fhg.wav"] + SHORT_SOUNDS["zit.wav"]
        self.reach_story(program)
        self.assertLess(time.monotonic() - started, (sounds + 3.0) * TIME_FACTOR)
        self.end(program)

    def test_a_reader_stopped_during_the_story_leaves_the_rounds_and_their_sounds_playing(self):
        program, reader = self.start_game_on_pipe()
        self.reach_story(program)
        reader.send_signal(signal.SIGSTOP)
        program.keys("space")
        self.wait_for_text(program, lambda t: shown_brand(t) is not None)
        # A loss plays its sound and waits for it before it asks.
        self.lose(program)
        self.end(program)

    def test_a_device_that_never_opens_is_left_behind_and_the_game_plays_without_sound(self):
        program, _ = self.start_game_on_pipe(with_reader=False)
        self.reach_rounds(program)
        self.assertIn("The sound device did not open within 2 seconds", program.error_output())
        self.end(program)


class BrokenSoundFilesTest(GameTestCase):
    def test_the_game_plays_from_the_title_to_the_closing_prompt_whatever_its_sound_files(self):
        for kind, content in BROKEN_SOUNDS.items():
            with self.subTest(kind):
                sounds = {} if content is None else {name: content for name in SHORT_SOUNDS}
                program = self.start_game(sounds=sounds)
                self.reach_rounds(program)
                self.lose(program)
                program.keys("n", "Return")
                self.wait_for_text(program,
                                   lambda t: t[24].startswith("Press any key to continue"))
                program.keys("space")
                self.assertEqual(program.wait(timeout=5), 0)


class RoundsTest(GameTestCase):
    def test_a_press_on_a_forbidden_name_loses_and_no_ends_with_the_closing_prompt(self):
        program = self.start_game()
        self.reach_rounds(program)
        lines, row, late = self.lose(program)
        self.assertEqual(lines[row].rstrip(),
                         "AHHHH!!!!!  You've tried that.  The zit thrives and engulfs your whole")
        self.assertEqual(lines[row + 1].rstrip(), "face.   You die of starvation.")
        self.assertEqual(lines[row + 2][:18], f"Your score is  {late} .")
        program.keys("n", "Return")
        lines = self.wait_for_text(program,
                                   lambda t: t[24].startswith("Press any key to continue"))
        # Near the bottom the text view scrolls: read the last lines above the prompt.
        written = [line.rstrip() for line in lines[:24] if line.strip()]
        self.assertEqual(written[-2:], ["Do you dare? n", "The zit prevails once again!"])
        program.keys("space")
        self.assertEqual(program.wait(timeout=5), 0)

    def test_yes_plays_again_and_a_press_on_a_good_name_scores(self):
        program = self.start_game()
        self.reach_rounds(program)
        self.lose(program)
        program.keys("y", "Return")
        while not self.score(program):
            pass
        lines, row, late = self.lose(program)
        self.assertEqual(lines[row + 2][:18], f"Your score is  {1 + late} .")
        self.end(program)

    def test_twenty_good_presses_win(self):
        program = self.start_game()
        self.reach_rounds(program)
        # Each press scores in the round that reads it, unless that round's brand is forbidden.
        scored = 0
        while scored < 20:
            scored = scored + 1 if self.score(program) else 0
        lines = self.wait_for_text(program, lambda t: t[2].startswith("Do you want to play again? "))
        # The last name stays on the screen: read the centred texts' own columns.
        self.assertEqual(lines[0][6:74],
                         "You've beaten the pustulon!!  Now you can show your face at cocktail")
        self.assertEqual(lines[1][36:44], "parties!")
        program.keys("n", "Return")
        lines = self.wait_for_text(program,
                                   lambda t: t[24].startswith("Press any key to continue"))
        self.assertEqual(lines[3].rstrip(), "Well, you can always order SUPER PUSTULON, right?")
        self.end(program)


class ClosingTest(GameTestCase):
    def test_closing_the_window_in_each_state_ends_the_game(self):
        states = {
            "title logo": lambda program: program.wait_for_screen(
                lambda p: p.shape[:2] == (200, 320)),
            "story": self.reach_story,
            "round": self.reach_rounds,
            "the question after a loss": lambda program: (self.reach_rounds(program),
                                                          self.lose(program)),
        }
        for state, reach in states.items():
            with self.subTest(state):
                program = self.start_game()
                try:
                    reach(program)
                    self.end(program)
                finally:
                    # Left running, a failed state's game would take the next one's keys.
                    program.kill()


if __name__ == "__main__":
    unittest.main()
