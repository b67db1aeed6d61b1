/*
 * Designs FIR taps for plain and crossover filters, computes the frequency response of a sample
 * block and loads a file of tables. Both designers fill a local vector and move it into the shared
 * tap vector only on success, so a refused design keeps the earlier taps. The crossover path works
 * on a dense spectrum: steep sides are windowed in time, phase corrections are multiplied in per
 * bin, and the inverse transform is cut to length. Response results are kept apart from the taps.
 */
#include "rackpilot/dspmath/dspengine.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <numbers>
#include <span>

#include "platform/bytes.h"
#include "platform/fft.h"
#include "platform/savefile.h"
#include "rackpilot/dspmath/xoverslopes.h"

namespace Platform {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kFloorDb = -200.0;
constexpr std::size_t kDenseLength = 16384;  // frequency grid the crossover targets live on
constexpr double kPhaseOnlyAttenuationDb = 60.0;
constexpr double kMinPhaseFloor = 1e-6;  // -120 dB: keeps the cepstrum finite in stop bands
constexpr qint32 kMaxResponseFft = 1 << 22;

using Spectrum = std::vector<std::complex<double>>;

// Sums the power series of the modified Bessel function I0, where term k is the previous one times
// (x / 2)^2 / k^2. It stops once a term is too small to change the sum, or after 199 terms.
double BesselI0(double x) {
    double sum = 1.0, term = 1.0;
    const double q = x * x / 4.0;
    for (int k = 1; k < 200 && term > 1e-17 * sum; ++k) {
        term *= q / (double(k) * double(k));
        sum += term;
    }
    return sum;
}

// Kaiser's fit of the shape parameter to a stop-band attenuation.
double KaiserBeta(double attenuationDb) {
    // 60 dB gives 0.1102 x 51.3 = 5.65; below 21 dB beta is 0, which makes the Kaiser window
    // rectangular.
    if (attenuationDb > 50.0) return 0.1102 * (attenuationDb - 8.7);
    if (attenuationDb >= 21.0)
        return 0.5842 * std::pow(attenuationDb - 21.0, 0.4) + 0.07886 * (attenuationDb - 21.0);
    return 0.0;
}

double Kaiser(double x, double beta) {  // x in -1..1
    const double r = std::max(0.0, 1.0 - x * x);
    return BesselI0(beta * std::sqrt(r)) / BesselI0(beta);
}

double Sinc(double x) { return x == 0.0 ? 1.0 : std::sin(kPi * x) / (kPi * x); }

double Cosines(double t, double a0, double a1, double a2, double a3) {  // t in 0..1
    return a0 - a1 * std::cos(2 * kPi * t) + a2 * std::cos(4 * kPi * t) -
           a3 * std::cos(6 * kPi * t);
}

// Window value at x in -1..1 (the ends of the filter at -1 and 1).
double WindowAt(qint32 code, double x, double beta) {
    // The cosine windows run over 0..1: the middle of the filter lands on t = 0.5, where Hanning
    // gives 0.5 + 0.5 = 1, and at either end it gives 0.
    const double t = (x + 1.0) / 2.0;
    switch (code) {
        case FirWindow::Rect:
            return 1.0;
        case FirWindow::Kaiser:
            return Kaiser(x, beta);
        case FirWindow::Sinc:
            return Sinc(x);
        case FirWindow::Hanning:
            return Cosines(t, 0.5, 0.5, 0, 0);
        case FirWindow::Hamming:
            return Cosines(t, 0.54, 0.46, 0, 0);
        case FirWindow::Blackman:
            return Cosines(t, 0.42, 0.5, 0.08, 0);
        case FirWindow::BlackmanHarris:
            return Cosines(t, 0.35875, 0.48829, 0.14128, 0.01168);
        case FirWindow::BlackmanNuttall:
            return Cosines(t, 0.3635819, 0.4891775, 0.1365995, 0.0106411);
        case FirWindow::Nuttall:
            return Cosines(t, 0.355768, 0.487396, 0.144232, 0.012604);
        case FirWindow::KaiserBessel:
            return Cosines(t, 0.40243, 0.49804, 0.09831, 0.00122);
        case FirWindow::Sine:
            return std::sin(kPi * t);
        default:
            return 1.0;
    }
}

// 1 up to three quarters of the way to an end (x 0..1), then a raised-cosine fall to 0.
double FlatTopTaper(double x) {
    constexpr double kFlat = 0.75;
    if (x <= kFlat) return 1.0;
    return 0.5 * (1.0 + std::cos(kPi * std::min(1.0, (x - kFlat) / (1.0 - kFlat))));
}

bool EdgeOk(double f, double fs) { return std::isfinite(f) && f > 0.0 && f < fs / 2.0; }

bool IsIirCode(qint32 code) { return !CrossoverSlopeSections(code).empty(); }

// Brick-wall magnitude of the steep sides at f: 1 in the pass band, 0 beyond the cut.
double SteepBrick(qint32 hpCode, double hpFreq, qint32 lpCode, double lpFreq, double f) {
    double m = 1.0;
    if (SteepSlopeAttenuationDb(hpCode) > 0 && f < hpFreq) m = 0.0;
    if (SteepSlopeAttenuationDb(lpCode) > 0 && f > lpFreq) m = 0.0;
    return m;
}

// Minimum-phase spectrum with the magnitudes of bins (real cepstrum folding).
Spectrum MinimumPhase(const Spectrum& bins, std::size_t n) {
    Spectrum logMag(bins.size());
    for (std::size_t k = 0; k < bins.size(); ++k)
        logMag[k] = std::log(std::max(std::abs(bins[k]), kMinPhaseFloor));
    std::vector<double> cep = InverseRealFft(logMag, n);
    // Doubling the first half of the cepstrum and clearing its mirror makes the even sequence
    // causal. Its transform keeps the log magnitude as real part and gains the minimum phase as
    // imaginary part, which exp then turns back into a spectrum. Entries 0 and n / 2 are their own
    // mirrors and must stay unscaled.
    for (std::size_t i = 1; i < n / 2; ++i) {
        cep[i] *= 2.0;
        cep[n - i] = 0.0;
    }
    Spectrum out = RealFft(cep, n);
    for (auto& c : out) c = std::exp(c);
    return out;
}

}  // namespace

