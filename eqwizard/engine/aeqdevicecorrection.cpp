/*
 * Decides which parts of a designed correction are kept and brings them into the form the device
 * holds. DeviationOf scores a smoothed response against its target, and KeepSectionsThatHelp uses
 * such scores, through a callback, to drop IIR sections one by one. DeviceTapsWithinLimits rounds
 * the FIR to device codes and scales it down where it and the sections together pass the lift
 * limit, so the sections have to be settled first. CheckCorrection looks over the finished results
 * for invalid numbers and out-of-range sections.
 */
#include "eqwizard/engine/aeqdevicecorrection.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "eqwizard/engine/aeqfir.h"
#include "eqwizard/engine/aeqpipeline.h"
#include "eqwizard/engine/aeqresponse.h"
#include "common/device/tapcode.h"

namespace Platform {
using namespace Aeq;

namespace AeqDeviceCorrection {
namespace {
constexpr double kLargestSlackDb = 0.1;
constexpr double kBandLevelSlackDb = 0.5;
}  // namespace

Deviation DeviationOf(const std::vector<double>& smoothedDb, const std::vector<double>& targetDb,
                      const std::vector<double>& weight, double df, double largestFrom,
                      double largestTo) {
    double mean = 0, total = 0;
    for (std::size_t k = 1; k < smoothedDb.size(); ++k) {
        // Bins are evenly spaced in Hz, so dividing by frequency gives each octave an equal say: 1
        // to 2 kHz has ten times the bins of 100 to 200 Hz but counts the same. Bin 0 is skipped
        // because its frequency of 0 would be the divisor.
        const double w = weight[k] / (double(k) * df);
        mean += w * (smoothedDb[k] - targetDb[k]);
        total += w;
    }
    Deviation d;
    // With no weight anywhere the result stays at zeros; the negated test also catches a NaN
    // total.
    if (!(total > 0)) return d;
    mean /= total;
    double sum = 0;
    for (std::size_t k = 1; k < smoothedDb.size(); ++k) {
        const double e = smoothedDb[k] - targetDb[k] - mean;
        sum += weight[k] / (double(k) * df) * e * e;
        const double f = double(k) * df;
        if (weight[k] >= 0.5 && f >= largestFrom && f <= largestTo)
            d.maxDb = std::max(d.maxDb, std::abs(e));
    }
    d.rmsDb = std::sqrt(sum / total);
    return d;
}

std::vector<IirSection> KeepSectionsThatHelp(
    std::vector<IirSection> kept,
    const std::function<Deviation(const std::vector<IirSection>&)>& deviation,
    const std::function<void(std::vector<IirSection>&)>& hold) {
    const Deviation none = deviation({});
    // How much worse than no correction (0 when not), then the RMS: lower is better.
    const auto rank = [&none](const Deviation& d) {
        // The pair compares by penalty first and by RMS only on a tie. If no sections give RMS 2
        // and largest 5 dB, a set at 1.5 and 5.3 dB ranks (0.2, 1.5) and loses to one at 1.9 and
        // 5.05 dB, which ranks (0, 1.9).
        return std::pair{std::max(0.0, d.rmsDb - none.rmsDb) +
                             std::max(0.0, d.maxDb - none.maxDb - kLargestSlackDb) +
                             std::max(0.0, std::abs(d.levelDb) - kBandLevelSlackDb),
                         d.rmsDb};
    };
    Deviation current = deviation(kept);
    while (!kept.empty()) {
        std::vector<IirSection> best;
        Deviation bestDeviation;
        bool found = false;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            std::vector<IirSection> fewer = kept;
            fewer.erase(fewer.begin() + long(i));
            const Deviation d = deviation(fewer);
            if (!found || rank(d) < rank(bestDeviation)) {
                best = std::move(fewer);
                bestDeviation = d;
                found = true;
            }
        }
        // Taking a cut out may let a neighbour's lift pass a limit: the one chosen is held to
        // them, and judged as held.
        const std::vector<IirSection> unheld = best;
        hold(best);
        if (best != unheld) bestDeviation = deviation(best);
        if (!(rank(bestDeviation) < rank(current))) break;
        kept = std::move(best);
        current = bestDeviation;
    }
    // The search stops where no single removal helps, and that set may still be worse than no
    // sections, hence this last comparison with none.
    const bool better = current.rmsDb < none.rmsDb &&
                        current.maxDb <= none.maxDb + kLargestSlackDb &&
                        std::abs(current.levelDb) <= kBandLevelSlackDb;
    return better ? kept : std::vector<IirSection>{};
}

std::vector<double> DeviceTapsWithinLimits(std::vector<double> taps,
                                           const std::vector<IirSection>& sections,
                                           const LiftLimit& limit, Spectrum* spectrum) {
    // 4096 taps give 16 x 4096 = 65536 points, a bin every 48000 / 65536 = 0.73 Hz; 8192 taps give
    // 131072.
    const std::size_t n =
        NextPowerOfTwo(std::max<std::size_t>(std::size_t(1) << 16, 16 * taps.size()));
    const std::size_t bins = n / 2 + 1;
    std::vector<double> allowed = limit.OnGrid(bins, kSampleRate / double(n));
    if (!sections.empty()) {
        std::vector<double> f(bins);
        for (std::size_t k = 0; k < bins; ++k) f[k] = double(k) * kSampleRate / double(n);
        const std::vector<double> fixed = SectionsDb(sections, f);
        // Filters in series add in dB, so the FIR gets what the sections leave: under a 6 dB
        // limit, sections lifting 4 dB leave it 2 dB.
        for (std::size_t k = 0; k < bins; ++k) allowed[k] -= fixed[k];
    }
    // As power; the limit is one value over most of the band, so the last one is reused.
    double lastDb = NAN, lastPower = 0;
    for (double& a : allowed) {
        if (a != lastDb) lastDb = a, lastPower = std::pow(10.0, a / 10);
        a = lastPower;
    }
    std::vector<double> device(taps.size());
    Spectrum own;
    Spectrum& s = spectrum ? *spectrum : own;
    // Each round measures the rounded taps, since rounding itself can push a bin past the limit.
    // The scaling is applied to the unrounded taps, so rounding errors do not pile up, and s holds
    // the transform of the same round's device taps.
    for (int round = 0; round < 8; ++round) {
        const std::vector<qint32> codes = TapCode::FromValues(taps);
        for (std::size_t i = 0; i < taps.size(); ++i) device[i] = TapCode::ToValue(codes[i]);
        ThreadFftPlan(n).Forward(device, s);
        double ratio = 0;
        for (std::size_t k = 0; k < bins; ++k)
            ratio = std::max(ratio, std::norm(s[k]) / allowed[k]);
        const double worst = 10 * std::log10(std::max(ratio, 1e-30));
        if (worst <= 1e-9) return device;  // rounding of the level, not a lift
        // A little more than the excess: the codes round again.
        const double scale = std::pow(10.0, -(worst + 1e-4) / 20);
        // An excess of 0.5 dB gives a factor of 10^(-0.5001 / 20), about 0.944.
        for (double& t : taps) t *= scale;
    }
    return device;
}
}  // namespace AeqDeviceCorrection

// Returns an empty string when the results pass, otherwise the message of the first check that
// failed. Having no sections at all is no error.
QString CheckCorrection(const AeqEngineResults& r) {
    const auto finite = [](const std::vector<double>& v) {
        return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
    };
    if (!finite(r.AeqFirTaps) || !std::isfinite(r.AeqLatencySamples) ||
        !std::isfinite(r.AeqLatencyMs))
        return QStringLiteral(
            "The correction could not be computed: its FIR holds invalid numbers.");
    const std::size_t n = r.AeqIirFreq.size();
    if (r.AeqIirGainCode.size() != n || r.AeqIirQCode.size() != n)
        return QStringLiteral(
            "The correction could not be computed: its IIR sections are incomplete.");
    for (std::size_t i = 0; i < n; ++i) {
        if (r.AeqIirFreq[i] < 20 || r.AeqIirFreq[i] > 20000 || r.AeqIirGainCode[i] < 0 ||
            r.AeqIirGainCode[i] > 60 || r.AeqIirQCode[i] < 0 || r.AeqIirQCode[i] > 105)
            return QStringLiteral(
                "The correction could not be computed: an IIR section is out of range.");
    }
    return {};
}

}  // namespace Platform
