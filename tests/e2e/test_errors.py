"""Run-time errors: the dialog after a failed statement, its answers, and critical errors."""

import unittest

from harness import ProgramTestCase


class ErrorDialogTest(ProgramTestCase):
    def test_yes_goes_on_with_the_next_line(self):
        program = self.run_script('Echo "before"\nRaiseError 5\nEcho "after"\n')
        program.answer_box("Unhandled Error #5", "Return")
        program.wait_for_output('3: "after"')
        self.assertIn('1: "before"', program.output())
        program.close()
        self.assertEqual(program.wait(timeout=5), 0)

    def test_no_ends_the_program_at_once_without_running_more(self):
        program = self.run_script('RaiseError 5\nEcho "after"\n')
        program.answer_box("Unhandled Error #5", "Escape")
        self.assertEqual(program.wait(timeout=5), 0)
        self.assertNotIn("after", program.output())

    def test_only_the_first_error_of_a_statement_is_reported(self):
        program = self.run_script('RaiseError 11 6\nEcho "after"\n')
        program.answer_box("Unhandled Error #11", "Return")
        program.wait_for_output('2: "after"')
        self.assertEqual(self.server.top_level_windows("Unhandled Error #6"), [])
        program.close()
        self.assertEqual(program.wait(timeout=5), 0)

    def test_unlisted_number_is_reported_under_its_own_caption(self):
        program = self.run_script("RaiseError 15\n")
        program.answer_box("Unhandled Error #15", "Escape")
        self.assertEqual(program.wait(timeout=5), 0)

    def test_critical_error_shows_its_box_and_ends_with_exit_code_0(self):
        program = self.run_script('RaiseError 504\nEcho "after"\n')
        program.answer_box("Critical Error #4", "Return")
        self.assertEqual(program.wait(timeout=5), 0)
        self.assertNotIn("after", program.output())


class ErrorWithoutMessageBoxTest(ProgramTestCase):
    """A server with only its own built-in fonts cannot show the message box, as on a machine
    without the X core fonts: the error goes to standard error and the program ends."""

    x_font_path = "built-ins"

    def test_error_is_written_out_with_the_reason_and_the_program_ends_as_no_would(self):
        cases = [
            ('RaiseError 5\nEcho "after"\n',
             "Unhandled Error #5\nLine:1\nIllegal function call\nContinue?\n",
             "The program ends, as if No was answered."),
            ('RaiseError 504\nEcho "after"\n',
             "Critical Error #4\nOut of memory\n",
             "The program ends."),
        ]
        for script, box, outcome in cases:
            with self.subTest(box=box.splitlines()[0]):
                program = self.start("scriptrun", self.script(script))
                self.assertEqual(program.wait(timeout=10), 0)
                errors = program.error_output()
                self.assertTrue(errors.startswith(box), errors)
                reason, outcome_line = errors[len(box):].splitlines()[:2]
                self.assertRegex(reason, r"^The message box could not be shown: \S")
                self.assertEqual(outcome_line, outcome)
                self.assertNotIn("after", program.output())


if __name__ == "__main__":
    unittest.main()
