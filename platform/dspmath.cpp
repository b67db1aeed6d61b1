/*
 * Converts, unwraps, wraps, resamples and smooths frequency-response curves held in
 * caller-supplied arrays. Each routine checks its arguments first and returns -1 before touching
 * the outputs. The resampler sorts the measured rows, runs their phase through fdUnwrapPhase and
 * interpolates onto an even frequency grid. The smoother works on that same grid and expects
 * continuous phase, because averaging across a whole-turn jump would give a meaningless mean.
 */
#include "platform/dspmath.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace Platform {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTurn = 2.0 * std::numbers::pi;

// The negative test comes first, so the casts to an unsigned type only see valid counts.
bool CountFits(qint32 count, std::size_t inSize, std::size_t outSize) {
    return count >= 0 && std::size_t(count) <= inSize && std::size_t(count) <= outSize;
}

qint32 AmplitudeToDb(std::span<const double> in, std::span<double> out, qint32 count) {
    if (!CountFits(count, in.size(), out.size())) return -1;
    for (qint32 k = 0; k < count; ++k) {
        const double a = in[k];
        // The floor meets the curve without a step, as 20 log10(1e-10) is -200. An amplitude of
        // 0.5 gives about -6.02 dB.
        out[k] = a > kLinTodBFloorAmplitude ? 20.0 * std::log10(a) : kLinTodBFloorDb;  // NaN too
    }
    return 0;
}

}  // namespace

qint32 LinTodB(std::span<const double> in, std::span<double> out, qint32 count) {
    return AmplitudeToDb(in, out, count);
}

qint32 fdMagnToMagndB(std::span<const double> in, std::span<double> out, qint32 count) {
    return AmplitudeToDb(in, out, count);
}

qint32 fdUnwrapPhase(std::span<const double> in, std::span<double> out, qint32 mode, qint32 count) {
    if (!CountFits(count, in.size(), out.size())) return -1;
    double offset = 0.0;
    double previous = 0.0;
    for (qint32 k = 0; k < count; ++k) {
        const double wrapped = in[k];  // read before out[k] is written: the arrays may alias
        const double jump = wrapped - previous;
        // offset accumulates, so a correction carries on to all later points. For 3.0 then -3.0
        // the jump is -6.0, which rounds to -1 turn; offset becomes +6.283 and the second point
        // comes out as 3.283. The first point is not shifted.
        if (k > 0 && std::isfinite(jump)) offset -= kTurn * std::round(jump / kTurn);
        if (std::isfinite(wrapped)) previous = wrapped;  // one bad point must not shift the rest
        out[k] = wrapped + offset;
    }
    return 0;
}

qint32 fdWrapPhase(std::span<const double> in, std::span<double> out, qint32 count) {
    if (!CountFits(count, in.size(), out.size())) return -1;
    for (qint32 k = 0; k < count; ++k) {
        const double x = in[k];
        if (x > -kPi && x <= kPi) {
            out[k] = x;  // already folded: kept bit for bit
            continue;
        }
        // Subtracts the number of whole turns that lands in range: for x = 4, (4 - pi) / 2 pi is
        // 0.137, the ceiling is 1 and w is -2.283. Exactly -pi gives a ceiling of -1 and so +pi.
        // NaN and infinities come out as NaN.
        double w = x - kTurn * std::ceil((x - kPi) / kTurn);
        if (w <= -kPi) w += kTurn;  // rounding at the edges
        if (w > kPi) w -= kTurn;
        out[k] = w;
    }
    return 0;
}

}  // namespace Platform

