// tools/aeqquality/synthspeaker.h — synthetic loudspeaker impulse responses for the quality
// program: biquad models (textbook cookbook forms), a second path, reflections and noise.
#pragma once
#include <string>
#include <vector>

namespace AeqQuality {

struct Speaker {
    std::string name, about;
    std::vector<double> clean;      // the loudspeaker with its reflections, 1 s at 48 kHz
    std::vector<double> samples;    // the measurement: clean plus noise
    double noiseDb = 0;             // noise level below the peak
    double passLo = 0, passHi = 0;  // a driver's passband, where it surely plays (0: not given)
};

// Six loudspeakers (crossovers, notches, a rising top, low-frequency roll-offs, reflections
// between 1 and 10 ms after the direct sound and measurement noise from -66 to -40 dB), then
// the drivers of a multi-way amplifier's other channels, each with its passband: a subwoofer,
// a midrange, a tweeter, and a box with a broad dip inside its band.
inline constexpr int kFullRangeSpeakers = 6;
std::vector<Speaker> MakeSpeakers();

}  // namespace AeqQuality
