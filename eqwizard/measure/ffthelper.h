// eqwizard/measure/ffthelper.h — FftHelper, the window's spectrum object: frequency axis,
// magnitude (dB) and wrapped phase (radians) of a sample array at a given FFT length and rate.
#pragma once
#include <QtGlobal>
#include <span>
#include <vector>

namespace eqwizard {

class FftHelper {
public:
    static constexpr qint32 kDefaultRate = 48000;

    // Rate the helper is set to; 48000 whenever no import runs.
    qint32 SampleRate = kDefaultRate;

    // Transforms the samples (zero-padded or cut to n, a power of two >= 2) at sampleRate:
    // n / 2 + 1 points from 0 Hz. False (results emptied) for a bad length or rate.
    bool Spectrum(std::span<const double> samples, std::size_t n, double sampleRate);

    std::vector<double> Frequency, Magnitude, Phase;
};

}  // namespace eqwizard
