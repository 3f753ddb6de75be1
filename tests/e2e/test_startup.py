"""Start-up where no display can be reached: the program says so and ends, unless the user asked
for a driver that shows nothing; the options that end it before the window system starts."""

import os
import re
import subprocess
import tempfile
import unittest

from harness import BUILD, TIME_FACTOR, program_path


def project_version():
    with open(os.path.join(BUILD, "CMakeCache.txt")) as cache:
        return re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(.*)$", cache.read(), re.M).group(1)


class NoDisplayTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.folder.cleanup()

    def run_program(self, arguments, **variables):
        env = {name: value for name, value in os.environ.items()
               if name not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        # An empty runtime folder: no Wayland compositor's socket can be found either.
        env["XDG_RUNTIME_DIR"] = self.folder.name
        env["SDL_AUDIODRIVER"] = "dummy"
        env.update(variables)
        return subprocess.run(arguments, env=env, capture_output=True, text=True,
                              timeout=10 * TIME_FACTOR)

    def test_game_without_a_display_ends_at_once_with_code_100_naming_the_display(self):
        cases = [({}, "DISPLAY is not set, WAYLAND_DISPLAY is not set"),
                 ({"DISPLAY": ":999"}, "DISPLAY=:999, WAYLAND_DISPLAY is not set")]
        for variables, named in cases:
            with self.subTest(**variables):
                result = self.run_program([program_path("pustulon")], **variables)
                self.assertEqual(result.returncode, 100, result.stderr)
                self.assertIn(f"Unable to init SDL: no display could be reached ({named})\n",
                              result.stderr)

    def test_help_version_and_an_unknown_option_end_before_the_window_system_starts(self):
        # Without a display, a start of the window system would end with 100: an option that
        # ends with 0 or 2 has opened no window. From the first argument on, or after "--",
        # nothing is an option, and the game starts.
        unknown = "pustulon: unknown option --bogus (pustulon --help lists the options)\n"
        cases = [(["--help"], 0, "Usage: pustulon ", ""),
                 (["--version"], 0, f"pustulon {project_version()}\n", ""),
                 (["--bogus"], 2, "", unknown),
                 (["--bogus", "--help"], 2, "", unknown),
                 (["level", "--help"], 100, "", "Unable to init SDL: "),
                 (["--", "--version"], 100, "", "Unable to init SDL: ")]
        for arguments, code, output, errors in cases:
            with self.subTest(arguments=arguments):
                result = self.run_program([program_path("pustulon"), *arguments])
                self.assertEqual(result.returncode, code, result.stderr)
                self.assertTrue(result.stdout.startswith(output), result.stdout)
                self.assertTrue(result.stderr.startswith(errors), result.stderr)
                if code != 100:
                    self.assertEqual(result.stdout == "", output == "")
                    self.assertEqual(result.stderr, errors)
        help_text = self.run_program([program_path("pustulon"), "--help"]).stdout
        for named in ("--version", "Pause", "Ctrl+Pause", "Alt+Enter", "man 6 pustulon"):
            self.assertIn(named, help_text)

    def test_a_driver_without_a_window_still_runs_when_asked_for_by_name(self):
        script = os.path.join(self.folder.name, "script.txt")
        with open(script, "w") as lines:
            lines.write('Echo "ran"\n')
        result = self.run_program([program_path("scriptrun"), "--exit", script],
                                  SDL_VIDEODRIVER="offscreen")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, '1: "ran"\n')


if __name__ == "__main__":
    unittest.main()
