#pragma once

#include <vector>

// Measures of decoded sound, as the content rules judge it. Samples are mono, full scale
// ±1.

// How loud a sound is: K-weighted (a high shelf above 1.5 kHz and a low cut below 38 Hz,
// as broadcast loudness meters weigh), then the loudest 200-ms window, in dB (LK). A sound
// shorter than the window counts the window's silence too, as the ear does. Silence, or
// no samples, measures -120.
double loudnessLK(const std::vector<float>& samples, int rate);

// What a player hears where a looping sound runs from its last sample back to its first.
struct LoopJoin {
    double seconds = 0;  // the length of one turn
    // |first - last|: the step the waveform takes at the join.
    double step = 0;
    // The largest step the waveform takes within 5 ms on either side of the join: a step at
    // the join no larger than the music's own steps there is heard as music, not a click.
    double nearbyStep = 0;
    // How long the sound stays below -40 dBFS across the join (the end's quiet tail plus
    // the start's quiet head), in milliseconds.
    double quietMs = 0;
};
LoopJoin measureLoopJoin(const std::vector<float>& samples, int rate);
