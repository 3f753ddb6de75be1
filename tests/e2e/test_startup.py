"""Start-up where no display can be reached: the program says so and ends, unless the user asked
for a driver that shows nothing."""

import os
import subprocess
import tempfile
import unittest

from harness import TIME_FACTOR, program_path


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
