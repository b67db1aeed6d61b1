#include "platform/aeq/aeqwindow.h"

#include <algorithm>
#include <cmath>

namespace Platform::Aeq {

std::vector<double> TukeyWindow(long nl, long nr, int taperPercent) {
    nl = std::max(nl, 0L);
    nr = std::max(nr, 0L);
    const long d = nl + nr;
    std::vector<double> w(std::size_t(d + 2), 1.0);
    w[0] = 0;
    w[std::size_t(d + 1)] = 0;
    const double t = std::clamp(taperPercent, 0, 100) * 0.01;
    if (t == 0) return w;
    const double l = double(nl) * t, r = double(nr) * t;
    const long nL = long(l), nR = long(r);
    for (long i = 1; i <= nL; ++i) w[std::size_t(i)] = (std::cos(double(i) * kPi / l - kPi) + 1) * 0.5;
    for (long j = 0; j < nR; ++j)
        w[std::size_t(d - j)] = (std::cos(double(j + 1) * kPi / r - kPi) + 1) * 0.5;
    return w;
}

CutIr CutImpulseResponse(const ImpulseResponse& ir, const CutWindow& win) {
    const long before = long(ir.reference);
    const long after = long(ir.samples.size()) - before - 2;
    const long nl = std::clamp(long(std::lround(-win.start * kSampleRate)), 2L, std::max(before - 1, 2L));
    const long nr = std::clamp(long(std::lround(win.stop * kSampleRate)), 2L, std::max(after, 2L));
    const std::vector<double> w = TukeyWindow(nl, nr, win.taperPercent);
    CutIr cut;
    cut.reference = std::size_t(nl + 1);
    cut.samples.assign(w.size(), 0.0);
    const long first = before - nl - 1;
    for (std::size_t i = 0; i < w.size(); ++i) {
        const long j = first + long(i);
        if (j >= 0 && j < long(ir.samples.size())) cut.samples[i] = ir.samples[std::size_t(j)] * w[i];
    }
    return cut;
}

CutWindow AutoCutWindow(const ImpulseResponse& ir, int aeqMode) {
    const bool room = aeqMode == 0;
    const double maxStop = room ? 0.100 : 0.005;
    CutWindow w;
    w.start = room ? -0.005 : -0.002;
    w.taperPercent = room ? 25 : 50;
    const std::vector<double>& h = ir.samples;
    const std::size_t ref = ir.reference;
    const double peak = std::abs(h[ref]);
    // Envelope in blocks of 0.25 ms after the direct sound (1 ms). A reflection is a block
    // above -20 dB of the peak that at least doubles the level of the block before it.
    const std::size_t block = std::size_t(kSampleRate * 0.00025);
    const std::size_t begin = ref + std::size_t(kSampleRate * 0.001);
    const std::size_t end = std::min(h.size(), ref + std::size_t(kSampleRate * maxStop));
    double stop = std::min(maxStop, (double(h.size()) - double(ref) - 2) / kSampleRate);
    double previous = 0;
    for (std::size_t b = begin; b + block <= end; b += block) {
        double level = 0;
        for (std::size_t i = b; i < b + block; ++i) level = std::max(level, std::abs(h[i]));
        if (b > begin && level > 0.1 * peak && level > 2 * previous) {
            // End half a millisecond before the block, so the taper has faded by then.
            stop = std::max(0.002, double(b - ref) / kSampleRate - 0.0005);
            break;
        }
        previous = level;
    }
    // Never an empty or reversed window, however short the response.
    w.stop = std::max(stop, 2 / kSampleRate);
    w.start = std::min(std::max(w.start, -(double(ref) - 1) / kSampleRate), -2 / kSampleRate);
    return w;
}

}  // namespace Platform::Aeq
