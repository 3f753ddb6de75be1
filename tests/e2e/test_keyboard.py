"""The keyboard seen by the program: keys typed in the window, the codes it reads, the key
buffer's size, key repeat, the pause key, and line input on the screen."""

import re
import time
import unittest

import numpy as np

from harness import TIME_FACTOR, ProgramTestCase, read_text_cells

# Keys typed with xdotool and the code the program reads for each (as the runner quotes it).
KEY_CODES = [
    (["a"], '"a"'),
    (["shift+a"], '"A"'),
    (["ctrl+a"], '"\\x01"'),
    (["alt+a"], '"\\x00\\x1E"'),
    (["ctrl+2"], '"\\x00\\x03"'),
    (["ctrl+6"], '"\\x1E"'),
    (["shift+Tab"], '"\\x00\\x0F"'),
    (["ctrl+Return"], '"\\x0A"'),
    (["ctrl+BackSpace"], '"\\x7F"'),
    (["F1"], '"\\x00;"'),
    (["Up"], '"\\x00H"'),
    # xdotool switches Num Lock on to type KP_8 and leaves it on; the Num_Lock key switches it
    # off again, and the same key then sends KP_Up.
    (["KP_8"], '"8"'),
    (["Num_Lock", "KP_Up"], '"\\x00H"'),
]


def values(output):
    """Every printed value, in order, as (line, value)."""
    return [(int(line), value) for line, value in re.findall(r"^(\d+): (.*)$", output, re.M)]


class KeyboardTest(ProgramTestCase):
    def ready(self, script):
        program = self.run_script(script)
        program.focus()
        return program

    def end(self, program):
        program.close()
        self.assertEqual(program.wait(timeout=5), 0)

    def test_each_key_gives_its_code(self):
        program = self.ready("WaitKey\n" * len(KEY_CODES))
        for line, (keys, code) in enumerate(KEY_CODES, start=1):
            program.keys(*keys)
            program.wait_for_output(f"{line}: ")
            self.assertEqual(values(program.output())[-1], (line, code), keys)
        self.end(program)

    def test_alt_held_with_keypad_6_and_5_gives_a(self):
        program = self.ready("WaitKey\n")
        # Alt held while 6 and 5 are typed on the keypad gives character 65 when Alt goes up.
        # The keypad keys go by key code (85 is keypad 6, 84 keypad 5 in the server's keymap):
        # named by key symbol, xdotool would press Num Lock around each of them, and a Num Lock
        # press ends the Alt-code entry as on a real keyboard.
        self.server.run("xdotool", "keydown", "Alt_L", "sleep", "0.1", "key", "85", "sleep",
                        "0.1", "key", "84", "sleep", "0.1", "keyup", "Alt_L")
        line = 1
        program.wait_for_output(f"{line}: ")
        self.assertEqual(values(program.output())[-1], (line, '"A"'))
        self.end(program)

    def test_the_buffer_keeps_the_first_fifteen_of_sixteen_quick_keys(self):
        program = self.ready('Echo "ready"\nPause 3000\n' + "ReadKeyNoWait\n" * 16)
        program.wait_for_output('1: "ready"')
        self.server.run("xdotool", "type", "--delay", "30", "abcdefghijklmnop")
        program.wait_for_output("18: ")
        read = [value for _, value in values(program.output())[1:]]
        self.assertEqual(read, [f'"{c}"' for c in "abcdefghijklmno"] + ['""'])
        self.end(program)

    def test_a_held_key_gives_one_code_and_then_repeats(self):
        program = self.ready('Echo "ready"\nReadKeysFor 3000\nEcho "done"\n')
        program.wait_for_output('1: "ready"')
        pressing = time.monotonic()
        self.server.run("xdotool", "keydown", "x")
        pressed = time.monotonic()
        time.sleep(1.0)
        releasing = time.monotonic()
        self.server.run("xdotool", "keyup", "x")
        released = time.monotonic()
        program.wait_for_output('3: "done"')
        codes = [value for line, value in values(program.output()) if line == 2]
        self.assertTrue(all(code == '"x"' for code in codes), codes)
        # One at the press, then after half a second one every 30 ms: about 17 in a second. A
        # busy machine may start xdotool late: the key was held at least from the press's
        # return to the release's start, at most from the press's start to the release's end.
        def codes_after(seconds):
            return 1 + max(0, int((seconds - 0.5) / 0.03))
        self.assertGreaterEqual(len(codes), codes_after(releasing - pressed) - 7)
        self.assertLessEqual(len(codes), codes_after(released - pressing) + 5)
        self.end(program)

    def test_pause_holds_the_program_until_the_next_key(self):
        # The runner waits until the Pause key has suspended it; the hold begins at the
        # statement after that wait. The key after the hold resumes it and is not stored.
        program = self.ready('Echo "ready"\nAwaitPauseKey\nEcho "after"\nReadKeyNoWait\n')
        program.wait_for_output('1: "ready"')
        program.keys("Pause")
        time.sleep(1.0)
        self.assertNotIn("after", program.output())
        program.keys("space")
        program.wait_for_output('3: "after"')
        program.wait_for_output("4: ")
        self.assertIn('4: ""', program.output())
        self.end(program)


