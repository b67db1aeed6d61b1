// eqwizard/engine/aeqdevicecorrection.h — what of a designed correction goes to the device: the
// IIR sections that help and the FIR's taps as the device holds them, within the limits.
#pragma once
#include <functional>
#include <vector>

#include "eqwizard/engine/aeqcorrection.h"
#include "eqwizard/engine/aeqiir.h"
#include "eqwizard/engine/aeqresponse.h"

namespace Platform::AeqDeviceCorrection {

// How far a smoothed response lies from its target over the correction range, its level
// aside (a broadband level change is no error): the RMS (weighted as the range, equal per
// octave) and the largest (where the weight is at least half, between largestFrom and
// largestTo Hz). levelDb: the correction's own broadband level, set by the caller.
struct Deviation {
    double rmsDb = 0, maxDb = 0, levelDb = 0;
};
Deviation DeviationOf(const std::vector<double>& smoothedDb, const std::vector<double>& targetDb,
                      const std::vector<double>& weight, double df, double largestFrom = 0,
                      double largestTo = 1e300);

// The sections that help: sections are taken out one at a time, each time the one whose
// removal leaves the response best (held to the limits by hold), while that is better or the
// response is worse than without any section: a higher RMS, a largest deviation more than
// kLargestSlackDb higher (where the loudspeaker's roll-off starts, the tail of a cut next to it
// moves the largest deviation by a few hundredths), or a broadband level further than
// kBandLevelSlackDb from 0 dB (Bell sections keep 0 dB beyond the band: a band lowered as a
// whole would leave the rest lifted above it). Empty when no set of them is better than none.
std::vector<Aeq::IirSection> KeepSectionsThatHelp(
    std::vector<Aeq::IirSection> kept,
    const std::function<Deviation(const std::vector<Aeq::IirSection>&)>& deviation,
    const std::function<void(std::vector<Aeq::IirSection>&)>& hold);

// The FIR's taps as the device holds them (24-bit codes back to coefficients), scaled down
// where needed so that their magnitude in series with the sections stays at or below the lift
// limit at every point of a grid of 2^16 points at least, and 16 a tap. spectrum (may be null)
// takes the returned taps' transform on that grid.
std::vector<double> DeviceTapsWithinLimits(std::vector<double> taps,
                                           const std::vector<Aeq::IirSection>& sections,
                                           const Aeq::LiftLimit& limit,
                                           Aeq::Spectrum* spectrum = nullptr);

}  // namespace Platform::AeqDeviceCorrection
