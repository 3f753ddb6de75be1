"""How much slower than a quiet machine this one runs now: 1 when quiet, 2 when each process
gets half a processor. Time limits of the tests stretch by it, so that a machine busy with other
work slows a test down without failing it. Run as a program, it prints the figure (the browser
tests' harness asks it so)."""

import os
import time

# A machine far busier than this does not wait for the tests; the limits stop growing there.
LARGEST = 8.0


def _share_of_a_processor():
    """Wall time over processor time of a short busy loop: how long this process waits for a
    processor while it wants one."""
    wall_started, cpu_started = time.monotonic(), time.process_time()
    while time.process_time() - cpu_started < 0.05:
        pass
    return (time.monotonic() - wall_started) / max(time.process_time() - cpu_started, 1e-6)


def slowness():
    # The load average tells the busy minute behind; the loop what is true right now.
    waiting_per_processor = os.getloadavg()[0] / (os.cpu_count() or 1)
    return min(LARGEST, max(1.0, waiting_per_processor, _share_of_a_processor()))


if __name__ == "__main__":
    print(f"{slowness():.2f}")
