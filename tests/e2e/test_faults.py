"""Faults a player or the system can cause: the window closed at a random moment of the game,
a flood of key presses, and broken sound files.

The closing runs are many short games; PUSTULON_FAULT_RUNS sets how many (tools/fault-runs.sh
runs 200) and PUSTULON_FAULT_SEED the random sequence of phases and moments (printed, so that a
failing sequence can be run again)."""

import os
import random
import re
import sys
import tempfile
import time
import unittest

from harness import (TIME_FACTOR, Program, ProgramTestCase, press_keys_quickly,
                     processes_mentioning, program_path, resident_kilobytes, wait_until_idle)
from game_driver import GameTestCase

FAULT_RUNS = int(os.environ.get("PUSTULON_FAULT_RUNS", "6"))
FAULT_SEED = int(os.environ.get("PUSTULON_FAULT_SEED", str(random.randrange(1 << 30))))

# A statement that raises an error: the error dialog comes up.
ERROR_SCRIPT = 'Echo "started"\nSetTextWidth 0 100000 100000\nEcho "after"\n'


def report(line):
    """Figures the fault command collects go to standard error, beside unittest's own lines."""
    print(line, file=sys.stderr, flush=True)


class ClosingAtRandomMomentsTest(GameTestCase):
    def setUp(self):
        super().setUp()
        self.random = random.Random(FAULT_SEED)

    def pause(self, longest_seconds):
        time.sleep(self.random.uniform(0, longest_seconds))

    def reach_line_input(self, program):
        self.reach_rounds(program)
        self.lose(program)
        program.keys(*self.random.sample(["y", "e", "s", "n", "o"], self.random.randint(0, 2)))

    def reach_closing_prompt(self, program):
        self.reach_rounds(program)
        self.lose(program)
        program.keys("n", "Return")
        self.wait_for_text(program, lambda t: t[24].startswith("Press any key to continue"))

    def start_error_dialog(self, folder):
        """The scripted runner raising an error; the close comes before, while or after the
        dialog appears."""
        script = os.path.join(folder, "error.txt")
        with open(script, "w") as text:
            text.write(ERROR_SCRIPT)
        program = Program(self.server, [program_path("scriptrun"), script])
        self.programs.append(program)
        program.find_window()
        if self.random.random() < 0.7:
            program.find_window("Unhandled Error #5", timeout=5)
        return program

    def close_in_phase(self, phase, folder):
        """Starts a program, brings it to the phase, waits a random moment and closes the
        window. Returns the seconds until it ended."""
        first_program = len(self.programs)
        try:
            return self.close_started_program(phase, folder)
        finally:
            # A failed run leaves nothing running to take the next runs' keys or processor.
            for program in self.programs[first_program:]:
                program.kill()

    def close_started_program(self, phase, folder):
        if phase == "error dialog":
            program = self.start_error_dialog(folder)
        else:
            program = self.start_game(folder=folder)
            reach = {
                "title": lambda p: None,
                "story": self.reach_story,
                "rounds": self.reach_rounds,
                "line input": self.reach_line_input,
                "closing prompt": self.reach_closing_prompt,
            }[phase]
            reach(program)
        self.pause(2.0 if phase == "title" else 1.0)
        started = time.monotonic()
        program.close()
        code = program.wait(timeout=5)
        seconds = time.monotonic() - started
        self.assertEqual(code, 0, program.error_output())
        deadline = time.monotonic() + 1.0 * TIME_FACTOR
        while processes_mentioning(folder) and time.monotonic() < deadline:
            time.sleep(0.02)
        self.assertEqual(processes_mentioning(folder), [], "a process of the run is left")
        return seconds

    def test_a_close_at_any_moment_ends_with_code_0_within_a_second_leaving_nothing(self):
        phases = ["title", "story", "rounds", "line input", "closing prompt", "error dialog"]
        report(f"fault runs: {FAULT_RUNS}, seed {FAULT_SEED}")
        worst = {}
        for run in range(FAULT_RUNS):
            phase = self.random.choice(phases)
            with self.subTest(run=run, phase=phase):
                folder = tempfile.mkdtemp(dir=self.folder.name)
                seconds = self.close_in_phase(phase, folder)
                count, longest = worst.get(phase, (0, 0.0))
                worst[phase] = (count + 1, max(longest, seconds))
                self.assertLess(seconds, 1.0 * TIME_FACTOR, f"run {run} in the {phase}")
        for phase, (count, longest) in sorted(worst.items()):
            report(f"  {phase}: {count} runs, slowest exit {longest:.3f} s")


