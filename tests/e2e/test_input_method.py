"""The system's input method as the program meets it: a composition shown over the window's
top-right corner, its committed text typed once, keys typed meanwhile kept; and a real input
method (IBus with a postfix-accent engine) typed into with xdotool."""

import ctypes
import os
import re
import signal
import subprocess
import time
import unittest

import numpy as np

from harness import TIME_FACTOR, Program, ProgramTestCase, program_path, read_text_cells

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


class DeadKeyTest(ProgramTestCase):
    def start_line_input(self, env=None):
        """The international layout, whose apostrophe key is a dead acute, and a line input
        that has typed an x."""
        self.assertEqual(self.server.run("setxkbmap", "-layout", "us", "-variant", "intl")
                         .returncode, 0)
        program = Program(self.server, [program_path("scriptrun"), self.script(
            'InputLine 1 "string"\nPause 60000\n')], env=env)
        self.programs.append(program)
        program.find_window()
        program.focus()
        # A first key once the window has the focus: the input context follows it.
        program.keys("x")
        program.wait_for_screen(lambda pixels: pixels[:16, :8].any())
        return program

    def test_dead_keys_of_the_keyboard_layout_type_what_the_system_composes_once(self):
        # The system composes the dead acute with e (é), gives an apostrophe with space, and
        # drops it before b, whose key-down then comes without text.
        program = self.start_line_input()
        program.keys("dead_acute", "e", "dead_acute", "space", "dead_acute", "b", "dead_acute",
                     "E", "Return")
        program.wait_for_output("1: ")
        self.assertEqual(keys_read(program.output(), 1), ['"x\\x82\'b\\x90"'])
        program.close()
        self.assertEqual(program.wait(timeout=5), 0)

    def test_dead_keys_the_system_leaves_to_the_program_are_composed_once(self):
        # With the input method named by XMODIFIERS not running, the system composes nothing:
        # the dead key comes as a key-down without a key of SDL's, its text the acute (U+00B4),
        # and the next key as usual. The program composes é; the acute itself, typed by space
        # and before b, has no character in code page 437 and is not stored.
        program = self.start_line_input(dict(self.server.env(), XMODIFIERS="@im=nosuch"))
        program.keys("dead_acute", "e", "dead_acute", "space", "dead_acute", "b", "Return")
        program.wait_for_output("1: ")
        self.assertEqual(keys_read(program.output(), 1), ['"x\\x82b"'])
        program.close()
        self.assertEqual(program.wait(timeout=5), 0)


# Postfix accents: a then an apostrophe composes á.
ENGINE = "m17n:t:latn-post"
PR_SET_CHILD_SUBREAPER = 36


def processes_adopted():
    """Our children: daemons that detached from their parents are reparented to this process."""
    children = []
    for entry in os.listdir("/proc"):
        try:
            with open(f"/proc/{entry}/stat") as stat:
                parent = int(stat.read().rsplit(")", 1)[1].split()[1])
        except (OSError, ValueError, IndexError):
            continue
        if parent == os.getpid():
            children.append(int(entry))
    return children


class RealInputMethodTest(ProgramTestCase):
    """A session bus and an IBus daemon of the test's own, in their own process groups, with
    their output kept away from the test's. Whatever they leave behind, detached or not, is
    ended by its id at the end."""

    def setUp(self):
        super().setUp()
        # Daemons that detach stay the test's children, so that none outlives it.
        ctypes.CDLL(None).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
        self.session = []
        bus = os.path.join(self.folder.name, "bus")
        self.env = self.server.env()
        # No accessibility bus (it would keep the test's output open), no settings daemon, and
        # IBus's files in the test's folder.
        self.env.update(NO_AT_BRIDGE="1", GTK_A11Y="none", GSETTINGS_BACKEND="memory",
                        XDG_CONFIG_HOME=self.folder.name, XDG_CACHE_HOME=self.folder.name,
                        DBUS_SESSION_BUS_ADDRESS="unix:path=" + bus)
        self.start_daemon("dbus-daemon", "--session", "--nofork", "--nopidfile",
                          "--address=unix:path=" + bus)
        self.wait_until(lambda: os.path.exists(bus), "the session bus never started")
        self.start_daemon("ibus-daemon", "--replace", "--panel=disable")
        self.set_engine()

    def start_daemon(self, *arguments):
        self.session.append(subprocess.Popen(
            arguments, env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, start_new_session=True))

    def tearDown(self):
        # The programs go before their session; their output stays for the sanitizer check.
        for program in self.programs:
            program.process.kill()
        for daemon in self.session:
            try:
                os.killpg(daemon.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            daemon.wait(timeout=10)
        for pid in processes_adopted():
            if all(pid != daemon.pid for daemon in self.session):
                try:
                    os.kill(pid, signal.SIGKILL)
                    os.waitpid(pid, 0)
                except (ProcessLookupError, ChildProcessError):
                    pass
        super().tearDown()

    def wait_until(self, condition, failure, timeout=20.0):
        deadline = time.monotonic() + timeout * TIME_FACTOR
        while not condition():
            if time.monotonic() > deadline:
                raise AssertionError(failure)
            time.sleep(0.1)

    def ibus(self, *arguments):
        return subprocess.run(["ibus", *arguments], env=self.env, stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, timeout=10 * TIME_FACTOR)

    def set_engine(self):
        """Sets the engine until IBus names it as the current one. The setting command's own
        exit code is no guide: it fails after the engine is set when it cannot set the X
        keyboard layout."""
        def engine_set():
            self.ibus("engine", ENGINE)
            return self.ibus("engine").stdout.strip() == ENGINE
        self.wait_until(engine_set, "IBus never took the engine " + ENGINE)

    def test_an_accent_composed_by_the_engine_is_shown_then_typed_once(self):
        env = dict(self.env, SDL_IM_MODULE="ibus")
        program = Program(self.server, [program_path("scriptrun"), self.script(
            'InputLine 1 "string"\n'
            'Pause 60000\n')], env=env)
        self.programs.append(program)
        program.find_window()
        program.focus()
        # The engine follows the focused input context.
        self.set_engine()
        # A first key that the engine passes through: once it shows, the input context has the
        # focus and the engine is attached to it. A key that comes before that is lost in the
        # input method, on a busy machine for seconds: it is pressed again until one shows, and
        # those still on their way may show later.
        for presses in range(1, 11):
            program.keys("x")
            try:
                program.wait_for_screen(
                    lambda pixels: read_text_cells(pixels, 80, 1)[0].startswith("x"), timeout=3)
                break
            except AssertionError:
                continue
        else:
            self.fail("no key reached the program through the input method")
        program.keys("a", "apostrophe")
        program.wait_for_screen(lambda pixels: white_pixels(corner(pixels)) > 100)
        self.assertNotIn("1: ", program.output())
        # Return commits the composition and then ends the line.
        program.keys("Return")
        program.wait_for_output("1: ", timeout=5)
        [line] = keys_read(program.output(), 1)
        self.assertRegex(line, rf'^"x{{1,{presses}}}\\xA0"$', "the accent typed once, last")
        program.wait_for_screen(lambda pixels: white_pixels(corner(pixels)) == 0, timeout=2)
        program.close()
        self.assertEqual(program.wait(timeout=5), 0)


if __name__ == "__main__":
    unittest.main()
