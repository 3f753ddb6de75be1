"""Runs every performance figure of the README's table and prints the table: each figure with
its goal and the measured value. Expects the programs and benchmarks built in the build folder
given as the first argument (bench/run.sh builds them). Whole-process figures run the real
programs in a private X server, through the end-to-end tests' harness."""

import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build"))
os.environ["PUSTULON_BUILD_DIR"] = BUILD
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))

from game_driver import (FORBIDDEN_BRANDS, STORY_LAST_ROW, text, tone_wav,  # noqa: E402
                         wait_for_fresh_brand, without_star_border)
from harness import Program, program_path  # noqa: E402
from xserver import XServer  # noqa: E402

KEY_TRIALS = 40
IDLE_SECONDS = 10
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def bench_path(name):
    return os.path.join(BUILD, "bench", name)


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


def probe(server, *arguments):
    result = subprocess.run([bench_path("window_probe"), *arguments], env=server.env(),
                            capture_output=True, text=True, check=True)
    return [float(line) for line in result.stdout.split()]


def key_latencies(server, folder):
    """Key press to window (typing into a line input) and key press to the key buffer."""
    script = os.path.join(folder, "line-input.txt")
    with open(script, "w") as lines:
        lines.write('InputLine 1 "string"\n')
    runner = Program(server, [program_path("scriptrun"), script])
    try:
        to_window = probe(server, "keys-to-window", "Untitled", str(KEY_TRIALS))
    finally:
        runner.kill()
    stamps = os.path.join(folder, "stamps.txt")
    with open(stamps, "w") as output:
        watcher = subprocess.Popen([bench_path("key_buffer_probe")], env=server.env(),
                                   stdout=output, stderr=subprocess.DEVNULL)
        try:
            to_buffer = probe(server, "keys-to-buffer", "Untitled", str(KEY_TRIALS), stamps)
        finally:
            watcher.kill()
            watcher.wait()
    return to_window, to_buffer


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rpartition(")")[2].split()
    return int(fields[11]) + int(fields[12])


def share_of_core(pid, seconds):
    before = cpu_ticks(pid)
    time.sleep(seconds)
    return 100.0 * (cpu_ticks(pid) - before) / (CLOCK_TICKS * seconds)


def wait_for_text(program, condition, timeout=60.0):
    return text(program.wait_for_screen(lambda p: p.shape[:2] == (400, 640) and
                                        condition(text(p)), timeout=timeout,
                                        still_part=without_star_border))


def idle_shares(server, folder):
    """The game's share of one core at the start-up screen, the story and the closing prompt.
    The jingle is made long enough that the start-up screen stays while it is measured."""
    game_folder = os.path.join(folder, "game")
    os.makedirs(game_folder)
    shutil.copy(program_path("pustulon"), game_folder)
    sounds = {"fhg.wav": IDLE_SECONDS + 4.0, "zit.wav": 0.5, "tryagain.wav": 0.3,
              "doya.wav": 0.3}
    for name, seconds in sounds.items():
        with open(os.path.join(game_folder, name), "wb") as sound:
            sound.write(tone_wav(seconds))
    env = dict(server.env(), SDL_AUDIODRIVER="dummy")
    game = Program(server, [os.path.join(game_folder, "pustulon")], env=env)
    try:
        game.find_window()
        time.sleep(1.0)
        shares = {"start-up screen": share_of_core(game.process.pid, IDLE_SECONDS)}
        wait_for_text(game, lambda t: t[23].strip() == STORY_LAST_ROW)
        game.focus()
        shares["story"] = share_of_core(game.process.pid, IDLE_SECONDS)
        game.keys("space")
        _, row, _ = wait_for_fresh_brand(game, FORBIDDEN_BRANDS, timeout=120.0)
        game.keys("space")
        wait_for_text(game, lambda t: t[row + 3].startswith("Do you dare? "))
        game.keys("n", "Return")
        wait_for_text(game, lambda t: t[24].startswith("Press any key to continue"))
        shares["closing prompt"] = share_of_core(game.process.pid, IDLE_SECONDS)
    finally:
        game.kill()
    return shares


def web_figures():
    """The web edition's figures in Chromium (bench/web_figures.mjs, on the site in build-web/)."""
    result = subprocess.run(["/usr/bin/node", os.path.join(HERE, "web_figures.mjs")],
                            capture_output=True, text=True, check=True)
    return json.loads(result.stdout.splitlines()[-1])


def google_benchmark(name, *options):
    result = subprocess.run([bench_path(name), "--benchmark_format=json", *options],
                            capture_output=True, text=True, check=True)
    return {entry["name"]: entry for entry in json.loads(result.stdout)["benchmarks"]}


