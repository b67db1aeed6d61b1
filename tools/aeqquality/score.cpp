/*
 * Scores how flat a correction filter makes a loudspeaker. ScoreCorrection convolves the impulse
 * response with the filter, smooths the spectra before and after in the same way, reads both on a
 * logarithmic frequency grid and gathers deviations, filter gain and early energy. Points that
 * would need too much boost are set apart first, because the reference levels rest on the others.
 * The remaining functions measure a filter alone on one fixed transform size, or the ripple of a
 * response's passband, and average through MeanDb. No state is kept between calls.
 */
#include "score.h"

#include <algorithm>
#include <cmath>

#include "eqwizard/engine/aeqresponse.h"
#include "eqwizard/engine/aeqsmooth.h"
#include "platform/fft.h"

namespace AeqQuality {
namespace {
using Platform::Aeq::kSampleRate;

// Multiplying spectra convolves circularly, so n must cover both lengths together or the tail
// wraps onto the start.
std::vector<double> Convolve(const std::vector<double>& a, const std::vector<double>& b,
                             std::size_t n) {
    auto fa = Platform::RealFft(a, n);
    const auto fb = Platform::RealFft(b, n);
    for (std::size_t k = 0; k < fa.size(); ++k) fa[k] *= fb[k];
    return Platform::InverseRealFft(fa, n);
}

// Interpolates linearly in dB between bins: at df 0.5, f 60.2 gives x 120.4, four tenths of the
// way from bin 120 to 121. Capping k at size - 2 keeps k + 1 valid, so y needs at least two bins.
double At(const std::vector<double>& y, double df, double f) {
    const double x = f / df;
    const std::size_t k = std::min(std::size_t(x), y.size() - 2);
    return y[k] + (x - double(k)) * (y[k + 1] - y[k]);
}

// Power smoothing over `octave` octaves around each point, as SmoothMagnitudeDb smooths, with
// every window held inside lo..hi (the points that bracket lo and hi included).
std::vector<double> SmoothedWithin(const std::vector<double>& magDb, double df, double octave,
                                   double lo, double hi) {
    const std::size_t n = magDb.size();
    // With running sums of power, any window costs one subtraction, however wide it is.
    std::vector<double> prefix(n + 1, 0.0);
    for (std::size_t k = 0; k < n; ++k) prefix[k + 1] = prefix[k] + std::pow(10.0, magDb[k] / 10);
    // Starting at bin 1 or later keeps DC out of every window.
    const std::size_t first = std::max<std::size_t>(1, std::size_t(std::floor(lo / df)));
    const std::size_t last = std::min(n - 1, std::size_t(std::ceil(hi / df)));
    const double half = std::exp2(octave / 2);
    std::vector<double> out = magDb;
    for (std::size_t k = first; k <= last; ++k) {
        const double f = double(k) * df;
        // For 1/6 octave, half is 2^(1/12) = 1.059, so the window at 1000 Hz runs from about 944
        // to 1059 Hz. Clamping against k keeps the bin itself inside, so the divisor below is at
        // least 1.
        const std::size_t from = std::clamp(std::size_t(std::ceil(f / half / df)), first, k);
        const std::size_t to = std::clamp(std::size_t(std::floor(f * half / df)), k, last);
        const double power = (prefix[to + 1] - prefix[from]) / double(to - from + 1);
        out[k] = power > 0 ? std::max(10 * std::log10(power), -200.0) : -200.0;
    }
    return out;
}

}  // namespace

// The threshold is 0.0316 of the largest magnitude. An empty or all-zero response gives 0.
std::size_t OnsetIndex(const std::vector<double>& response) {
    double largest = 0;
    for (double v : response) largest = std::max(largest, std::abs(v));
    const double threshold = largest * std::pow(10.0, -30.0 / 20);
    for (std::size_t i = 0; i < response.size(); ++i)
        if (std::abs(response[i]) >= threshold) return i;
    return 0;
}

// Compares magnitudes, so an inverted main tap counts too. The first of equal taps wins, and an
// empty filter gives 0.
std::size_t MainDelay(const std::vector<double>& taps) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < taps.size(); ++i)
        if (std::abs(taps[i]) > std::abs(taps[at])) at = i;
    return at;
}