double SteepSlopeAttenuationDb(qint32 code) {
    // Code 18 gives 40 + 5 x 3 = 55 dB. The crossover design also reads a result of 0 as "not a
    // steep code".
    if (code >= 15 && code <= 21) return 40.0 + 5.0 * (code - 15);
    if (code == 22) return 80.0;  // shown as "<-75dB"
    return 0.0;
}

qint32 DspEngine::DesignWindowedFir(qint32 taps, qint32 type, double edge1, double edge2,
                                    qint32 window, double attenuationDb) {
    const double fs = m_sampleRate;
    if (taps < 1 || taps > kMaxDesignTaps || window < 0 || window >= FirWindow::kCount) return -1;
    if (!std::isfinite(fs) || fs <= 0.0 || !std::isfinite(attenuationDb)) return -1;
    if (type < 0 || type > 2 || !EdgeOk(edge1, fs)) return -1;
    if (type == 2 && (!EdgeOk(edge2, fs) || edge2 <= edge1)) return -1;

    const double f1 = edge1 / fs, f2 = edge2 / fs;  // cycles per sample
    const double beta = KaiserBeta(attenuationDb);
    const double middle = (taps - 1) / 2.0;
    std::vector<double> h(taps);
    for (qint32 i = 0; i < taps; ++i) {
        const double m = i - middle;
        double ideal = 0.0;
        if (type == 0) ideal = 2 * f1 * Sinc(2 * f1 * m);
        // A high-pass is the unit impulse minus the low-pass; the band-pass below is the
        // difference of two low-passes.
        if (type == 1) ideal = Sinc(m) - 2 * f1 * Sinc(2 * f1 * m);
        if (type == 2) ideal = 2 * f2 * Sinc(2 * f2 * m) - 2 * f1 * Sinc(2 * f1 * m);
        // A single tap has middle 0, and 0 / 0 would make it NaN.
        const double x = taps == 1 ? 0.0 : m / middle;
        h[i] = ideal * WindowAt(window, x, beta);
    }
    if (type == 0) {
        double sum = 0.0;
        for (double v : h) sum += v;
        // The sum is the gain at 0 Hz. Two Hanning taps both sit on the window's zero ends, so it
        // can be 0 and must not be divided by.
        if (sum != 0.0)
            for (double& v : h) v /= sum;
    }
    m_taps = std::move(h);
    return 0;
}

