// eqwizard/engine/aeqphase.h — the mixed-phase FIR: the measurement's excess phase seen through
// short windows, corrected as fully as the corrected response stays quiet before the sound,
// and the measure of what is heard before the sound.
#pragma once
#include <functional>
#include <map>
#include <vector>

#include "eqwizard/engine/aeqfir.h"
#include "eqwizard/engine/aeqsmooth.h"
#include "eqwizard/engine/aeqwindow.h"

namespace Platform::Aeq {

// Most energy the corrected response may carry before the sound, dB re its whole energy.
inline constexpr double kMaxPreOnsetDb = -40;

// The direct sound's onset, in samples from the reference (<= 0): the first sample within
// 30 dB of the largest, searched from 2 ms ahead of the reference, and at least five times
// the noise RMS, so a noise peak ahead of the sound is no onset.
long DirectSoundOnset(const ImpulseResponse& ir, double noiseRms);

// The response (spectrum of n/2 + 1 bins, t = 0 at the reference) with everything before
// `onset` removed.
Spectrum FromOnset(const Spectrum& response, std::size_t n, long onset);

// What is heard before the sound: the energy of the response times the filter before the
// response's onset plus the filter's main delay (its largest tap), dB re the whole (kFloorDb
// when none). response: n/2 + 1 bins, t = 0 at the reference, nothing before `onset`; taps
// shorter than n minus the response's length, so nothing wraps.
double PreOnsetDb(const Spectrum& response, const std::vector<double>& taps, std::size_t n,
                  long onset);

// PreOnsetDb on one response for many filters, through transforms of twice the filter's
// length in place of the response's.
class PreOnsetMeter {
public:
    PreOnsetMeter() = default;
    PreOnsetMeter(Spectrum response, std::size_t n, long onset);

    double Db(const std::vector<double>& taps) const;

private:
    Spectrum m_response;
    std::size_t m_n = 0;
    long m_onset = 0;
    std::vector<double> m_autocorr;  // the response's circular autocorrelation, lags 0 .. n/2
    std::vector<double> m_head;      // its first n/2 samples from the onset
};

// The measurement's excess phase (its phase less the minimum phase of its magnitude) from
// its onset, seen through a window that holds, at each frequency, the periods the phase
// smoothing resolves (1 / (b ln 2) for b octaves, kMaxPeriods without smoothing) times a
// share; between kMinStop and kMaxStop after the reference, and no longer than keeps the
// noise kSnrDb below the one-octave level, as the frequency-dependent window does (between two
// windows' lengths, where that margin crosses zero). The fewer
// the periods, the less of the room and the noise it holds. Both parts come from the same
// windowed response, so correcting the whole excess phase leaves that response minimum
// phase. The windows' spectra are taken once; each share is a blend of them.
class ExcessPhase {
public:
    static constexpr double kMinStop = 0.0005, kMaxStop = 0.1;  // s
    static constexpr double kSnrDb = 10;
    static constexpr double kMaxPeriods = 16;
    ExcessPhase(const ImpulseResponse& ir, double start, long onset, double noiseRms, std::size_t n,
                const std::vector<SmoothBand>& smoothing);
    // n/2 + 1 values (rad); a constant is left out: half a turn for an inverted measurement
    // and the whole turns nearest the weighted (equal per octave) mean.
    std::vector<double> Through(double share, const std::vector<double>& weight) const;
    // The excess phase through a window of kJudgePeriods periods at every frequency (as the
    // frequency-dependent window sees the response), constant and polarity left in: what a
    // correction is judged on. Taken once, when made.
    const std::vector<double>& Judged() const { return m_judged; }
    static constexpr double kJudgePeriods = 15;

private:
    // The excess phase through windows of periods(k) periods at bin k.
    std::vector<double> Blended(const std::function<double(std::size_t)>& periods) const;