Score ScoreCorrection(const std::vector<double>& clean, const std::vector<double>& taps0,
                      const ScoreRange& range) {
    // A single unit tap leaves the response unchanged, with 0 dB gain and no delay, so the
    // uncorrected case runs through the same code.
    const std::vector<double> taps = taps0.empty() ? std::vector<double>{1.0} : taps0;
    const std::size_t n = Platform::Aeq::NextPowerOfTwo(clean.size() + taps.size());
    const double df = kSampleRate / double(n);
    const std::vector<double> corrected = Convolve(clean, taps, n);
    const std::vector<Platform::Aeq::SmoothBand> bands{{0, 24000, range.smoothOctave}};
    const auto smoothed = [&](const std::vector<double>& x) {
        const auto db = Platform::Aeq::MagnitudeDb(Platform::RealFft(x, n));
        return range.smoothWithin ? SmoothedWithin(db, df, range.smoothOctave, range.lo, range.hi)
                                  : Platform::Aeq::SmoothMagnitudeDb(db, df, bands);
    };
    const std::vector<double> measuredDb = smoothed(clean), correctedDb = smoothed(corrected);
    // Left unsmoothed, so that a narrow gain peak counts at its full height.
    const std::vector<double> filterDb = Platform::Aeq::MagnitudeDb(Platform::RealFft(taps, n));

    // 48 points per octave over the range.
    std::vector<double> freqs;
    // The small margin on hi keeps rounding in the repeated multiplication from dropping the last
    // point.
    for (double f = range.lo; f <= range.hi * 1.0001; f *= std::exp2(1.0 / 48)) freqs.push_back(f);
    double measuredMean = 0;
    for (double f : freqs) measuredMean += At(measuredDb, df, f);
    measuredMean /= double(freqs.size());
    // Dropping deep points raises the mean, which may push further points out of reach, hence the
    // repeats. With levels 0, 0, 0 and -20 and a 6 dB limit, the mean starts at -5, -20 falls
    // below -11 and is dropped, and the mean settles at 0.
    for (int pass = 0; pass < 4; ++pass) {
        // The level a correction within the boost limit can reach everywhere it counts.
        double sum = 0;
        std::size_t count = 0;
        for (double f : freqs)
            if (At(measuredDb, df, f) >= measuredMean - range.maxBoostDb)
                sum += At(measuredDb, df, f), ++count;
        if (count) measuredMean = sum / double(count);
    }
    std::vector<bool> limited(freqs.size());
    double level = 0, levelMeasured = 0;
    std::size_t free = 0;
    for (std::size_t i = 0; i < freqs.size(); ++i) {
        limited[i] = measuredMean - At(measuredDb, df, freqs[i]) > range.maxBoostDb;
        if (limited[i]) continue;
        // Both levels are taken over the same points, so their difference is the level change the
        // filter makes.
        level += At(correctedDb, df, freqs[i]);
        levelMeasured += At(measuredDb, df, freqs[i]);
        ++free;
    }
    Score s;
    // With no reachable point there is no level to compare with: the score keeps its defaults and
    // the divisions by free are avoided.
    if (free == 0) return s;
    level /= double(free);
    levelMeasured /= double(free);
    double sum = 0;
    std::size_t limitedCount = 0;
    for (std::size_t i = 0; i < freqs.size(); ++i) {
        const double dev = At(correctedDb, df, freqs[i]) - level;
        if (limited[i]) {
            ++limitedCount;
            continue;
        }
        if (std::abs(dev) > s.maxDevDb) s.maxDevDb = std::abs(dev), s.maxDevHz = freqs[i];
        sum += dev * dev;
    }
    s.rmsDevDb = std::sqrt(sum / double(free));
    {
        // These figures use a mean of their own that includes the limited points, so a notch too
        // deep to fill still counts here.
        double mean = 0, squares = 0;
        for (double f : freqs) mean += At(correctedDb, df, f);
        mean /= double(freqs.size());
        for (double f : freqs) {
            const double dev = At(correctedDb, df, f) - mean;
            if (std::abs(dev) > s.maxAllDb) s.maxAllDb = std::abs(dev), s.maxAllHz = f;
            squares += dev * dev;
        }
        s.rmsAllDb = std::sqrt(squares / double(freqs.size()));
    }
    s.limitedPercent = 100.0 * double(limitedCount) / double(freqs.size());
    s.gainDb = *std::max_element(filterDb.begin(), filterDb.end());
    // A filter that peaks at 0 dB but lowers the level by 5 dB scores 0 - (-5) = 5 dB.
    s.gainOverLevelDb = s.gainDb - (level - levelMeasured);

    // The filters are causal: sample i of the corrected response is the measurement's sample i
    // delayed by the filter.
    const std::size_t end = OnsetIndex(clean) + MainDelay(taps);
    double before = 0, all = 0;
    for (std::size_t i = 0; i < corrected.size(); ++i) {
        all += corrected[i] * corrected[i];
        if (i < end) before += corrected[i] * corrected[i];
    }
    s.preOnsetDb = before > 0 && all > 0 ? std::max(10 * std::log10(before / all), -200.0) : -200.0;
    return s;
}

