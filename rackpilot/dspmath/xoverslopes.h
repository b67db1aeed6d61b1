// rackpilot/dspmath/xoverslopes.h — the IIR sections behind the crossover slope codes, shared by the
// response curves and the crossover FIR design.
#pragma once
#include <QtGlobal>
#include <complex>
#include <span>

namespace Platform {

// One section of a slope: order 1 or 2 and its Q (unused by first-order sections).
struct SlopeSection {
    qint16 Order;
    double Q;
};

// Sections of IIR slope codes 1..12 in slot order (a section listed twice appears twice);
// empty for 0 (bypass), 13..22 and any other code. The Q values are the device's own.
std::span<const SlopeSection> CrossoverSlopeSections(int code);

// H(z) = (B0 + B1 z^-1 + B2 z^-2) / (1 - Fb1 z^-1 - Fb2 z^-2).
struct PassSection {
    double Fb1 = 0.0;
    double Fb2 = 0.0;
    double B0 = 0.0;
    double B1 = 0.0;
    double B2 = 0.0;
    bool operator==(const PassSection&) const = default;
};

// Low-pass (lowPass true) or high-pass section of order 0 (unity), 1 (bilinear) or 2 at
// frequency Hz and sample rate; another order gives the all-zero section.
PassSection PassSectionCoefs(qint16 order, bool lowPass, double frequency, double q,
                             double sampleRate);

// Complex response of a section at omega radians per sample.
std::complex<double> SectionResponse(const PassSection& s, double omega);

// Response at omega of all IIR sections of a slope code (1 for a code without sections).
std::complex<double> SlopeResponse(int code, bool lowPass, double frequency, double sampleRate,
                                   double omega);

}  // namespace Platform