class LineInputTest(ProgramTestCase):
    def ready(self, script):
        program = self.run_script(script)
        program.focus()
        return program

    def steady_screen_without_cursor(self, program, condition, timeout=10.0):
        """Polls until two screenshots agree and condition(text rows) holds, with the last cell
        of the first row (where the blinking cursor sits after a full row) blanked."""
        deadline = time.monotonic() + timeout * TIME_FACTOR
        previous = None
        while time.monotonic() < deadline:
            pixels = program.screenshot()
            pixels[0:16, 632:640] = 0
            if (previous is not None and np.array_equal(previous, pixels)
                    and condition(read_text_cells(pixels, 80, 25))):
                return pixels
            previous = pixels
            time.sleep(0.1)
        raise AssertionError("screen never reached the expected state")

    def screen_text(self, program, condition):
        pixels = program.wait_for_screen(lambda p: condition(read_text_cells(p, 80, 25)))
        return read_text_cells(pixels, 80, 25)

    def test_yes_and_enter_store_yes_and_move_to_a_new_line(self):
        program = self.ready('Print "Again? " 1\nInputLine 1 "string"\nPrint "next"\n')
        program.keys("y", "e", "s", "Return")
        program.wait_for_output('2: "yes"')
        lines = self.screen_text(program, lambda t: t[1].startswith("next"))
        self.assertEqual(lines[0].rstrip(), "Again? yes")
        program.close()
        self.assertEqual(program.wait(timeout=5), 0)

    def test_integer_targets_keep_their_signed_limits(self):
        cases = [("int8", "-128"), ("int16", "-32768"), ("int32", "-5"),
                 ("int32", "-2147483648"), ("int32", "2147483647"),
                 ("int64", "-9223372036854775808"), ("uint32", "4294967295")]
        program = self.ready("".join(f'InputLine 1 "{target}"\n' for target, _ in cases))
        for line, (target, typed) in enumerate(cases, start=1):
            program.keys(*["minus" if key == "-" else key for key in typed], "Return")
            program.wait_for_output(f"{line}: ")
            self.assertEqual(values(program.output())[-1], (line, typed), target)
        program.close()
        self.assertEqual(program.wait(timeout=5), 0)

    def test_a_comma_is_refused_in_a_one_target_input(self):
        program = self.ready('InputLine 1 "string"\n')
        program.keys("a", "comma", "b")
        lines = self.screen_text(program, lambda t: t[0].startswith("ab"))
        # The third cell holds the blinking cursor, never the comma.
        self.assertIn(lines[0][2:].rstrip(), ("", "?"))
        program.keys("Return")
        program.wait_for_output('1: "ab"')
        program.close()
        self.assertEqual(program.wait(timeout=5), 0)

    def test_backspace_after_a_wrapped_line_gives_the_screen_before_the_last_character(self):
        program = self.ready('Print "Name? " 1\nInputLine 1 "string"\n')
        # 74 characters fill the first row after the prompt; the 75th wraps. They go in groups
        # that fit the key buffer, each shown before the next, so a stalled program loses none.
        # No key follows itself: a release and a press of one key that a stalled server stamps
        # at the same moment look like the key held down, and the window system drops them.
        typed = ("abcdefghijklmn" * 6)[:74]
        for shown in range(14, 74, 14):
            self.server.run("xdotool", "type", "--delay", "40", typed[shown - 14:shown])
            program.wait_for_screen(
                lambda p, n=shown: read_text_cells(p, 80, 25)[0].startswith("Name? " + typed[:n]))
        self.server.run("xdotool", "type", "--delay", "40", typed[70:])
        before = self.steady_screen_without_cursor(
            program, lambda t: t[0] == "Name? " + typed[:73] + " ")
        program.keys("x")
        program.wait_for_screen(lambda p: read_text_cells(p, 80, 25)[1].startswith("x"))
        program.keys("BackSpace")
        after = self.steady_screen_without_cursor(program, lambda t: t[1].strip() == "")
        self.assertTrue(np.array_equal(after, before))
        program.keys("Z", "Return")
        program.wait_for_output('2: "' + typed + 'Z"')
        lines = self.screen_text(program, lambda t: t[1].startswith("Z"))
        self.assertEqual(lines[0], "Name? " + typed)
        program.close()
        self.assertEqual(program.wait(timeout=5), 0)

    def test_closing_the_window_during_line_input_ends_the_program(self):
        program = self.ready('InputLine 1 "string"\nEcho "after"\n')
        program.keys("a")
        time.sleep(0.3)
        started = time.monotonic()
        program.close()
        self.assertEqual(program.wait(timeout=5), 0)
        self.assertLess(time.monotonic() - started, 1.0 * TIME_FACTOR)
        self.assertNotIn("after", program.output())


if __name__ == "__main__":
    unittest.main()
