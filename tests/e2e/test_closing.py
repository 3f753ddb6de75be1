"""Closing the window ends the program within a second whatever it is doing: operations that
could run for minutes end at once or are refused, and a program thread that reaches no check in
time (a long statement, an error dialog) is not waited for."""

import time
import unittest

from harness import TIME_FACTOR, ProgramTestCase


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


if __name__ == "__main__":
    unittest.main()