class KeyFloodTest(ProgramTestCase):
    PRESSES = 10000
    KEYS = [*"abcdefghijklmnopqrstuvwxyz0123456789", "space", "Up", "F1", "BackSpace"]

    def wait_for_samples(self, program, count):
        """Waits until the runner has printed `count` more lines: its samples after the keys."""
        printed = len(program.output().splitlines())
        deadline = time.monotonic() + 10 * TIME_FACTOR
        while len(program.output().splitlines()) < printed + count:
            self.assertLess(time.monotonic(), deadline, "the runner stopped sampling")
            time.sleep(0.05)

    def test_floods_of_ten_thousand_presses_keep_fifteen_keys_and_the_program_alive(self):
        # The runner samples the buffer's head and tail while the keys pour in and long after,
        # then reads the buffer empty. Three floods, each given two seconds to drain, so that
        # the memory the first one settles in can be told from memory that grows every time.
        # The sampling lasts 24 s, so that floods slowed by a busy machine still end inside it.
        samples = int(240 * TIME_FACTOR)
        lines = ['Echo "ready"']
        lines += ["Pause 100\nPeekMemory 0x41A\nPeekMemory 0x41C"] * samples
        # The runner reads the buffer once the program has worked through every flood.
        drained = os.path.join(self.folder.name, "drained")
        lines += [f'AwaitFile "{drained}"'] + ["ReadKeyNoWait"] * 16 + ['Echo "done"']
        program = self.run_script("\n".join(lines) + "\n")
        program.wait_for_output('1: "ready"')
        program.focus()
        keys = [KeyFloodTest.KEYS[i % len(KeyFloodTest.KEYS)] for i in range(self.PRESSES)]
        resident = [resident_kilobytes(program.process.pid)]
        for _ in range(3):
            started = time.monotonic()
            press_keys_quickly(self.server.display, keys)
            flood_seconds = time.monotonic() - started
            self.wait_for_samples(program, 3 * 20)
            resident.append(resident_kilobytes(program.process.pid))
        last_sample_line = 1 + 3 * samples
        self.assertNotIn(f"{last_sample_line}:", program.output(),
                         "the floods outlasted the sampling")
        program.wait_for_output(f"{last_sample_line}:", timeout=60)
        wait_until_idle(program.process.pid)
        open(drained, "w").close()
        program.wait_for_output('"done"', timeout=30)
        report(f"key floods: {self.PRESSES} presses each, the last in {flood_seconds:.1f} s; "
               f"resident memory before and after each: "
               f"{', '.join(str(kilobytes) for kilobytes in resident)} kB")

        values = {int(match.group(1)): match.group(2)
                  for match in re.finditer(r"^(\d+): (.*)$", program.output(), re.MULTILINE)}
        for sample in range(samples):
            head, tail = int(values[3 + 3 * sample]), int(values[4 + 3 * sample])
            self.assertIn(head, range(30, 61, 2))
            self.assertIn(tail, range(30, 61, 2))
            self.assertLessEqual((tail - head) // 2 % 16, 15)
        reads = [values[last_sample_line + 2 + i] for i in range(16)]
        self.assertTrue(all(read != '""' for read in reads[:15]), reads)
        self.assertEqual(reads[15], '""', f"the buffer holds fifteen keys, no more: {reads}")
        program.close()
        self.assertEqual(program.wait(timeout=5), 0)


if __name__ == "__main__":
    unittest.main()
