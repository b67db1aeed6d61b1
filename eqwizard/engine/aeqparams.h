// eqwizard/engine/aeqparams.h — parameter objects of the AEQ engine. Plain values: the wizard
// fills them and hands them to an AeqEngine setter, which takes a snapshot (bound bands
// included) and never keeps a reference to the caller's object.
#pragma once
#include <QtGlobal>

#include <memory>
#include <vector>

namespace Platform {

class IrCutParam;
class SmoothParam;
class TargetParam;
class PostEqParam;
class CorrParam;
class FirParam;
class IirParam;

// Cut window of the impulse response. Times in seconds from the reference sample (t = 0):
// a start is negative (before the reference), a stop positive. Pair 0 serves AEQ mode 0,
// pair 1 AEQ mode 1.
class IrCutParam {
public:
    double Start0 = -0.020, Stop0 = 0.100;
    double Start1 = -0.005, Stop1 = 0.005;
    qint32 Taper = 25;        // % of each half of the window that is tapered, 0..100
    bool AutoWindow = true;   // the engine chooses the window
    // Filled by the engine in its CutWindowResult.
    double AutoStart0 = 0, AutoStop0 = 0, AutoStart1 = 0, AutoStop1 = 0;
    qint32 AutoTaper = 0;
    bool operator==(const IrCutParam&) const = default;
};

// Fractional-octave smoothing bands: band k covers SetBandStart[k]..SetBandStop[k] Hz and is
// smoothed over SetBandOctave[k] octaves (0: not smoothed). The first band holding a
// frequency decides; frequencies in no band are not smoothed.
class SmoothParam {
public:
    qint32 SetBandStart(const std::vector<double>& hz) { m_start = hz; return 0; }
    qint32 SetBandStop(const std::vector<double>& hz) { m_stop = hz; return 0; }
    qint32 SetBandOctave(const std::vector<double>& octaves) { m_octave = octaves; return 0; }
    const std::vector<double>& BandStart() const { return m_start; }
    const std::vector<double>& BandStop() const { return m_stop; }
    const std::vector<double>& BandOctave() const { return m_octave; }
    bool operator==(const SmoothParam&) const = default;

private:
    std::vector<double> m_start{0.0}, m_stop{24000.0}, m_octave{0.0};
};

// One parametric band of the target or the post EQ. Every type is computed as a Bell
// (peak/dip) section, the only type the design page creates.
class PeqBandParam {
public:
    bool Enabled = false;
    qint32 Type = 0;
    double Frequency = 1000;  // Hz
    double Gain = 0;          // dB
    double Q = 1;
};

// Target curve: a base (Mode 0 flat at Level; 1 automatic: the measured mean level over the
// magnitude correction range plus Level; 2 segments from a file: as 0), plus the slope
// segments, plus the bound bands. Enabled false: the base alone.
class TargetParam {
public:
    bool Enabled = true;
    double Level = 0;  // dB
    qint32 Mode = 0;
    qint32 SetSegStarts(const std::vector<double>& hz) { m_segStart = hz; return 0; }
    qint32 SetSegStops(const std::vector<double>& hz) { m_segStop = hz; return 0; }
    qint32 SetSegSlopes(const std::vector<double>& dbPerOct) { m_segSlope = dbPerOct; return 0; }
    const std::vector<double>& SegStarts() const { return m_segStart; }
    const std::vector<double>& SegStops() const { return m_segStop; }
    const std::vector<double>& SegSlopes() const { return m_segSlope; }
    // Binds a band: its values at the time of SetTargetParams reach the engine.
    qint32 AddBand(std::shared_ptr<PeqBandParam> band);
    const std::vector<std::shared_ptr<PeqBandParam>>& Bands() const { return m_bands; }
    TargetParam Detached() const;  // a copy whose bands are copies, not the caller's

private:
    std::vector<double> m_segStart{-1.0}, m_segStop{0.0}, m_segSlope{0.0};
    std::vector<std::shared_ptr<PeqBandParam>> m_bands;
};

class PostEqParam {
public:
    qint32 AddBand(std::shared_ptr<PeqBandParam> band);
    const std::vector<std::shared_ptr<PeqBandParam>>& Bands() const { return m_bands; }
    PostEqParam Detached() const;

private:
    std::vector<std::shared_ptr<PeqBandParam>> m_bands;
};

// A point where the correction is held back: at Frequency only Amount (0..1) of the
// correction applies, rising back to all of it Bandwidth/2 octaves either side.
class CorrBandParam {
public:
    double Frequency = 1000;  // Hz
    double Amount = 1;        // 0..1
    double Bandwidth = 0.333; // octaves
};

// Magnitude or phase correction. AutoRange: the engine chooses MinFreq..MaxFreq itself;
// AutoBands: the engine places the bands itself. In the engine's MagnCorrResult and
// PhaseCorrResult, AutoMinFreq/AutoMaxFreq and Band(0..BandUpper()) hold its choice.
class CorrParam {
public:
    bool Enabled = true;
    bool AutoRange = true;
    bool AutoBands = false;
    double MinFreq = 300, MaxFreq = 8000;  // Hz
    double AutoMinFreq = 0, AutoMaxFreq = 0;
    qint32 AddBand(std::shared_ptr<CorrBandParam> band);
    // Band i (0..BandUpper()); BandUpper() is -1 without bands.
    std::shared_ptr<CorrBandParam> Band(qint32 i) const;
    qint32 BandUpper() const { return qint32(m_bands.size()) - 1; }
    const std::vector<std::shared_ptr<CorrBandParam>>& Bands() const { return m_bands; }
    void ClearBands() { m_bands.clear(); }
    CorrParam Detached() const;

private:
    std::vector<std::shared_ptr<CorrBandParam>> m_bands;
};

// FIR design. Latency in ms is where the correction's impulse sits; AutoLatency lets the
// engine choose it (MinimizeLatency / MinimizeError as criteria). With the phase correction
// off, MinimumPhase or LinearPhase pick those designs. FixedSetting (Hz): above it the FIR
// leaves the response alone.
class FirParam {
public:
    qint32 Taps = 512;
    double Latency = 5;  // ms
    bool AutoLatency = true;
    bool MinimizeLatency = true;
    bool MinimizeError = true;
    bool MinimumPhase = false;
    bool LinearPhase = false;
    double FixedSetting = 18000;
};

// IIR design: FilterCount Bell sections with gains in MinGain..MaxGain dB (0.5 dB steps) and
// Q values of the device's Q table.
class IirParam {
public:
    qint32 SampleRate = 48000;
    qint32 FilterCount = 10;
    double MaxGain = 15;
    double MinGain = -15;
};

// The range of the largest lift a correction may make (dB), and its value until one is chosen.
inline constexpr double kMaxBoostLowDb = 0;
inline constexpr double kMaxBoostHighDb = 30;
inline constexpr double kMaxBoostDefaultDb = 20;

// The set handed over once at start-up: the three engine settings and the nine objects.
class AeqParamSet {
public:
    qint32 AeqMode = 0;   // 0 or 1: selects the cut-window pair
    qint32 CorrType = 0;  // 0 FIR, 1 IIR, 2 FIR + IIR
    double MaxBoost = kMaxBoostDefaultDb;
    std::shared_ptr<IrCutParam> IrCut;
    std::shared_ptr<SmoothParam> SmoothMagn, SmoothPhase;
    std::shared_ptr<TargetParam> Target;
    std::shared_ptr<PostEqParam> PostEq;
    std::shared_ptr<CorrParam> MagnCorr, PhaseCorr;
    std::shared_ptr<FirParam> Fir;
    std::shared_ptr<IirParam> Iir;
};

}  // namespace Platform
