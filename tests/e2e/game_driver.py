"""Playing the game in the end-to-end tests: starting it from a program folder of its own with
short sounds, reading its screens (the text, the brand shown, the title logo) and playing it
through the story and the rounds to a loss or a win. The game's own tests use it, and so do the
package test, the fault runs, the screenshots, the benchmarks' figures and the web and Windows
editions' tests."""

import io
import math
import os
import shutil
import struct
import sys
import tempfile
import time
import wave

from harness import (FONT_8X8, TIME_FACTOR, Program, ProgramTestCase, program_path,
                     read_text_cells, without_text_cursor)

GOOD_BRANDS = ("Super Zit Killer", "No-Zittle")
FORBIDDEN_BRANDS = ("Coxy", "Smearisil")
STORY_LAST_ROW = "Press any key to play."

# Seconds each sound of the quick program folder lasts.
SHORT_SOUNDS = {"fhg.wav": 2.0, "zit.wav": 1.5, "tryagain.wav": 0.3, "doya.wav": 0.3}


def tone_wav(seconds):
    """The bytes of a WAV file of a quiet 440 Hz tone, 22050 Hz 16-bit mono."""
    rate = 22050
    frames = b"".join(struct.pack("<h", int(3000 * math.sin(2 * math.pi * 440 * i / rate)))
                      for i in range(int(rate * seconds)))
    file = io.BytesIO()
    with wave.open(file, "wb") as sound:
        sound.setnchannels(1)
        sound.setsampwidth(2)
        sound.setframerate(rate)
        sound.writeframes(frames)
    return file.getvalue()


def wait_for_fresh_brand(program, wanted, timeout=60.0, until=None):
    """Waits until a brand of `wanted` appears: seen on a screenshot after one without it, so
    that it is at most one screenshot old and a key sent now most likely lands while it is
    shown. Returns what shown_brand gives, or None once the screen's text lines meet `until`."""
    deadline = time.monotonic() + timeout * TIME_FACTOR
    # What shows at the start may have been up for a while: only a change seen here counts.
    last = shown_brand(text(program.screenshot()))
    while time.monotonic() < deadline:
        lines = text(program.screenshot())
        if until is not None and until(lines):
            return None
        brand = shown_brand(lines)
        if brand != last and brand and brand[0] in wanted:
            return brand
        last = brand
        time.sleep(0.05)
    raise AssertionError(f"no fresh brand among {wanted}")


def without_star_border(pixels):
    """The text screen without the story's star border (rows 1 and 22, columns 1 and 80), which
    moves all the time, nor the blinking cursor; other pictures unchanged."""
    if pixels.shape[:2] != (400, 640):
        return pixels
    still = without_text_cursor(pixels)
    still[0:16] = still[21 * 16:22 * 16] = 0
    still[:, 0:8] = still[:, 79 * 8:80 * 8] = 0
    return still


def text(pixels):
    return read_text_cells(pixels, 80, 25)


def title_logo_shown(pixels):
    """Whether the screen is the 320 x 200 title logo with its maker's name written in."""
    return (pixels.shape[:2] == (200, 320) and
            read_text_cells(pixels, 40, 25, FONT_8X8, 8, 8)[20][18:23] == "Games")


def shown_brand(lines):
    """(brand, row, column) of the brand name on the screen (1-based), or None."""
    for row, line in enumerate(lines, start=1):
        for brand in GOOD_BRANDS + FORBIDDEN_BRANDS:
            if line.strip() == brand:
                return brand, row, line.index(brand) + 1
    return None


def asked_to_dare(lines):
    """The row (1-based) of the brand whose press lost, once the question after the loss shows
    three rows below it; else None."""
    for index, line in enumerate(lines):
        if line.startswith("Do you dare? "):
            return index - 3
    return None


def won(lines):
    return lines[0].strip().startswith("You've beaten")


class GameTestCase(ProgramTestCase):
    def start_game(self, sounds=SHORT_SOUNDS, folder=None, env=None):
        """The game from a program folder of its own (made unless given) with the given sounds:
        each a tone of so many seconds, or the file's bytes."""
        folder = folder or tempfile.mkdtemp(dir=self.folder.name)
        shutil.copy(program_path("pustulon"), folder)
        for name, sound in sounds.items():
            with open(os.path.join(folder, name), "wb") as file:
                file.write(sound if isinstance(sound, bytes) else tone_wav(sound))
        program = Program(self.server, [os.path.join(folder, "pustulon")], env=env)
        self.programs.append(program)
        program.find_window()
        return program

    def wait_for_pixels(self, program, condition, timeout=15.0):
        """Waits for a settled text screen whose rows satisfy condition; gives its pixels."""
        return program.wait_for_screen(lambda p: p.shape[:2] == (400, 640) and
                                       condition(text(p)), timeout=timeout,
                                       still_part=without_star_border)

    def wait_for_text(self, program, condition, timeout=15.0):
        return text(self.wait_for_pixels(program, condition, timeout))

    def reach_story(self, program):
        lines = self.wait_for_text(program, lambda t: t[23].strip() == STORY_LAST_ROW)
        program.focus()
        return lines

    def reach_rounds(self, program):
        self.reach_story(program)
        program.keys("space")
        return self.wait_for_text(program, lambda t: shown_brand(t) is not None)

    def wait_for_fresh_brand(self, program, wanted, timeout=60.0, until=None):
        return wait_for_fresh_brand(program, wanted, timeout, until)

    def end(self, program):
        started = time.monotonic()
        program.close()
        self.assertEqual(program.wait(timeout=5), 0)
        self.assertLess(time.monotonic() - started, 1.0 * TIME_FACTOR)

    def press_on_fresh_brand(self, program, wanted):
        """Presses on a brand of `wanted` just after it appears; gives the settled screen's
        lines once the press has told (the loss's question, the win, or the next round) and
        whether it pressed. A press that a stalled machine delivers after its brand has gone
        counts in the next round, even after this wait has seen the brand change: a loss or a
        win it brings is then given back without another press."""

        def told(lines):
            return asked_to_dare(lines) is not None or won(lines)

        brand = self.wait_for_fresh_brand(program, wanted, until=told)
        if brand is None:
            return self.wait_for_text(program, told), False
        program.keys("space")
        return self.wait_for_text(program, lambda t: told(t) or shown_brand(t) != brand), True

    def lose(self, program, presses=15):
        """Presses on forbidden brands until one loses; returns the screen's text lines, the
        brand's row and how many earlier presses came late and scored. Fewer than twenty
        presses cannot win."""
        for late in range(presses):
            lines, pressed = self.press_on_fresh_brand(program, FORBIDDEN_BRANDS)
            row = asked_to_dare(lines)
            if row is not None:
                # Without a press of its own, the loss is the last press's, which came late.
                return lines, row, late if pressed else late - 1
            print("a press on a forbidden brand came after it had gone", file=sys.stderr,
                  flush=True)
        self.fail(f"{presses} presses on forbidden brands did not lose")

    def score(self, program):
        """Presses on a good brand; true when the press scored. A press that a stalled machine
        delivers on a later, forbidden brand loses: then the game is played again."""
        if asked_to_dare(self.press_on_fresh_brand(program, GOOD_BRANDS)[0]) is None:
            return True
        print("a press on a good brand came after it had gone and lost", file=sys.stderr,
              flush=True)
        program.keys("y", "Return")
        return False