qint32 DspEngine::DesignCrossoverFir(qint32 centre, qint32 highPassCode, double highPassFreq,
                                     double highPassGain, qint32 lowPassCode, double lowPassFreq,
                                     double lowPassGain, qint32 lowLatency, double sampleRate) {
    const double fs = sampleRate;
    if (centre < 1 || centre > kMaxDesignTaps / 2 || !std::isfinite(fs) || fs <= 0.0) return 0;
    const bool hpIir = IsIirCode(highPassCode), lpIir = IsIirCode(lowPassCode);
    const double hpSteep = SteepSlopeAttenuationDb(highPassCode);
    const double lpSteep = SteepSlopeAttenuationDb(lowPassCode);
    const bool hpOn = hpIir || hpSteep > 0, lpOn = lpIir || lpSteep > 0;
    if (!hpOn && !lpOn) return 0;
    if ((hpOn && (!EdgeOk(highPassFreq, fs) || !std::isfinite(highPassGain))) ||
        (lpOn && (!EdgeOk(lowPassFreq, fs) || !std::isfinite(lowPassGain))))
        return 0;

    const std::size_t n = kDenseLength;
    const std::size_t bins = n / 2 + 1;
    const int taps = 2 * centre;
    // Centre 256 gives 64 with low latency. For centre 1..3 the quotient is 0, which is the return
    // value for a refused design, hence the minimum of 1.
    const int delay = lowLatency != 0 ? std::max(1, centre / 4) : centre;
    // A steep code's attenuation shapes its window (less attenuation, a steeper edge).
    const double steepest = std::max(hpSteep, lpSteep);
    // One window serves both sides, so the larger attenuation rules: codes 15 and 21 together are
    // both windowed for 70 dB.
    const double attenuation = steepest > 0 ? steepest : kPhaseOnlyAttenuationDb;
    const double beta = KaiserBeta(attenuation);
    const double gain = (hpOn ? highPassGain : 1.0) * (lpOn ? lowPassGain : 1.0);
    const auto binFreq = [&](std::size_t k) { return double(k) * fs / double(n); };

    // The steep sides: their windowed linear-phase design as a zero-phase spectrum, or with low
    // latency its minimum-phase form.
    Spectrum steep(bins, 1.0);
    if (hpSteep > 0 || lpSteep > 0) {
        for (std::size_t k = 0; k < bins; ++k)
            steep[k] = SteepBrick(highPassCode, highPassFreq, lowPassCode, lowPassFreq, binFreq(k));
        const std::vector<double> brick = InverseRealFft(steep, n);  // centred on sample 0
        std::vector<double> windowed(n, 0.0);
        for (int i = -centre; i < centre; ++i) {
            // Times before sample 0 live at the end of the circular buffer: i = -1 maps to 16383.
            const std::size_t at = (std::size_t(i) + n) % n;
            windowed[at] = brick[at] * Kaiser(double(i) / centre, beta);
        }
        steep = RealFft(windowed, n);
        // Has to follow the windowing, which assumes a response centred on sample 0; the
        // minimum-phase form no longer is.
        if (lowLatency != 0) steep = MinimumPhase(steep, n);
    }

    Spectrum target(bins);
    for (std::size_t k = 0; k < bins; ++k) {
        const double omega = 2.0 * kPi * double(k) / double(n);
        // The linear phase shifts the response later by delay samples. Without it, the part before
        // sample 0 would wrap to the end of the dense response and be lost in the cut.
        std::complex<double> t = gain * steep[k] * std::polar(1.0, -omega * delay);
        for (const auto& [iir, code, freq, lowPass] :
             {std::tuple{hpIir, highPassCode, highPassFreq, false},
              std::tuple{lpIir, lowPassCode, lowPassFreq, true}}) {
            if (!iir) continue;
            const std::complex<double> h = SlopeResponse(code, lowPass, freq, fs, omega);
            // The factor has magnitude 1 and the opposite angle: an h of 0.5 at -90 degrees
            // contributes 1 at +90. Where h is 0, as can happen for a high-pass at 0 Hz, there is
            // no phase to undo and the division would fail.
            if (std::abs(h) > 0.0) t *= std::conj(h) / std::abs(h);  // undo the IIR phase
        }
        target[k] = t;
    }

    // Cut to the taps with a flat-topped window: the steep parts are windowed already, and the
    // phase correction keeps its magnitude best without a taper in the middle.
    const std::vector<double> dense = InverseRealFft(target, n);
    std::vector<double> h(taps);
    for (int i = 0; i < taps; ++i) {
        // The distance from the peak is scaled per side, because with low latency the peak is off
        // centre. For centre 256 it is then tap 64, and the flat part runs from tap 16 to tap 400.
        const double x = i < delay ? double(delay - i) / delay : double(i - delay) / (taps - delay);
        h[i] = dense[i] * FlatTopTaper(x);
    }
    m_taps = std::move(h);
    return delay;
}