namespace {
constexpr std::size_t kBandGrid = 65536;

std::vector<double> FilterDb(const std::vector<double>& taps) {
    return Platform::Aeq::MagnitudeDb(
        Platform::RealFft(taps.empty() ? std::vector<double>{1.0} : taps, kBandGrid));
}

// Bins are evenly spaced in Hz, so 200 to 400 Hz holds twice as many as 100 to 200 Hz; the weight
// 1/f evens this out. DC is skipped because of that division, and a range without bins gives 0.
double MeanDb(const std::vector<double>& db, double df, double lo, double hi) {
    double sum = 0, weight = 0;
    for (std::size_t k = 1; k < db.size(); ++k) {
        const double f = double(k) * df;
        if (f < lo || f > hi) continue;
        sum += db[k] / f;
        weight += 1 / f;
    }
    return weight > 0 ? sum / weight : 0.0;
}
}  // namespace

AroundBand FilterAroundBand(const std::vector<double>& taps, double lo, double hi) {
    const std::vector<double> db = FilterDb(taps);
    const double df = kSampleRate / double(kBandGrid);
    AroundBand a;
    a.inBandDb = MeanDb(db, df, lo, hi);
    for (std::size_t k = 0; k < db.size(); ++k) {
        const double f = double(k) * df;
        if (f >= lo && f <= hi) continue;
        // Taken before the audible limits apply, so this gain also covers DC and everything above
        // 20 kHz.
        a.beyondDb = std::max(a.beyondDb, db[k]);
        if (f < 20 || f > 20000) continue;  // the rise above the band: where it is heard
        double& over = f < lo ? a.belowOverDb : a.aboveOverDb;
        // Must come before over is updated: the frequency moves only when this bin beats the
        // highest rise so far on either side.
        if (db[k] - a.inBandDb > std::max(a.belowOverDb, a.aboveOverDb)) a.beyondOverHz = f;
        over = std::max(over, db[k] - a.inBandDb);
    }
    return a;
}

double FilterMeanDb(const std::vector<double>& taps, double lo, double hi) {
    return MeanDb(FilterDb(taps), kSampleRate / double(kBandGrid), lo, hi);
}

// Takes the nearest bin without interpolating, and clamps frequencies outside the transform to its
// first or last bin.
double FilterDbAt(const std::vector<double>& taps, double f) {
    const std::vector<double> db = FilterDb(taps);
    const double x = std::clamp(f * double(kBandGrid) / kSampleRate, 0.0, double(db.size() - 1));
    return db[std::size_t(std::lround(x))];
}

double NeededLevelDb(const std::vector<double>& clean, double lo, double hi, double maxBoostDb) {
    const std::size_t n = Platform::Aeq::NextPowerOfTwo(clean.size());
    const double df = kSampleRate / double(n);
    const std::vector<double> db = Platform::Aeq::SmoothMagnitudeDb(
        Platform::Aeq::MagnitudeDb(Platform::RealFft(clean, n)), df, {{0, 24000, 1.0 / 3}});
    const double mean = MeanDb(db, df, lo, hi);
    double lowest = 1e300;
    for (std::size_t k = 1; k < db.size(); ++k) {
        const double f = double(k) * df;
        if (f >= lo && f <= hi) lowest = std::min(lowest, db[k]);
    }
    // With a 6 dB limit and the mean at 0, a lowest point of -3 gives 0, -10 gives -4, and -20
    // gives -14, held at -6. If no bin lies in the band, lowest stays huge and the result is 0.
    return std::clamp(lowest + maxBoostDb - mean, -maxBoostDb, 0.0);
}

}  // namespace AeqQuality
