/*
 * Turns samples into matching frequency, magnitude and phase arrays, emptied first so a refused
 * call leaves no old results.
 */
#include "eqwizard/measure/ffthelper.h"

#include <cmath>

#include "eqwizard/engine/aeqresponse.h"
#include "platform/fft.h"

namespace eqwizard {

bool FftHelper::Spectrum(std::span<const double> samples, std::size_t n, double sampleRate) {
    Frequency.clear();
    Magnitude.clear();
    Phase.clear();
    // A power of two shares no bit with its predecessor: 8 & 7 is 0, 12 & 11 is 8. The negated
    // comparison also refuses a NaN rate.
    if (n < 2 || (n & (n - 1)) != 0 || !(sampleRate > 0) || !std::isfinite(sampleRate))
        return false;
    const auto bins = Platform::RealFft(samples.first(std::min(samples.size(), n)), n);
    Frequency.resize(bins.size());
    for (std::size_t k = 0; k < bins.size(); ++k) Frequency[k] = double(k) * sampleRate / double(n);
    Magnitude = Platform::Aeq::MagnitudeDb(bins);
    Phase = Platform::Aeq::PhaseRad(bins);
    return true;
}

}  // namespace eqwizard
