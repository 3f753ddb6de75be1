"""Takes the README's screenshots by playing the game through the end-to-end harness: the title
logo, the story, a round and the loss screen, written as PNG files into docs/screenshots.
`make screenshots` builds the game and runs this."""

import os

import numpy as np
from PIL import Image

from harness import PROJECT
from game_driver import GameTestCase, shown_brand, text, title_logo_shown

FOLDER = os.path.join(PROJECT, "docs", "screenshots")
WIDTH = 640


def save(pixels, name):
    # The logo's 320 x 200 screen is enlarged in square pixels to the width of the others.
    factor = WIDTH // pixels.shape[1]
    enlarged = np.repeat(np.repeat(pixels, factor, axis=0), factor, axis=1)
    Image.fromarray(enlarged).save(os.path.join(FOLDER, name + ".png"), optimize=True)
    print("wrote", os.path.relpath(os.path.join(FOLDER, name + ".png"), PROJECT))


def main():
    os.makedirs(FOLDER, exist_ok=True)
    session = GameTestCase()
    session.setUp()
    try:
        program = session.start_game()
        save(program.wait_for_screen(title_logo_shown), "title-logo")
        session.reach_story(program)
        save(program.screenshot(), "story")
        program.keys("space")
        save(program.wait_for_screen(lambda p: p.shape[:2] == (400, 640) and
                                     shown_brand(text(p)) is not None), "round")
        session.lose(program)
        save(program.screenshot(), "loss")
    finally:
        session.tearDown()


if __name__ == "__main__":
    main()
