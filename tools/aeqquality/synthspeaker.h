// tools/aeqquality/synthspeaker.h — synthetic loudspeaker impulse responses for the quality
// program: biquad models (textbook cookbook forms), a second path, a reflection and noise.
#pragma once
#include <string>
#include <vector>

namespace AeqQuality {

struct Speaker {
    std::string name;
    std::vector<double> samples;  // 1 s at 48 kHz
};

// A two-way box (box resonance, baffle step, breakup and crossover), a horn with a rising
// top, and a full-range driver with a deep narrow notch. Each carries a floor reflection
// 12 ms after the direct sound and measurement noise.
std::vector<Speaker> MakeSpeakers();

}  // namespace AeqQuality
