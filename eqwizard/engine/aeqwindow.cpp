#include "eqwizard/engine/aeqwindow.h"

#include "eqwizard/engine/aeqsmooth.h"
#include "platform/fft.h"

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

NoiseEstimate EstimateNoise(const ImpulseResponse& ir) {
    const std::vector<double>& h = ir.samples;
    const std::size_t n = h.size();
    NoiseEstimate e;
    if (n == 0 || ir.reference >= n) return e;
    double peak = 0;
    for (double v : h) peak = std::max(peak, std::abs(v));
    // The longest run of padding on the circle; the measured samples are the rest.
    const double silent = peak * 1e-10;
    std::size_t runStart = 0, runLength = 0;
    for (std::size_t i = 0, length = 0; i < 2 * n && runLength < n; ++i) {
        length = std::abs(h[i % n]) <= silent ? length + 1 : 0;
        if (length > runLength) runLength = std::min(length, n), runStart = (i + 1 + n - runLength) % n;
    }
    if (runLength < 64) runLength = 0;
    // Measured samples as offsets from the reference: first .. last.
    const long ref = long(ir.reference), ln = long(n);
    long first = -ref, last = ln - 1 - ref;
    if (runLength > 0) {
        // The measurement starts after the run and ends before it (offsets on the circle).
        long start = long((runStart + runLength) % n) - ref;
        if (start > last) start -= ln;
        if (start < first) start += ln;
        first = start <= 0 ? start : start - ln;
        last = first + ln - long(runLength) - 1;
    }
    const auto sample = [&](long offset) { return h[std::size_t(((offset + ref) % ln + ln) % ln)]; };
    const auto rmsOf = [&](long from, long to) {
        double sum = 0;
        for (long o = from; o <= to; ++o) sum += sample(o) * sample(o);
        e.rms = std::sqrt(sum / double(to - from + 1));
        e.samples = std::size_t(to - from + 1);
    };
    const long guard = long(kSampleRate * 0.005);
    const long tail = std::max<long>(long(kMinNoiseSamples), (last - first + 1) / 10);
    // The tail counts once the decay has reached its floor: over the tail and as many samples
    // before it, the level (in kFloorBlocks blocks, fitted by a line) falls by no more than
    // kFloorDeclineDb; a reverberant tail still falls steadily.
    const auto atFloor = [&](long from, long to) {
        const long block = (to - from + 1) / kFloorBlocks;
        if (block < 1) return false;
        double st = 0, sl = 0, stt = 0, stl = 0;
        for (long b = 0; b < kFloorBlocks; ++b) {
            double sum = 0;
            for (long o = from + b * block; o < from + (b + 1) * block; ++o) sum += sample(o) * sample(o);
            const double level = 10 * std::log10(std::max(sum / double(block), 1e-300));
            const double t = double(b);
            st += t, sl += level, stt += t * t, stl += t * level;
        }
        const double count = double(kFloorBlocks);
        const double slope = (count * stl - st * sl) / (count * stt - st * st);  // dB per block
        return -slope * (count - 1) <= kFloorDeclineDb;
    };
    const long tailStart = last - tail + 1;
    if (tailStart >= long(kSampleRate * 0.1) && tailStart - tail >= first && atFloor(tailStart - tail, last)) {
        rmsOf(tailStart, last);
        e.fromTail = true;
    } else if (-guard - first >= long(kMinNoiseSamples)) {
        rmsOf(first, -guard - 1);
    }
    return e;
}

double NoiseRms(const ImpulseResponse& ir) { return EstimateNoise(ir).rms; }