def main():
    rows = []

    # met: whether the measured value meets the goal; None where the figure has no goal.
    def row(figure, goal, measured, met=None):
        rows.append((figure, goal, measured, "" if met is None else "yes" if met else "missed"))

    server = XServer(width=1024, height=768)
    folder = tempfile.mkdtemp()
    try:
        to_window, to_buffer = key_latencies(server, folder)
        seen = [value for value in to_window if value >= 0]
        row("Key press to window, median", "<= 12 ms", f"{statistics.median(seen):.1f} ms",
            statistics.median(seen) <= 12)
        row("Key press to window, 90th percentile", "", f"{percentile(seen, 0.9):.1f} ms")
        row("Key press to window, worst", "<= 25 ms", f"{max(seen):.1f} ms", max(seen) <= 25)
        row("Key presses never shown", "0", str(len(to_window) - len(seen)),
            len(to_window) == len(seen))
        arrived = [value for value in to_buffer if value >= 0]
        row("Key press to key buffer, median", "", f"{statistics.median(arrived):.2f} ms")
        row("Key press to key buffer, worst", "<= 2 ms", f"{max(arrived):.2f} ms",
            max(arrived) <= 2)

        for state, share in idle_shares(server, folder).items():
            row(f"Idle share of one core, {state}", "<= 1 %", f"{share:.2f} %", share <= 1)

        first_frame, peak_megabytes = probe(server, "first-frame", "Untitled", "5",
                                            program_path("pustulon"))
        row("Start to first frame", "<= 1100 ms", f"{first_frame:.0f} ms", first_frame <= 1100)
        row("Peak resident memory", "<= 40 MB", f"{peak_megabytes:.1f} MB",
            peak_megabytes <= 40)
    finally:
        server.stop()
        shutil.rmtree(folder, ignore_errors=True)

    brand = google_benchmark("wait_bench")["BrandShownFor200Polls/iterations:20/manual_time"]
    row("Brand up for 200 polls of 10 ms, mean of 20", "2.00 s +/- 1 %",
        f"{brand['real_time'] / 1000:.3f} s", abs(brand["real_time"] / 1000 - 2.0) <= 0.02)
    row("Brand up, fastest and slowest round", "1.98 to 2.02 s",
        f"{brand['fastest_s']:.3f} to {brand['slowest_s']:.3f} s",
        brand["fastest_s"] >= 1.98 and brand["slowest_s"] <= 2.02)

    strings = google_benchmark("string_bench", "--benchmark_repetitions=5",
                               "--benchmark_report_aggregates_only=true")
    ratio = (strings["StdString_median"]["cpu_time"] / strings["StringStore_median"]["cpu_time"])
    row("String workload, std::string time / store time", ">= 1.0", f"{ratio:.2f}", ratio >= 1.0)

    passes = google_benchmark("refresh_bench", "--benchmark_repetitions=3",
                              "--benchmark_report_aggregates_only=true")
    for name, figure in [("IncrementalTextPassOneCell", "incremental 80 x 25, one cell changed"),
                         ("FullTextPass", "full 80 x 25 text page"),
                         ("FullPalettePass/1", "full 320 x 200 palette page, scale 1"),
                         ("FullPalettePass/2", "full 320 x 200 palette page, scale 2")]:
        row(f"Refresh pass, {figure}", "measured",
            f"{passes[name + '_median']['cpu_time']:.1f} us")

    web = web_figures()
    row("Web: browser's share of a core, story", "<= 5 %", f"{web['storyShare']:.1f} %",
        web["storyShare"] <= 5)
    row("Web: browser's share of a core, still prompt", "<= 3 %", f"{web['promptShare']:.1f} %",
        web["promptShare"] <= 3)
    row("Web: browser's share of a core, a page changing as the prompt's cursor", "measured",
        f"{web['cursorFloorShare']:.1f} %")
    row("Web: browser's share of a core, a page changing 30 times a second", "measured",
        f"{web['borderFloorShare']:.1f} %")
    row("Web: key to canvas, typing, median", "<= 20 ms", f"{web['typing']['median']:.1f} ms",
        web["typing"]["median"] <= 20)
    row("Web: key to canvas, typing, worst", "<= 35 ms", f"{web['typing']['worst']:.1f} ms",
        web["typing"]["worst"] <= 35)
    row("Web: key to canvas, a page changing in the task after the key, median", "measured",
        f"{web['typingFloor']['median']:.1f} ms")
    row("Web: key to canvas, a page changing in the task after the key, worst", "measured",
        f"{web['typingFloor']['worst']:.1f} ms")
    row("Web: key to canvas, leaving the story, median", "measured",
        f"{web['story']['median']:.1f} ms")
    row("Web: start click to first logo frame, median", "<= 1000 ms",
        f"{web['firstFrame']['median']:.0f} ms", web["firstFrame"]["median"] <= 1000)

    width = max(len(figure) for figure, _, _, _ in rows)
    print(f"| {'Figure':<{width}} | Goal           | Measured        | Goal met |")
    print(f"|{'-' * (width + 2)}|----------------|-----------------|----------|")
    for figure, goal, measured, met in rows:
        print(f"| {figure:<{width}} | {goal:<14} | {measured:<15} | {met:<8} |")


if __name__ == "__main__":
    main()
