// eqwizard/engine/aeqfir.h — FIR correction design by frequency sampling and windowing, with the
// latency rules of the FIR options, and the device's 24-bit tap format. The chosen design is
// refined by a weighted least-squares fit.
#pragma once
#include <QtGlobal>
#include <map>
#include <memory>
#include <vector>

#include "eqwizard/engine/aeqparams.h"
#include "eqwizard/engine/aeqresponse.h"
#include "platform/fft.h"

namespace Platform::Aeq {

inline constexpr int kMinFirTaps = 16;
inline constexpr int kMaxFirTaps = 16384;

// Solves T x = b for a symmetric positive-definite Toeplitz matrix T (first row t): factored
// once by the Levinson-Durbin recursion into the Gohberg-Semencul form of its inverse, then
// each right-hand side by six transforms of twice its size (on the thread's kept plan).
class ToeplitzInverse {
public:
    // False when the recursion breaks down (T not positive definite or t empty).
    bool Factor(const std::vector<double>& t);
    std::size_t Size() const { return m_n; }
    // b.size() == Size().
    std::vector<double> Solve(const std::vector<double>& b) const;

private:
    std::size_t m_n = 0;
    double m_err = 0;      // the predictor's error: 1 / the inverse's first element
    Spectrum m_a, m_back;  // transforms of the predictor, and of it reversed and shifted down
};

// The least-squares fit's normal equations depend on the transform length, the taps and the
// fit's weight only. Their factorisations are kept here for the later passes and designs that
// share them (a change of the boost limit or the target alone, the fit's passes, the mixed
// phase's trials), the most recent few. So are the minimum-phase spectra of the latest wanted
// magnitudes, which the designs of one correction share (the mixed phase's trials and its
// minimum-phase design start from the same one). Used by one design at a time.
struct FirFitCache {
    struct Entry {
        std::vector<double> row;  // T's first row, the key
        ToeplitzInverse inverse;
    };
    std::vector<std::shared_ptr<const Entry>> entries;  // most recent last
    int factored = 0;                                   // factorisations made
    struct MinimumPhaseEntry {
        std::vector<double> magnitude;  // the key
        Spectrum spectrum;
    };
    std::vector<std::shared_ptr<const MinimumPhaseEntry>> minimumPhase;  // most recent last
    // Tap windows of the latest tap count by centre and front loading: the latency candidates
    // of every design have the same ones.
    int windowTaps = 0;
    std::map<std::pair<double, bool>, std::vector<double>> windows;
};

// All curves on the same uniform grid of n/2 + 1 points (n the transform length, n >= 2 taps).
struct FirRequest {
    std::size_t n = 0;
    std::vector<double> magnitudeDb;  // wanted correction
    std::vector<double> phaseRad;     // wanted excess-phase correction, on top of a minimum-phase
                                      // magnitude correction; empty: magnitude only
    std::vector<double> weight;       // where the error counts (0..1)
    std::vector<double> fitWeight;    // where the fit follows the wanted correction (0..1), the
                                      // same wherever the correction goes; empty: weight
    std::vector<double> fixedDb;      // response in series (the IIR sections); empty: none
    int taps = 512;
    double latencyMs = 5;
    bool autoLatency = true, minimizeLatency = true, minimizeError = true;
    bool minimumPhase = false, linearPhase = false;  // used while phaseRad is empty
    double maxBoostDb =
        kMaxBoostDefaultDb;      // the realised magnitude (with fixedDb) never exceeds it
    // The most the realised magnitude (with fixedDb) may reach per bin, where that is below
    // maxBoostDb (the lift limit beyond the band the loudspeaker plays); empty: maxBoostDb.
    std::vector<double> ceilingDb;
    double freqLimitHz = 18000;  // above: the FIR only keeps the level change restDb
    double restDb = 0;
    bool leastSquares = true;         // false: the windowed design alone (quick, for trials)
    FirFitCache* fitCache = nullptr;  // kept factorisations; null: the design's own
};

struct FirDesign {
    std::vector<double> taps;
    double latencySamples = 0;  // where the correction's impulse sits
    double errorDb = 0;         // weighted RMS error of the realised response
    // What the least-squares fit starts from: the latency designed for (-1: minimum phase) and
    // the wanted magnitude as the boost limit left it. Set by the windowed design.
    double designLatency = 0;
    std::vector<double> settledMagnitude;
    Spectrum settledMinimumPhase;  // its minimum-phase spectrum; empty for linear phase
};

FirDesign DesignFir(const FirRequest& r);
// The least-squares step of DesignFir(r) from its windowed design (DesignFir of r without
// leastSquares): DesignFir(r) == FitFir(r, windowed) when r asks for the fit.
FirDesign FitFir(const FirRequest& r, const FirDesign& windowed);

// This thread's transform plan of length n, kept for the thread's later designs: planning a
// transform costs more than the few transforms a design makes with it. Used one transform at
// a time.
RealFftPlan& ThreadFftPlan(std::size_t n);

// Minimum-phase spectrum (n/2 + 1 bins) with the given linear magnitude (real cepstrum).
Spectrum MinimumPhaseSpectrum(const std::vector<double>& magnitude, std::size_t n);

}  // namespace Platform::Aeq
