"""Sound files, tone arguments and fonts a hostile program could pass, through the runner: each
case is a script run under a memory cap (prlimit) and a time limit, and ends as it should (a
handle or font number of 0, error 5, or a sound or font that opens) without a fault, a hang or
the machine's memory. The X server
has no fonts for the error box, so an error is written to standard error and ends the program."""

import os
import subprocess
import unittest
import wave

from harness import BUILD, SANITIZER_BUILD, Program, ProgramTestCase
from test_sound import results

# What the runner may take in address space: its libraries, threads and a sound or two. A file
# or tone that would be loaded whole past the bounds fails under it.
ADDRESS_SPACE_LIMIT = 1536 << 20
GIGABYTE = 1 << 30


def wav_header(data_bytes, rate=44100, channels=2, bits=16):
    """A 44-byte PCM WAV header announcing `data_bytes` bytes of samples."""
    block = channels * bits // 8

    def word(value, size):
        return value.to_bytes(size, "little")

    return (b"RIFF" + word(min(36 + data_bytes, 0xFFFFFFFF), 4) + b"WAVEfmt " + word(16, 4) +
            word(1, 2) + word(channels, 2) + word(rate, 4) + word(rate * block, 4) +
            word(block, 2) + word(bits, 2) + b"data" + word(data_bytes, 4))


def sparse_file(path, head, size):
    """A file of `size` bytes that holds `head` and then zeros, taking no room on the disk."""
    with open(path, "wb") as file:
        file.write(head)
        file.truncate(size)
    return path


FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"