namespace Platform {
namespace {

struct MeasureRow {
    double Freq, Db, Rad;
};

// Linear interpolation of the rows' column at f, held beyond the ends.
double InterpolateAt(const std::vector<MeasureRow>& rows, double MeasureRow::*column, double f,
                     std::size_t& cursor) {
    // rows must be non-empty and sorted by frequency. The cursor only moves forward, so calls
    // sharing one must pass f in rising order; a whole sweep then walks the rows just once.
    if (f <= rows.front().Freq) return rows.front().*column;
    if (f >= rows.back().Freq) return rows.back().*column;
    while (cursor + 1 < rows.size() && rows[cursor + 1].Freq < f) ++cursor;
    const MeasureRow& a = rows[cursor];
    const MeasureRow& b = rows[cursor + 1];
    const double span = b.Freq - a.Freq;
    // A zero span takes the first row's value instead of dividing by zero.
    const double t = span > 0.0 ? (f - a.Freq) / span : 0.0;
    return a.*column + t * (b.*column - a.*column);
}

}  // namespace

qint32 fdInterpolateMeasure(std::span<const double> frequency, std::span<const double> magnitudeDb,
                            std::span<const double> phaseDeg, qint32 rowCount,
                            std::span<double> magnitudeOut, std::span<double> phaseOut,
                            qint32 points, qint32 sampleRate) {
    if (rowCount < 0 || std::size_t(rowCount) > frequency.size() ||
        std::size_t(rowCount) > magnitudeDb.size() || std::size_t(rowCount) > phaseDeg.size() ||
        points < 2 || sampleRate <= 0)
        return -1;
    std::vector<MeasureRow> rows;
    for (qint32 i = 0; i < rowCount; ++i) {
        const MeasureRow r{frequency[i], magnitudeDb[i], phaseDeg[i] * kPi / 180.0};
        if (std::isfinite(r.Freq) && r.Freq >= 0.0 && std::isfinite(r.Db) && std::isfinite(r.Rad))
            rows.push_back(r);
    }
    if (rows.empty()) return -1;
    // Stable, so rows with equal frequency keep their input order and the result does not depend
    // on the sort.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const MeasureRow& a, const MeasureRow& b) { return a.Freq < b.Freq; });
    // Unwrap the phase along the rows so that it interpolates without whole-turn jumps.
    std::vector<double> wrapped(rows.size()), unwrapped(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) wrapped[i] = rows[i].Rad;
    fdUnwrapPhase(wrapped, unwrapped, 0, qint32(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].Rad = unwrapped[i];

    const std::size_t bins = std::min({magnitudeOut.size(), phaseOut.size(), std::size_t(points)});
    // points must be at least 2 for this division. Bin points - 1 falls on sampleRate itself, so
    // with 16385 points at 48000 Hz the first 8193 bins reach 24000 Hz.
    const double step = double(sampleRate) / double(points - 1);
    std::size_t cursorDb = 0, cursorRad = 0;
    for (std::size_t k = 0; k < bins; ++k) {
        const double f = double(k) * step;
        // Interpolates in dB and converts afterwards: halfway between 0 and -20 dB is -10 dB, or
        // 0.316, not the linear midpoint 0.55.
        magnitudeOut[k] = std::pow(10.0, InterpolateAt(rows, &MeasureRow::Db, f, cursorDb) / 20.0);
        phaseOut[k] = InterpolateAt(rows, &MeasureRow::Rad, f, cursorRad);
    }
    return 0;
}

qint32 fdSmoothing(std::span<const double> magnitudeIn, std::span<const double> phaseIn,
                   std::span<double> magnitudeOut, std::span<double> phaseOut, double widthOctaves,
                   qint32 mode, double lowHz, double highHz, qint32 sampleRate, qint32 points) {
    (void)mode;
    if (points < 2 || !std::isfinite(widthOctaves) || widthOctaves < 0.0 || !std::isfinite(lowHz) ||
        !std::isfinite(highHz) || sampleRate <= 0)
        return -1;
    const std::size_t n =
        std::min({magnitudeIn.size(), phaseIn.size(), magnitudeOut.size(), phaseOut.size()});
    // Running sums of power and phase: each bin's window mean costs two look-ups.
    std::vector<double> power(n + 1, 0.0), phase(n + 1, 0.0);
    for (std::size_t k = 0; k < n; ++k) {
        // power[k] holds the sum of the bins before k, so bins lo to hi add up to power[hi + 1] -
        // power[lo].
        power[k + 1] = power[k] + magnitudeIn[k] * magnitudeIn[k];
        phase[k + 1] = phase[k] + phaseIn[k];
    }
    // Values so large that their sums overflow would come out as silence or garbage.
    if (!std::isfinite(power[n]) || !std::isfinite(phase[n])) return -1;
    // Starting from copies leaves the skipped bins unchanged, and writing the outputs only at the
    // end lets them share memory with the inputs.
    std::vector<double> mag(magnitudeIn.begin(), magnitudeIn.begin() + n);
    std::vector<double> ph(phaseIn.begin(), phaseIn.begin() + n);
    const double step = double(sampleRate) / double(points - 1);
    const double half = std::exp2(widthOctaves / 2.0);
    // Bin 0 is 0 Hz and has no place on a logarithmic axis, so it is copied and also kept out of
    // the other windows by the lower clamp of 1.
    for (std::size_t k = 1; widthOctaves > 0.0 && k < n; ++k) {
        const double f = double(k) * step;
        if (f < lowHz || f > highHz) continue;
        // At one octave, half is 1.414, so bin 10 spans 7.07 to 14.14 and averages bins 8 to 14.
        // The clamps keep k itself inside the window even where it is narrower than one bin.
        const std::size_t lo =
            std::clamp<std::size_t>(std::size_t(std::ceil(f / half / step)), 1, k);
        const std::size_t hi =
            std::clamp<std::size_t>(std::size_t(std::floor(f * half / step)), k, n - 1);
        const double count = double(hi - lo + 1);
        // Rounding in the difference of two running sums can leave a tiny negative number, whose
        // square root would be NaN.
        mag[k] = std::sqrt(std::max(0.0, (power[hi + 1] - power[lo]) / count));
        ph[k] = (phase[hi + 1] - phase[lo]) / count;
    }
    std::copy(mag.begin(), mag.end(), magnitudeOut.begin());
    std::copy(ph.begin(), ph.end(), phaseOut.begin());
    return 0;
}

}  // namespace Platform
