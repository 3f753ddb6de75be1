// Tones and beeps: tones made on the program thread and queued on the ToneQueue, which the event
// loop plays one after another. Program thread.
#pragma once

namespace runtime {

// The bell's tone: a short G.
inline constexpr double BellFrequencyHz = 783.99;
inline constexpr double BellSeconds = 0.2;

// Makes the tone a slot sound and queues it. With `wait` the program is held at its next
// statement check until the tone starts. Without a free slot the tone is dropped silently, and
// the program is not held. The frequency and duration must be in PlayTone's ranges (at most
// 65535 ticks, about an hour), else 5 is raised.
void QueueTone(double frequencyHz, double seconds, bool wait);

// Queues the bell's tone without waiting for it: what a printed bell character sounds.
void QueueBellTone();

// The bell as an operation of its own: the bell's tone, then the bell's pause.
void Beep();

// A tone of `ticks` clock ticks that the program waits for; 0 ticks does nothing. Frequency 0
// is silence; any other must be from 37 to 32767 Hz, and ticks from 0 to 65535, else 5 is
// raised.
void PlayTone(double frequencyHz, double ticks);

} // namespace runtime
