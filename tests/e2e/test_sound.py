"""Sound files through the runner: the game's generated files played and polled until they end,
files that are no sound, a second stream sound, the event loop's limit, and what reaches the
audio device (SDL's disk driver writes it to a file)."""

import os
import re
import unittest
import wave

import numpy as np

from harness import BUILD, TIME_FACTOR, Program, ProgramTestCase


def wav_samples(name):
    with wave.open(os.path.join(BUILD, name)) as sound:
        return np.frombuffer(sound.readframes(sound.getnframes()), dtype="<i2")


def wav_seconds(name):
    return len(wav_samples(name)) / 22050


def results(output):
    """The printed values by script line (the Windows edition's console ends lines with CR LF)."""
    return {int(line): value for line, value in re.findall(r"^(\d+): (.*?)\r?$", output, re.M)}


class SoundTest(ProgramTestCase):
    def run_to_end(self, text, env=None, timeout=20.0):
        program = Program(self.server, [os.path.join(BUILD, "scriptrun"), "--exit",
                                        self.script(text)], env=env)
        self.programs.append(program)
        self.assertEqual(program.wait(timeout=timeout), 0, program.error_output())
        return results(program.output())

    def env(self, **variables):
        env = self.server.env()
        env.update(variables)
        return env

    def test_a_generated_file_plays_and_polls_minus_1_until_it_ends_after_its_length(self):
        seconds = wav_seconds("zit.wav")
        lines = ['OpenSound "zit.wav"', "PlaySound 1"]
        polls = []
        for _ in range(int((seconds + 1.5) / 0.1)):
            polls.append(len(lines) + 1)
            lines += ["SoundPlaying 1", "SoundPosition 1", "Pause 100"]
        lines += ["CloseSound 1", 'OpenSound "fhg.wav"']
        values = self.run_to_end("\n".join(lines) + "\n")

        self.assertEqual(values[1], "1")
        playing = [values[line] for line in polls]
        ended = playing.index("0")
        self.assertEqual(set(playing[:ended]), {"-1"})
        self.assertEqual(set(playing[ended:]), {"0"}, "once ended it stays ended")
        # Each poll takes a little over 0.1 s: the file played for about its length.
        self.assertGreater(ended * 0.1, seconds - 0.25)
        self.assertLess(ended * 0.1, seconds + 0.4 * TIME_FACTOR)
        last_position = float(values[polls[ended - 1] + 1])
        self.assertAlmostEqual(last_position, seconds, delta=0.25 * TIME_FACTOR)
        self.assertEqual(float(values[polls[ended] + 1]), 0.0)
        self.assertEqual(values[len(lines)], "1", "closed, the stream makes room for the next")

    def test_missing_corrupt_and_cut_files_give_handle_0_without_an_error(self):
        folder = self.folder.name
        with open(os.path.join(BUILD, "tryagain.wav"), "rb") as file:
            whole = file.read()
        files = {"empty.wav": b"", "corrupt.wav": bytes(range(256)) * 8,
                 "header-cut.wav": whole[:30], "samples-cut.wav": whole[:len(whole) // 2]}
        for name, data in files.items():
            with open(os.path.join(folder, name), "wb") as file:
                file.write(data)
        os.mkdir(os.path.join(folder, "folder.wav"))
        paths = [os.path.join(folder, name) for name in
                 ["missing.wav", "folder.wav", *files]]
        lines = []
        for path in paths:
            lines += [f'OpenSound "{path}"', f'OpenSound "{path}" "SYNC"']
        lines += ["PlaySound 0", "SoundPlaying 0", "CloseSound 0", 'Echo "after"']
        values = self.run_to_end("\n".join(lines) + "\n")

        for number in range(1, 2 * len(paths) + 1):
            self.assertEqual(values[number], "0", lines[number - 1])
        self.assertEqual(values[len(lines) - 2], "0")
        self.assertEqual(values[len(lines)], '"after"', "no error dialog held the script")

    def test_a_second_stream_open_raises_5_and_the_first_plays_on(self):
        program = self.run_script('OpenSound "doya.wav"\nPlaySound 1\nOpenSound "tryagain.wav"\n'
                                  'SoundPlaying 1\n')
        program.answer_box("Unhandled Error #5", "Return")
        program.wait_for_output("4: ")
        values = results(program.output())
        self.assertEqual((values[1], values[3], values[4]), ("1", "0", "-1"))
        program.close()
        self.assertEqual(program.wait(timeout=5), 0)

    def test_the_event_loop_stops_a_stream_sound_at_its_limit(self):
        values = self.run_to_end('OpenSound "fhg.wav"\nSetSoundLimit 1 0.5\nPlaySound 1\n'
                                 "Pause 200\nSoundPlaying 1\nPause 800\nSoundPlaying 1\n")
        self.assertEqual((values[5], values[7]), ("-1", "0"))

    def test_without_a_sound_device_the_program_plays_silently_in_real_time(self):
        # The runtime falls back to SDL's silent driver both when the driver starts but no device
        # opens (the disk driver cannot open a file in a missing folder) and when the named
        # driver does not start at all.
        cases = {"no device": dict(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=os.path.join(
                     self.folder.name, "missing", "out.raw")),
                 "no driver": dict(SDL_AUDIODRIVER="no-such-driver")}
        seconds = wav_seconds("tryagain.wav")
        for case, variables in cases.items():
            with self.subTest(case):
                values = self.run_to_end(
                    f'OpenSound "tryagain.wav"\nPlaySound 1\nSoundPlaying 1\n'
                    f"Pause {int((seconds - 0.5) * 1000)}\nSoundPlaying 1\nPause 1000\n"
                    "SoundPlaying 1\n", env=self.env(**variables))
                self.assertEqual((values[1], values[3], values[5], values[7]),
                                 ("1", "-1", "-1", "0"))

    def test_the_device_receives_the_file_as_it_holds_it_in_both_channels(self):
        output = os.path.join(self.folder.name, "out.raw")
        seconds = wav_seconds("doya.wav")
        self.run_to_end(f'OpenSound "doya.wav"\nPlaySound 1\nPause {int(seconds * 1000) + 500}\n',
                        env=self.env(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=output))
        played = np.fromfile(output, dtype="<i2").reshape(-1, 2)
        sound = wav_samples("doya.wav")
        start = np.flatnonzero(played[:, 0])[0] - np.flatnonzero(sound)[0]
        heard = played[start:start + len(sound)]
        np.testing.assert_array_equal(heard[:, 0], heard[:, 1])
        self.assertEqual(len(heard), len(sound), "the whole file reached the device")
        self.assertLessEqual(np.max(np.abs(heard[:, 0].astype(int) - sound)), 1)
        self.assertFalse(np.any(played[start + len(sound):]), "silence after the end")


if __name__ == "__main__":
    unittest.main()