    std::size_t m_n;
    bool m_inverted;
    std::vector<double> m_periods;  // per bin
    std::vector<double> m_stops;
    std::vector<Spectrum> m_spectra;
    std::vector<double> m_longest;  // per bin: the longest window the noise allows (s)
    std::vector<double> m_judged;
};

// How far up a phase correction reaches. Per third-octave band inside lo..hi, the excess phase
// left in the measurement times the correction (judged: ExcessPhase::Judged) against what the
// measurement has alone, which a minimum-phase correction leaves, each less its best constant
// and delay over lo..hi (a latency is no phase error), in RMS over the band. A band is
// corrected where what is left is at most kReachShare of what was there, and there was
// kReachFloorRad or more to correct.
inline constexpr double kReachShare = 0.5, kReachFloorRad = 0.1;
struct PhaseReach {
    double upToHz = 0;           // the top of the highest band corrected; 0: none
    std::vector<double> bandHz;  // the bands' centres
    std::vector<double> share;   // what is left there, of what was there
};
// correction: n/2 + 1 bins of the whole correction (the uploaded taps with any sections in
// series); latency in samples.
PhaseReach MeasurePhaseReach(const std::vector<double>& judged, const Spectrum& correction,
                             std::size_t n, double latency, double lo, double hi);

// The excess phase through each window of the mixed-phase design, kept with the weight it was
// taken for: a later design with the same measurement and phase weight takes it as it is. So
// are the unit phasors of the phase corrections it tried, by window and amount, while the
// phase of the part in series stays.
struct ExcessThrough {
    std::vector<double> weight;                // the key
    std::vector<std::vector<double>> through;  // one per window
    std::vector<double> fixedPhase;            // the phasors' key, with weight
    std::map<std::pair<std::size_t, double>, Spectrum> phasors;
};

struct MixedPhaseRequest {
    FirRequest fir;                  // the magnitude correction; phaseRad is filled here
    std::vector<double> magnWeight;  // where the magnitude correction counts (0..1)
    // Where the phase is corrected (0..1): outside, the correction goes on as a pure delay to
    // the whole turns nearest it at 0 Hz and at the top, the only phase a real filter has
    // there.
    std::vector<double> phaseWeight;
    const ExcessPhase* excess = nullptr;
    ExcessThrough* excessKept = nullptr;  // of earlier designs with this excess; may be null
    std::vector<double> fixedPhase;  // rad: phase of the part in series; empty: none
    double upToHz = 0;               // the phase range's top, reported when corrected
    const PreOnsetMeter* check = nullptr;  // on the response judged, from its onset
    // The magnitude the design is judged on: wanted correction (dB), the part in series,
    // and the smoothing the measurement got.
    std::vector<double> wantedDb;
    Spectrum fixed;
    std::vector<SmoothBand> smoothBands;
    std::function<bool()> cancelled;  // polled between designs
};

struct MixedPhaseFir {
    FirDesign design;
    std::vector<double> phaseWeight;  // the correction's weight as designed; zeros: none
    double upToHz = 0;                // 0: minimum phase
    double amount = 0;                // share of the excess phase corrected
    double share = 0;                 // of the smoothing's periods the excess phase's window held
    bool cancelled = false;
};

// The mixed-phase FIR: the fullest excess-phase correction (the whole excess phase, then
// shares of it, each through windows of fewer periods in turn) whose corrected response
// carries no more than kMaxPreOnsetDb before the sound; minimum phase when none does, or
// when the phase correction costs the magnitude more than a little accuracy.
MixedPhaseFir DesignMixedPhase(const MixedPhaseRequest& r);

// Weighted (equal per octave) RMS difference (dB) between the magnitude the taps realise in
// series with the fixed part, smoothed as the measurement is, and the wanted correction.
double MagnitudeErrorDb(const std::vector<double>& taps, const std::vector<double>& wantedDb,
                        const std::vector<double>& weight, const Spectrum& fixed, std::size_t n,
                        const std::vector<SmoothBand>& bands);

}  // namespace Platform::Aeq
