/*
 * Checks design values against fixed limits and replaces those outside with defaults. Limit walks
 * the parts of a SavedDesignState that are present and hands their values to one Limiter, which
 * repairs, reports and counts. LimitSavedRanges works on the caller's state and logs each
 * replacement, while StoredOutOfRange runs the same checks on a copy of a project's design state
 * and returns the names alone. Checks that depend on another value, such as the latency's on the
 * taps, come after that value has been checked itself.
 */
#include "eqwizard/app/stateranges.h"

#include <QDebug>
#include <cmath>

#include "eqwizard/app/statefiles.h"
#include "eqwizard/design/presetfiles.h"
#include "eqwizard/store/aeqprojectfile.h"
#include "eqwizard/engine/aeqfir.h"
#include "platform/vbnum.h"

namespace eqwizard {

namespace {

using namespace StateFiles;

// Typed entries keep a few decimals: a value that came from a box may lie that far past a limit.
constexpr double kSlack = 1e-9;
constexpr int kMostIirFilters = 22;  // the most PEQ bands a channel has

// Carries the outcome of one pass over the state. Count grows by one with each Replace, whether
// names are collected or lines logged. The name list is borrowed and must outlive the Limiter.
class Limiter {
public:
    // With names, values out of range are only named there: nothing is logged.
    explicit Limiter(QStringList* names = nullptr) : m_names(names) {}
    // v outside lo..hi (or not a number) becomes fallback.
    template <class T>
    void Range(const char* what, T& v, double lo, double hi, T fallback) {
        // Integers and doubles are both compared as double. NaN and infinity fail isfinite and so
        // get the fallback. With limits 20 to 20000, 20000.0000000001 is kept as it is, while
        // 20001 is replaced.
        const double d = double(v);
        if (std::isfinite(d) && d >= lo - kSlack && d <= hi + kSlack) return;
        Replace(what, d, double(fallback));
        v = fallback;
    }
    // Only reports and counts. A caller that uses it directly must set the new values itself, as
    // LimitSegments does.
    void Replace(const char* what, double was, double now) {
        if (m_names)
            *m_names << QString::fromLatin1(what);
        else
            qWarning().noquote() << "Design state" << what << "out of range:" << was
                                 << "replaced by" << now;
        ++Count;
    }
    int Count = 0;

private:
    QStringList* m_names;
};

// Bands are repaired field by field: a bad gain becomes 0 and the band keeps its type, frequency
// and Q. The frequency's fallback depends on the band's position, so kDefaultBandFrequencies needs
// an entry for every index.
void LimitBands(Limiter& l, const char* side, std::array<PeqBandRecord, kBands>& bands) {
    for (std::size_t i = 0; i < bands.size(); ++i) {
        PeqBandRecord& b = bands[i];
        if (b == PeqBandRecord{}) continue;  // an unused band is stored as zeros
        const QByteArray what = QByteArray(side) + " band " + QByteArray::number(qint64(i));
        // The joined name is a temporary that lives until this call ends, so the pointer must not
        // be kept; Replace copies or prints it at once.
        l.Range((what + " type").constData(), b.Type, 0, 16, qint32(0));
        l.Range((what + " frequency").constData(), b.Frequency, PresetFiles::kBandFreqMin,
                PresetFiles::kBandFreqMax, kDefaultBandFrequencies[i]);
        l.Range((what + " gain").constData(), b.Gain, PresetFiles::kBandGainMin,
                PresetFiles::kBandGainMax, 0.0);
        l.Range((what + " Q").constData(), b.Q, PresetFiles::kBandQMin, PresetFiles::kBandQMax, 0.5);
    }
}

// Segments are judged as a set: one bad value replaces them all and counts once.
void LimitSegments(Limiter& l, PeqFile& f) {
    const std::size_t n = f.SegStart.size();
    // The lengths are compared first, and the loop runs only while good holds, so the index stays
    // valid in all three arrays.
    bool good = n >= 1 && n <= std::size_t(PresetFiles::kMaxSegments) && f.SegStop.size() == n &&
                f.SegSlope.size() == n;
    for (std::size_t i = 0; good && i < n; ++i) {
        const double a = f.SegStart[i], b = f.SegStop[i], s = f.SegSlope[i];
        // A segment from 100 to 50 fails on b >= a, while one of zero width passes. Segments are
        // not compared with each other.
        good = std::isfinite(a) && std::isfinite(b) && std::isfinite(s) &&
               a >= PresetFiles::kSegStartMin && b >= a && b <= PresetFiles::kSegMax &&
               std::abs(s) <= 1000;
    }
    if (good) return;
    l.Replace("target segments", double(n), 1);
    // One segment is left rather than none, because EncodePeq encodes nothing for empty arrays.
    f.SegStart = {-1.0};
    f.SegStop = {0.0};
    f.SegSlope = {0.0};
}

void LimitCorr(Limiter& l, const char* side, CorrRecord& c) {
    const QByteArray s(side);
    l.Range((s + " lowest frequency").constData(), c.MinFreq, 20, 20000, 300.0);
    l.Range((s + " highest frequency").constData(), c.MaxFreq, 20, 20000, 8000.0);
    // Two limits can each be in range and still be reversed. A lowest of 9000 with a highest of
    // 30000 first has the highest replaced by 8000, then fails here and becomes 300 to 8000,
    // counted twice.
    if (c.MinFreq > c.MaxFreq) {
        l.Replace((s + " frequency range").constData(), c.MinFreq, 300);
        c.MinFreq = 300;
        c.MaxFreq = 8000;
    }
    for (std::size_t i = 0; i < c.Bands.size(); ++i) {
        CorrBandRecord& b = c.Bands[i];
        const QByteArray what = s + " band " + QByteArray::number(qint64(i));
        // An unused band is stored as zeros.
        if (b.Frequency == 0 && b.Amount == 0 && b.Bandwidth == 0) continue;
        // A band with any field set counts as used, so a frequency of 500 with bandwidth 0 gets
        // the bandwidth 0.333.
        l.Range((what + " frequency").constData(), b.Frequency, 20, 20000, 1000.0);
        l.Range((what + " amount").constData(), b.Amount, 0, 1, 1.0);
        l.Range((what + " bandwidth").constData(), b.Bandwidth, 0.01, 1, 0.333);
    }
}

void LimitSmooth(Limiter& l, const char* side, SmoothFile& f) {
    const std::size_t n = f.Start.size();
    // As with the target segments, one bad band replaces the set. These limits are exact, without
    // kSlack.
    bool good = n >= 1 && f.Stop.size() == n && f.Octave.size() == n;
    for (std::size_t i = 0; good && i < n; ++i)
        good = std::isfinite(f.Start[i]) && std::isfinite(f.Stop[i]) && std::isfinite(f.Octave[i]) &&
               f.Start[i] >= 0 && f.Stop[i] >= f.Start[i] && f.Stop[i] <= 24000 &&
               f.Octave[i] >= 0 && f.Octave[i] <= 1;
    if (good) return;
    l.Replace((QByteArray(side) + " smoothing bands").constData(), double(n), 1);
    // The fallback is a single band over the whole permitted range, with a width of 0 octaves.
    f.Start = {0.0};
    f.Stop = {24000.0};
    f.Octave = {0.0};
}

// A part that is absent is skipped and stays absent. Returns the number of replacements.
int Limit(SavedDesignState& s, QStringList* names) {
    Limiter l(names);
    if (s.Param) {
        l.Range("AEQ mode", s.Param->AeqMode, 0, 1, qint32(0));
        l.Range("correction type", s.Param->CorrectionType, 0, 2, qint32(0));
        l.Range("maximum boost", s.Param->MaxBoostDb, Platform::kMaxBoostLowDb,
                Platform::kMaxBoostHighDb, Platform::kMaxBoostDefaultDb);
    }
    if (s.IrCut) {
        IrCutRecord& c = *s.IrCut;
        // Starts stay negative and stops positive, so the window spans time 0 and cannot be
        // reversed.
        l.Range("cut start 0", c.Start0, -0.1, -0.002, -0.02);
        l.Range("cut stop 0", c.Stop0, 0.002, 0.5, 0.1);
        l.Range("cut start 1", c.Start1, -0.1, -0.002, -0.005);
        l.Range("cut stop 1", c.Stop1, 0.002, 0.5, 0.005);
        // The automatic window of the last result; 0 stands for none.
        l.Range("automatic cut start 0", c.AutoStart0, -0.5, 0, 0.0);
        l.Range("automatic cut stop 0", c.AutoStop0, 0, 0.5, 0.0);
        l.Range("automatic cut start 1", c.AutoStart1, -0.5, 0, 0.0);
        l.Range("automatic cut stop 1", c.AutoStop1, 0, 0.5, 0.0);
        l.Range("taper", c.Taper, 0, 100, 25.0);
        l.Range("automatic taper", c.AutoTaper, 0, 100, 0.0);
    }
    if (s.Fir) {
        // Must come before the latency check, which derives its limit from the repaired taps.
        l.Range("FIR taps", s.Fir->FirTaps, 256, Platform::Aeq::kMaxFirTaps, qint32(512));
        // The taps bound a typed latency; an automatic one keeps the latency last typed, which
        // a later change of the taps does not clamp.
        const auto bound = [](qint32 taps) { return Platform::RoundHalfEven((taps - 48) * 0.0208333333333333, 1); };
        const double limit =
            bound(s.Fir->AutoLatency != 0 ? Platform::Aeq::kMaxFirTaps : s.Fir->FirTaps);
        // For 512 taps the bound is 464 * 0.0208333, about 9.7. For 256 taps it is about 4.3,
        // below the usual fallback of 5, so the fallback is cut to the limit as well.
        l.Range("FIR latency", s.Fir->FirLatencyMs, 1, limit, std::min(5.0, limit));
    }
    if (s.Iir) {
        IirRecord& r = s.Iir->Iir;
        // Both limits are equal, so 48000 is the one rate accepted.
        l.Range("IIR sample rate", r.SampleRate, 48000, 48000, qint32(48000));
        l.Range("IIR filter count", r.FilterCount, 1, kMostIirFilters, qint32(10));
        l.Range("IIR highest gain", r.MaxGain, -15, 15, 15.0);
        l.Range("IIR lowest gain", r.MinGain, -15, 15, -15.0);
        // Each gain may be in range and the pair still reversed, as with a lowest of 10 and a
        // highest of -10; both then go back to the full range.
        if (r.MinGain > r.MaxGain) {
            l.Replace("IIR gain range", r.MinGain, -15);
            r.MinGain = -15;
            r.MaxGain = 15;
        }
    }
    if (s.Peq) {
        l.Range("target level", s.Peq->Header.Level, -50, 50, 0.0);
        l.Range("target mode", s.Peq->Header.Mode, 0, 2, qint32(0));
        // The index is a qint16, so only negative values can fail here.
        l.Range("target preset", s.Peq->PresetIndex, 0, 32767, qint16(0));
        LimitBands(l, "target", s.Peq->Bands);
        LimitSegments(l, *s.Peq);
    }
    if (s.PostPeq) {
        l.Range("post EQ preset", s.PostPeq->PresetIndex, 0, 32767, qint16(0));
        LimitBands(l, "post EQ", s.PostPeq->Bands);
    }
    if (s.MagnCorr) LimitCorr(l, "magnitude correction", s.MagnCorr->Corr);
    if (s.PhaseCorr) LimitCorr(l, "phase correction", s.PhaseCorr->Corr);
    if (s.SmoothMagn) LimitSmooth(l, "magnitude", *s.SmoothMagn);
    if (s.SmoothPhase) LimitSmooth(l, "phase", *s.SmoothPhase);
    if (s.Device) l.Range("plot view", s.Device->PlotView, 0, 2, qint16(2));
    return l.Count;
}

}  // namespace

int LimitSavedRanges(SavedDesignState& s) { return Limit(s, nullptr); }

// Copies the stored values into a SavedDesignState so that d stays unchanged while Limit repairs
// the copy. Device is left empty, so the plot view is not checked, and the grid rows keep their
// defaults because Limit does not read them.
QStringList StoredOutOfRange(const AeqProjectFile::DesignState& d) {
    SavedDesignState s;
    s.Param = d.Mode;
    s.IrCut = d.IrCut;
    s.Fir = d.Fir;
    s.Iir = IirFile{d.Iir, d.ResetUnusedFilters};
    PeqFile peq;
    peq.Header = d.Target;
    peq.Bands = d.TargetBands;
    peq.PresetIndex = d.TargetPreset;
    peq.SegStart = d.SegStart;
    peq.SegStop = d.SegStop;
    peq.SegSlope = d.SegSlope;
    s.Peq = std::move(peq);
    PostPeqFile post;
    post.Bands = d.PostBands;
    post.PresetIndex = d.PostPreset;
    s.PostPeq = std::move(post);
    s.MagnCorr = CorrFile{d.MagnCorr, {}};
    s.PhaseCorr = CorrFile{d.PhaseCorr, {}};
    s.SmoothMagn = SmoothFile{d.SmoothMagnStart, d.SmoothMagnStop, d.SmoothMagnFraction, {}};
    s.SmoothPhase = SmoothFile{d.SmoothPhaseStart, d.SmoothPhaseStop, d.SmoothPhaseFraction, {}};
    QStringList names;
    // The count is not needed, as names gets one entry for each replacement.
    Limit(s, &names);
    return names;
}

}  // namespace eqwizard