qint32 DspEngine::ComputeResponse(std::span<const double> samples, qint32 fftSize,
                                  double sampleRate) {
    // Cleared before the checks, so a refused call leaves no stale response. For the same reason
    // samples must not view one of these three vectors; the designed taps may be passed in.
    m_freq.clear();
    m_magDb.clear();
    m_phase.clear();
    const bool powerOfTwo = fftSize >= 2 && (fftSize & (fftSize - 1)) == 0;
    if (!powerOfTwo || fftSize > kMaxResponseFft || samples.empty() ||
        samples.size() > std::size_t(fftSize) || !std::isfinite(sampleRate) || sampleRate <= 0.0)
        return -1;
    if (!std::all_of(samples.begin(), samples.end(), [](double v) { return std::isfinite(v); }))
        return -1;
    const std::vector<std::complex<double>> spectrum = RealFft(samples, std::size_t(fftSize));
    const std::size_t bins = spectrum.size();
    m_freq.resize(bins);
    m_magDb.resize(bins);
    m_phase.resize(bins);
    for (std::size_t k = 0; k < bins; ++k) {
        m_freq[k] = double(k) * sampleRate / double(fftSize);
        const double a = std::abs(spectrum[k]);
        // A magnitude of 1e-10 is -200 dB, so the floor joins the curve without a step and the
        // logarithm is not taken of 0.
        m_magDb[k] = a > 1e-10 ? 20.0 * std::log10(a) : kFloorDb;
        m_phase[k] = std::arg(spectrum[k]);
    }
    return 0;
}


// --- System data file

namespace {
constexpr char kMagic[8] = {'R', 'P', 'S', 'Y', 'S', 'D', 'A', 'T'};
constexpr qint64 kMaxFileSize = 64 << 20;
constexpr qint64 kHeadSize = sizeof kMagic + 2 + 2;  // magic, version, table count

// Reads the head's magic and version, leaving r at the table count; false when they are not ours.
bool OwnHead(ByteReader& r) {
    std::vector<quint8> magic;
    quint16 version = 0;
    return r.Take(sizeof kMagic, magic) && std::memcmp(magic.data(), kMagic, sizeof kMagic) == 0 &&
           r.U16LE(version) && version == DspEngine::kSysDataVersion && r.Remaining() >= 2;
}
}  // namespace

qint32 DspEngine::LoadSysData(const QString& path) {
    // The head is judged before the rest is read; a file larger than the most we take is
    // refused from its size, unread.
    bool ours = true;
    const auto data =
        ReadWholeFile(path, kMaxFileSize, kHeadSize, [&ours](std::span<const quint8> head) {
            ByteReader r(head);
            ours = OwnHead(r);
            return ours;
        });
    // The flag stays true unless the head check refused the file, which separates a failed read
    // (1) from a foreign file (2).
    if (!data) return ours ? 1 : 2;
    ByteReader r(*data);
    quint16 count = 0;
    // The head is parsed again because this new reader must be moved past the magic and version to
    // reach the count.
    if (!OwnHead(r) || !r.U16LE(count)) return 2;
    std::map<quint16, std::vector<quint8>> tables;
    for (quint16 i = 0; i < count; ++i) {
        quint16 id = 0;
        quint32 length = 0;
        std::vector<quint8> bytes;
        if (!r.U16LE(id) || !r.U32LE(length) || !r.Take(length, bytes)) return 2;
        tables[id] = std::move(bytes);
    }
    if (r.Remaining() != 0) return 2;
    // Replaced only after the whole file has parsed, so an error above leaves the earlier tables.
    // A repeated id keeps its last table, and a count of 0 is valid and empties the map.
    m_tables = std::move(tables);
    return 0;
}

}  // namespace Platform
