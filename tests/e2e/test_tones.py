"""Tones through the runner: printed bells and the bell of line input reach the audio device
(SDL's disk driver writes what it plays to a file) one after another, and the program goes on
without waiting for them."""

import os
import re
import unittest

import numpy as np

from harness import Program, ProgramTestCase, program_path

RATE = 22050
BELL_HZ = 783.99
BELL_SECONDS = 0.2


def triangle(frequency, seconds):
    """The tone's samples as the runtime makes them at full volume: a triangle wave rising from
    0, played up to the start of its last rising period."""
    frames = max(int(RATE * seconds), 1)
    step = frequency * 4 * seconds / (RATE * seconds)
    phase, rising, previous, last_rise = 0.0, True, 1, 0
    samples = []
    for i in range(frames):
        sample = int(phase * 32767)
        samples.append(sample)
        if sample > 0 and previous <= 0:
            last_rise = i
        previous = sample
        if rising:
            phase += step
            if phase >= 1:
                rising, phase = False, 2 - phase
        else:
            phase -= step
            if phase <= -1:
                rising, phase = True, -2 - phase
    return np.array(samples[:last_rise or frames], dtype=np.int32)


def bursts(samples, quiet_frames=100):
    """(start, end) of each stretch of sound, stretches split by more than `quiet_frames`
    silent frames (a tone itself passes through 0 for a frame or two at a time)."""
    loud = np.flatnonzero(samples)
    if len(loud) == 0:
        return []
    splits = np.flatnonzero(np.diff(loud) > quiet_frames)
    starts = np.concatenate(([loud[0]], loud[splits + 1]))
    ends = np.concatenate((loud[splits], [loud[-1]])) + 1
    return list(zip(starts, ends))


class TonesTest(ProgramTestCase):
    def start_with_disk_audio(self, text):
        self.device_file = os.path.join(self.folder.name, "device.raw")
        env = self.server.env()
        env.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=self.device_file)
        program = Program(self.server, [program_path("scriptrun"), "--exit", self.script(text)],
                          env=env)
        self.programs.append(program)
        return program

    def played(self):
        """The frames the device received, as (left, right) rows: the device was opened for
        22050 Hz signed 16-bit little-endian stereo."""
        return np.fromfile(self.device_file, dtype="<i2").reshape(-1, 2).astype(np.int32)

    def assert_bells(self, count):
        frames = self.played()
        np.testing.assert_array_equal(frames[:, 0], frames[:, 1])
        left = frames[:, 0]
        bell = triangle(BELL_HZ, BELL_SECONDS)
        found = bursts(left)
        self.assertEqual(len(found), count, f"sound stretches at {found}")
        for start, end in found:
            # The tone's first frame is its 0; every later frame is played as made, alone: a
            # second sound mixed in would change the samples.
            heard = left[start - 1:end]
            self.assertEqual(len(heard), len(bell))
            self.assertLessEqual(np.max(np.abs(heard - bell)), 1)
        for (_, end), (start, _) in zip(found, found[1:]):
            self.assertGreater(start - end, 0, "silence between the bells")
        return found

    def test_three_printed_bells_play_one_after_another_and_the_program_goes_on(self):
        program = self.start_with_disk_audio('PrintText "A\\x07\\x07\\x07B" 0\nEcho "after"\n'
                                             "Pause 2500\n")
        program.wait_for_output('2: "after"')
        self.assertEqual(program.wait(timeout=10), 0, program.error_output())

        found = self.assert_bells(3)
        # The start silence (8192 frames) plays first.
        self.assertGreaterEqual(found[0][0], 8192)

    def test_the_bell_typed_into_line_input_sounds(self):
        program = self.start_with_disk_audio('InputLine 1 "string"\nPause 1500\n')
        program.find_window()
        program.focus()
        program.keys("ctrl+g", "a", "Return")
        program.wait_for_output("1: ")
        self.assertEqual(re.search(r"^1: (.*)$", program.output(), re.M).group(1), '"a"')
        self.assertEqual(program.wait(timeout=10), 0, program.error_output())
        self.assert_bells(1)


if __name__ == "__main__":
    unittest.main()