FdwResult FrequencyDependentWindow(const ImpulseResponse& ir, const FdwSettings& s, std::size_t n) {
    const std::size_t bins = n / 2 + 1;
    const double df = kSampleRate / double(n);
    const double after = (double(ir.samples.size()) - double(ir.reference) - 2) / kSampleRate;
    const double maxStop = std::max(std::min(s.maxStop, after), 2 / kSampleRate);
    const double minStop = std::clamp(s.minStop, 2 / kSampleRate, maxStop);
    // The ladder of windows: a raised-cosine rise over the start, flat to half the stop, a
    // raised-cosine fall over the second half.
    std::vector<double> stops;
    for (double t = minStop; t < maxStop * 1.0001; t *= std::exp2(0.5)) stops.push_back(t);
    if (stops.back() < maxStop * 0.999) stops.push_back(maxStop);
    const NoiseEstimate noise = EstimateNoise(ir);
    const double sigma = noise.rms;
    // Without a finite noise level there is no SNR table: every window counts as quiet.
    const bool noisy = std::isfinite(sigma) && sigma > 0;
    const std::vector<SmoothBand> octave{{0, 24000, 1.0}};
    std::vector<Spectrum> spectra(stops.size());
    Platform::RealFftPlan plan(n);
    std::vector<double> buffer(n);
    std::vector<std::vector<double>> snrDb(stops.size());
    for (std::size_t j = 0; j < stops.size(); ++j) {
        CutWindow w;
        w.start = s.start;
        w.stop = stops[j];
        w.taperPercent = 50;
        const CutIr cut = CutImpulseResponse(ir, w);
        // t = 0 at the reference: the samples before it wrap to the end.
        std::fill(buffer.begin(), buffer.end(), 0.0);
        for (std::size_t i = 0; i < cut.samples.size(); ++i)
            buffer[(i + n - cut.reference % n) % n] += cut.samples[i];
        plan.Forward(buffer, spectra[j]);
        if (noisy) {
            // Noise power per bin: sigma^2 times the window's energy.
            double energy = 0;
            const std::vector<double> tw = TukeyWindow(long(cut.reference) - 1,
                                                       long(cut.samples.size()) - long(cut.reference) - 1, 50);
            for (double v : tw) energy += v * v;
            const double noiseDb = 10 * std::log10(std::max(sigma * sigma * energy, 1e-300));
            snrDb[j] = SmoothMagnitudeDb(MagnitudeDb(spectra[j]), df, octave);
            for (double& v : snrDb[j]) v -= noiseDb;
        }
    }
    FdwResult r;
    r.noise = noise;
    r.spectrum.assign(bins, 0.0);
    r.stop.assign(bins, minStop);
    r.shortened.assign(bins, false);
    r.resolvableHz = 0;
    for (std::size_t k = 0; k < bins; ++k) {
        const double f = std::max(double(k) * df, df / 2);
        const double full = std::clamp(s.cycles / f, minStop, maxStop);
        double want = full;
        if (noisy) {
            // The longest ladder window the noise allows, and no longer than wanted; past it
            // the length follows the SNR down to the threshold (interpolated on the log of
            // the length), so a little more noise shortens the window a little.
            std::size_t top = 0;
            for (std::size_t j = 1; j < stops.size() && stops[j] <= want * 1.0001; ++j)
                if (snrDb[j][k] >= s.snrDb) top = j;
            if (top + 1 < stops.size() && snrDb[top + 1][k] < s.snrDb) {
                const double a = snrDb[top][k] > snrDb[top + 1][k]
                                     ? std::clamp((snrDb[top][k] - s.snrDb) / (snrDb[top][k] - snrDb[top + 1][k]), 0.0, 1.0)
                                     : 0.0;
                want = std::min(want, stops[top] * std::exp(a * std::log(stops[top + 1] / stops[top])));
            }
        }
        // The spectrum between the two ladder windows around the length, on the log of it.
        std::size_t j = 0;
        while (j + 1 < stops.size() && stops[j + 1] <= want) ++j;
        const double a = j + 1 < stops.size() ? std::clamp(std::log(want / stops[j]) / std::log(stops[j + 1] / stops[j]), 0.0, 1.0) : 0.0;
        const std::size_t j1 = std::min(j + 1, stops.size() - 1);
        r.spectrum[k] = (1 - a) * spectra[j][k] + a * spectra[j1][k];
        if (noisy) {
            // The noise adds its power to the signal's: take it out again.
            const double snr = std::pow(10.0, ((1 - a) * snrDb[j][k] + a * snrDb[j1][k]) / 10);
            r.spectrum[k] *= std::sqrt(std::max(1 - 1 / std::max(snr, 1e-9), 0.5));
        }
        r.stop[k] = want;
        r.shortened[k] = want < full;
        r.longestStop = std::max(r.longestStop, want);
    }
    // Resolvable from the highest frequency down while the window holds three periods.
    for (std::size_t k = bins - 1; k >= 1; --k) {
        const double f = double(k) * df;
        if (r.stop[k] - s.start < 3 / f) {
            r.resolvableHz = double(k + 1) * df;
            break;
        }
    }
    return r;
}

}  // namespace Platform::Aeq
