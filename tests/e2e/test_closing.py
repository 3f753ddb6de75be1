"""Closing the window ends the program within a second whatever it is doing: operations that
could run for minutes end at once or are refused, and a program thread that reaches no check in
time (a long statement, an error dialog) is not waited for."""

import os
import signal
import time
import unittest

import numpy as np

from harness import TIME_FACTOR, ProgramTestCase


def running_children(pid):
    """The processes started by `pid` that still run (not ended, not waiting to be reaped)."""
    children = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as status:
                fields = status.read().rpartition(")")[2].split()
        except OSError:
            continue
        if int(fields[1]) == pid and fields[0] != "Z":
            children.append(int(entry))
    return children


def still_running(pid):
    try:
        with open(f"/proc/{pid}/stat") as status:
            return status.read().rpartition(")")[2].split()[0] != "Z"
    except OSError:
        return False


class ClosingTest(ProgramTestCase):
    def close_and_expect_exit_0_within_a_second(self, program):
        started = time.monotonic()
        program.close()
        self.assertEqual(program.wait(timeout=5), 0)
        self.assertLess(time.monotonic() - started, 1.0 * TIME_FACTOR)

    def test_closing_during_a_long_statement_ends_the_program_within_a_second(self):
        program = self.run_script('Echo "pausing"\nPause 30000\nEcho "after"\n')
        program.wait_for_output('1: "pausing"')
        time.sleep(0.2)
        self.close_and_expect_exit_0_within_a_second(program)
        self.assertNotIn("after", program.output())

    def test_huge_circles_end_at_once_and_draw_only_where_they_cross_the_screen(self):
        program = self.run_script(
            "SetScreenMode 12\n"
            "DrawCircle 320 240 1e9 15\n"
            "DrawCircle 320 240 1e30 15\n"
            "DrawCircle 320 240 inf 15\n"
            "DrawCircle 320 240 nan 15\n"
            "DrawCircle 320 900000240 900000000 15\n"  # its top runs along row 240
            'Echo "drawn"\n')
        program.wait_for_output('7: "drawn"', timeout=2)
        pixels = program.wait_for_screen(lambda p: p.shape[:2] == (480, 640) and p[240].any())
        lit_rows = np.nonzero(pixels.any(axis=(1, 2)))[0]
        self.assertEqual(list(lit_rows), [240])
        self.assertTrue(np.all(pixels[240] == 255), "the whole row in white")
        self.close_and_expect_exit_0_within_a_second(program)

    def test_a_dialog_ends_with_the_program_however_it_is_asked_to_end(self):
        ways = [("window closed", lambda program: program.close()),
                ("terminated", lambda program: program.process.send_signal(signal.SIGTERM)),
                ("interrupted", lambda program: program.process.send_signal(signal.SIGINT)),
                ("hung up", lambda program: program.process.send_signal(signal.SIGHUP))]
        for way, end in ways:
            with self.subTest(way):
                # A text screen too large for any window is refused with a dialog.
                program = self.run_script('SetTextWidth 0 100000 100000\nEcho "after"\n')
                box = program.find_window("Unhandled Error #5", timeout=5)
                self.assertEqual(program.window_size(), (640, 400), "the screen stays as it was")
                dialogs = running_children(program.process.pid)
                self.assertTrue(dialogs, "the dialog runs in a child process")

                started = time.monotonic()
                end(program)
                self.assertEqual(program.wait(timeout=5), 0)
                self.assertLess(time.monotonic() - started, 1.0 * TIME_FACTOR)

                self.assertNotIn("after", program.output())
                deadline = time.monotonic() + 1.0 * TIME_FACTOR
                while any(map(still_running, dialogs)) and time.monotonic() < deadline:
                    time.sleep(0.05)
                self.assertFalse(any(map(still_running, dialogs)), "no dialog is left behind")
                self.assertNotIn(box, self.server.top_level_windows("Unhandled Error #5"))

if __name__ == "__main__":
    unittest.main()