class HostileInputTest(ProgramTestCase):
    x_font_path = "built-ins"

    def setUp(self):
        super().setUp()
        folder = self.folder.name
        self.files = {
            # 1 GB of 44.1 kHz stereo samples: the stream plays it, a slot sound would not fit.
            "huge": sparse_file(os.path.join(folder, "1g.wav"), wav_header(GIGABYTE),
                                44 + GIGABYTE),
            # Zeros only: no kind of sound, and larger than any sound may be.
            "zeros": sparse_file(os.path.join(folder, "zeros.wav"), b"", 2 * GIGABYTE),
            # 64 KB at 1 Hz: converted to the device it would take gigabytes.
            "one-hertz": sparse_file(os.path.join(folder, "1hz.wav"),
                                     wav_header(1 << 16, rate=1, channels=1), 44 + (1 << 16)),
            # A header announcing more samples than the file holds.
            "cut": sparse_file(os.path.join(folder, "cut.wav"), wav_header(1 << 20), 44 + 4096),
            "fifo": os.path.join(folder, "fifo.wav"),
            "link-to-zero": os.path.join(folder, "zero.wav"),
            "whole": os.path.join(folder, "whole.wav"),
            "link-to-whole": os.path.join(folder, "linked.wav"),
            "link-to-font": os.path.join(folder, "font.ttf"),
        }
        os.mkfifo(self.files["fifo"])
        os.symlink("/dev/zero", self.files["link-to-zero"])
        with wave.open(self.files["whole"], "wb") as sound:
            sound.setnchannels(1)
            sound.setsampwidth(2)
            sound.setframerate(22050)
            sound.writeframes(bytes(22050))
        os.symlink(self.files["whole"], self.files["link-to-whole"])
        os.symlink(FONT, self.files["link-to-font"])

    def run_case(self, lines, seconds):
        """Runs the script to its end under the memory cap: its printed values and standard
        error. The sanitizer builds reserve far more address space than they use: no cap."""
        cap = [] if SANITIZER_BUILD else ["prlimit", f"--as={ADDRESS_SPACE_LIMIT}", "--"]
        program = Program(self.server, [*cap, os.path.join(BUILD, "scriptrun"), "--exit",
                                        self.script("\n".join(lines) + "\n")])
        self.programs.append(program)
        try:
            code = program.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            self.fail(f"still running after {seconds} s")
        self.assertEqual(code, 0, program.error_output())
        return results(program.output()), program.error_output()

    def test_files_that_are_no_sound_to_load_give_0_at_once_and_a_huge_stream_still_opens(self):
        f = self.files
        # (what is opened, the requirement texts, the handle expected)
        cases = [
            ("huge", ['""'], "1"),
            ("huge", ['"SYNC"'], "0"),
            ("zeros", ['""', '"SYNC"'], "0"),
            ("one-hertz", ['""', '"SYNC"'], "0"),
            ("cut", ['""', '"SYNC"'], "0"),
            ("fifo", ['""', '"SYNC"'], "0"),
            ("link-to-zero", ['""', '"SYNC"'], "0"),
            ("/dev/zero", ['""', '"SYNC"'], "0"),
            ("/dev/urandom", ['""', '"SYNC"'], "0"),
            ("link-to-whole", ['""', '"SYNC"'], None),
        ]
        for name, requirement_texts, handle in cases:
            path = f.get(name, name)
            for requirements in requirement_texts:
                with self.subTest(file=name, requirements=requirements):
                    lines = [f'OpenSound "{path}" {requirements}', "CloseAllSounds",
                             'Echo "end"']
                    values, errors = self.run_case(lines, seconds=10)
                    expected = handle or ("3" if "SYNC" in requirements else "1")
                    self.assertEqual(values.get(1), expected, errors)
                    self.assertEqual(values.get(3), '"end"', errors)

    def test_a_huge_wav_file_streams_with_the_length_its_header_gives(self):
        values, errors = self.run_case([f'OpenSound "{self.files["huge"]}" "LEN"',
                                        "PlaySound 1", "Pause 300", "SoundPlaying 1",
                                        "SoundLength 1", "CloseAllSounds"], seconds=10)
        self.assertEqual((values.get(1), values.get(4)), ("1", "-1"), errors)
        self.assertAlmostEqual(float(values[5]), GIGABYTE / (44100 * 4), places=3)

    def test_tone_raw_sound_and_volume_arguments_out_of_range_raise_5(self):
        cases = [
            ("a tone longer than its frames' bytes can count", "QueueTone 440 48696 0"),
            ("a tone of a billion seconds", "QueueTone 440 1e9 0"),
            ("a tone of negative length", "QueueTone 440 -0.5 0"),
            ("a tone of 1e20 Hz", "QueueTone 1e20 0.1 0"),
            ("a tone of infinite frequency", "QueueTone inf 0.1 0"),
            ("a tone of no frequency at all", "QueueTone nan 0.1 0"),
            ("a played tone of infinite ticks", "PlayTone 440 inf"),
            ("a negative count of raw frames", "MakeRawSound -1"),
            ("more raw frames than a sound may take", "MakeRawSound 0x7FFFFFFFFFFFFFFF"),
            ("a volume that is no number", 'OpenSound "{whole}" "SYNC,VOL"\nSetSoundVolume 3 nan'),
            ("a balance that is no number",
             'OpenSound "{whole}" "SYNC,VOL"\nSetSoundBalance 3 nan 0 1'),
            ("a limit that is no number", 'OpenSound "{whole}"\nSetSoundLimit 1 nan'),
            ("a limit past 32-bit milliseconds", 'OpenSound "{whole}"\nSetSoundLimit 1 1e20'),
        ]
        for name, script in cases:
            with self.subTest(name):
                lines = script.format(whole=self.files["whole"]).split("\n") + ['Echo "end"']
                values, errors = self.run_case(lines, seconds=10)
                self.assertTrue(errors.startswith(
                    f"Unhandled Error #5\nLine:{len(lines) - 1}\nIllegal function call\n"), errors)
                self.assertNotIn('"end"', values.values())

    def test_the_longest_tones_in_range_are_queued(self):
        values, errors = self.run_case(["PlayTone 32767 65535", "QueueTone 0 3600 0",
                                        "CloseAllSounds", 'Echo "end"'], seconds=20)
        self.assertEqual(values.get(4), '"end"', errors)

    def test_tones_closed_while_the_event_loop_starts_them_end_cleanly(self):
        rounds = ["QueueTone 440 0.001 0", "QueueTone 440 0.001 0", "Pause 1",
                  "CloseAllSounds"] * 2000
        values, errors = self.run_case(rounds + ['Echo "end"'], seconds=60)
        self.assertEqual(values.get(len(rounds) + 1), '"end"', errors)

    def test_fonts_that_no_window_could_show_or_that_are_no_file_give_0_at_once(self):
        f = self.files
        # (what is loaded, its size, the font number expected)
        cases = [
            ("a size of 65535", FONT, "65535", "0"),
            ("a size that is no number", FONT, "nan", "0"),
            ("a negative size", FONT, "-1e300", "0"),
            ("a pipe", f["fifo"], "16", "0"),
            ("a link to /dev/zero", f["link-to-zero"], "16", "0"),
            ("a link to a font", f["link-to-font"], "16", "32"),
        ]
        for what, path, size, number in cases:
            with self.subTest(what):
                values, errors = self.run_case([f'LoadFont "{path}" {size} ""', 'Echo "end"'],
                                               seconds=10)
                self.assertEqual((values.get(1), values.get(2)), (number, '"end"'), errors)

    def test_text_in_a_large_font_is_printed(self):
        values, errors = self.run_case([f'LoadFont "{FONT}" 200 ""', "SetScreenMode 12",
                                        "SetFont 32", 'Print "AWgj@"', 'Echo "end"'], seconds=20)
        self.assertEqual((values.get(1), values.get(5)), ("32", '"end"'), errors)


if __name__ == "__main__":
    unittest.main()
