// rackpilot/dspmath/filtermath.h — module FilterMath: biquad sections at 48 kHz, the PEQ and
// crossover designs, device codes to filter values, and the band and crossover curves.
#pragma once
#include <QtGlobal>
#include <array>
#include <vector>

#include "rackpilot/dspmath/curve.h"
#include "rackpilot/dspmath/xoverslopes.h"

namespace PlotCurves {
class CurveStore;
}

namespace FilterMath {

// One second-order section: H(z) = (B0 + B1 z^-1 + B2 z^-2) / (1 - Fb1 z^-1 - Fb2 z^-2).
// The feedback coefficients carry the sign of the difference equation.
using BiquadCoefs = Platform::PassSection;
inline constexpr BiquadCoefs kUnitySection{0.0, 0.0, 1.0, 0.0, 0.0};  // 0 dB, 0 rad
// The all-zero section BiquadCoefs{} is the result for an order or type out of range.

// The values of one PEQ band or crossover filter.
struct FilterValues {
    double Freq = 0.0;  // Hz
    double Gain = 0.0;  // dB
    double Q = 0.0;
    qint16 Code = 0;    // PeqFilterType of a band, CrossoverSlope code of a crossover filter
    qint16 Bypass = 0;  // 1 when a band is bypassed
};

// PeqFilterType: the type byte of a PEQ band.
namespace PeqFilterType {
enum : qint16 {
    Bell = 0,
    HiShelving1st,
    HiShelving2nd,
    HiShelvingVariQ,
    LoShelving1st,
    LoShelving2nd,
    LoShelvingVariQ,
    LowPass1st,
    LowPass2nd,
    LowPassVariQ,
    HighPass1st,
    HighPass2nd,
    HighPassVariQ,
    BandPass,
    Notch,
    AllPass1st,
    AllPass2nd,  // the last type; a larger byte plots flat
};
}  // namespace PeqFilterType

// sin^2(pi f_k / 48000) for every plot frequency f_k of PlotCurves::FreqAxis(); a fixed table
// built on first use.
const std::array<double, PlotCurves::kPoints>& SinSqTable();

// Warped sample rates of the fixed-Q shelves: element kind x 30 + sign x 15 + node x 5 + c,
// sign 0 boost / 1 cut, node 0..2 for 15, 12 and 9 dB, c0..c4 of a Newton polynomial in kHz
// with nodes 2, 7, 11 and 16.
extern const std::array<double, 120> ShelfTable;

// Section math. Each evaluator returns a new curve of PlotCurves::kPoints points; point 0 (0 Hz)
// has linear magnitude 0 (the dB floor) and phase 0.
void InitSinTable();  // the kernels' angle table; before any curve
PlotCurves::Curve SectionMagnitudeDb(const BiquadCoefs& section);      // dB
PlotCurves::Curve SectionMagnitudeDbCopy(const BiquadCoefs& section);  // the same curve
PlotCurves::Curve SectionPhase(const BiquadCoefs& section);            // radians in (-pi, pi]
PlotCurves::Curve SectionPhaseCopy(const BiquadCoefs& section);        // the same curve
double Atan(double y, double x);  // four-quadrant arctangent; (0, x < 0) gives pi
double Log2(double x);            // x > 0
double Log10(double x);           // -200 for x <= 0

// Coefficients at 48 kHz: frequency in Hz, gain in dB.
BiquadCoefs CalcBellCoefs(double frequency, double q, double gain);
// type 1..6 (the shelving PeqFilterTypes); another type gives the all-zero section.
BiquadCoefs CalcShelfCoefs(qint16 type, double frequency, double q, double gain);
// order 0 (unity), 1 or 2; pass 1 low-pass, any other value high-pass.
BiquadCoefs CalcPassCoefs(qint16 order, qint16 pass, double frequency, double q);
// type 13 band pass (bandwidth frequency / q, gain at the centre) or 14 notch.
BiquadCoefs CalcBandPassNotchCoefs(qint16 type, double frequency, double q, double gain);
// order 1 or 2.
BiquadCoefs CalcAllPassCoefs(qint16 order, double frequency, double q);
double BellPoly(double q, double x);  // Bell Q for band Q q at gain magnitude x dB
double BellHelper(double frequency);  // the Bell design's sample rate: 48000
double ShelfHelper(qint16 kind, double gain, double frequency);  // kind 0..3

// Device codes to values, read from the slot's ProgramImage. A band: channel 0..3 with band
// 0..11 or channel 4..7 with band 0..21; other arguments give the all-zero record. A Q index
// beyond the Q table reads as its last entry.
FilterValues GetPeqBandValues(qint16 device, qint16 channel, qint16 band);
// output 4..7; filter 0 the high-pass, any other value the low-pass.
FilterValues GetCrossoverValues(qint16 device, qint16 output, qint16 filter);

// Band curve into the store's band curves, skipped while the band's five bytes equal the
// ones it was last computed from (the store's InPeqCache / OutPeqCache).
void CalcPeqBandResponse(PlotCurves::CurveStore& curves, qint16 device, qint16 channel,
                         qint16 band);
// Crossover filter curve (filter 0 high-pass, 1 low-pass) into the store's crossover curves,
// always recomputed. The Fir entry is the same computation for the FIR crossover design.
void CalcCrossoverResponse(PlotCurves::CurveStore& curves, qint16 device, qint16 output,
                           qint16 filter);
void CalcCrossoverResponseFir(PlotCurves::CurveStore& curves, qint16 device, qint16 output,
                              qint16 filter);
// The section a band's curve is designed from, as the slot's image holds the band (arguments as
// CalcPeqBandResponse; the unity section for arguments out of range).
BiquadCoefs PeqBandSection(qint16 device, qint16 channel, qint16 band);
// The sections of a crossover filter's slope in the slope's order (arguments as
// CalcCrossoverResponse); none for a flat code or arguments out of range.
std::vector<BiquadCoefs> CrossoverSections(qint16 device, qint16 output, qint16 filter);
// The curve routines leave alone a slot whose curves are not sized, and arguments out of range.

}  // namespace FilterMath
