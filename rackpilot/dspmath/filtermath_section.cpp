// Section math of FilterMath: the sine table, the magnitude and phase evaluators and helpers.
#include <cmath>
#include <vector>

#include "platform/dspmath.h"
#include "rackpilot/dspmath/filtermath.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/dspmath/responsekernel.h"

namespace FilterMath {

namespace {

// The program's own literals, kept as written.
constexpr double kPi = 3.14159265358979;
constexpr double kHalfPi = 1.5707963267949;
constexpr double kSampleRate = 48000.0;

double Square(double v) { return v * v; }

PlotCurves::Curve Magnitude(const BiquadCoefs& s) {
    const double a1 = -s.Fb1, a2 = -s.Fb2, b0 = s.B0, b1 = s.B1, b2 = s.B2;
    // |H|^2 written in phi = sin^2(w / 2): one division and one root per point.
    const double n0 = Square((b0 + b1 + b2) * 0.5);
    const double d0 = Square((a1 + 1.0 + a2) * 0.5);
    const double n1 = 4.0 * b0 * b2;
    const double n2 = (b0 + b2) * b1;
    const double d1 = 4.0 * a2;
    const double d2 = (a2 + 1.0) * a1;

    const auto& sinSq = SinSqTable();
    std::vector<double> linear(PlotCurves::kPoints, 0.0);  // point 0 stays 0 by design
    for (int k = 1; k < PlotCurves::kPoints; ++k) {
        const double phi = sinSq[k];
        const double num = n0 - phi * (n1 * (1.0 - phi) + n2);
        const double den = d0 - phi * (d1 * (1.0 - phi) + d2);
        const double ratio = num / den;
        // A zero on a grid frequency can round num slightly below 0, a pole on the unit circle
        // makes den 0: both read as amplitude 0 instead of NaN or infinity.
        linear[k] = (ratio > 0.0 && std::isfinite(ratio)) ? std::sqrt(ratio) : 0.0;
    }
    std::vector<double> db(PlotCurves::kPoints);
    Platform::LinTodB(linear, db, PlotCurves::kPoints);
    return PlotCurves::Curve(db.begin(), db.end());
}

PlotCurves::Curve Phase(const BiquadCoefs& s) {
    const double a1 = -s.Fb1, a2 = -s.Fb2, b0 = s.B0, b1 = s.B1, b2 = s.B2;
    // cos and sin of w and 2w from the table shared with the kernels: no trigonometry per point.
    const ResponseKernel::GridAngles& angles = ResponseKernel::Angles();
    const auto& freq = PlotCurves::FreqAxis();
    std::vector<float> out(PlotCurves::kPoints, 0.0f);
    for (int k = 0; k < PlotCurves::kPoints; ++k) {
        if (freq[k] <= 0.0f) continue;
        const double cw = angles.Cos1[k], sw = angles.Sin1[k];
        const double cw2 = angles.Cos2[k], sw2 = angles.Sin2[k];
        const double nr = b0 + b1 * cw + b2 * cw2;
        const double ni = b1 * sw + b2 * sw2;
        const double dr = 1.0 + a1 * cw + a2 * cw2;
        const double di = a1 * sw + a2 * sw2;
        // Numerator times the conjugate of the denominator: its angle is arg H.
        const double x = dr * nr + ni * di;
        const double y = di * nr - dr * ni;
        out[k] = float(Atan(y, x));
    }
    return PlotCurves::Curve(std::move(out));
}

}  // namespace

const std::array<double, PlotCurves::kPoints>& SinSqTable() {
    static const std::array<double, PlotCurves::kPoints> table = [] {
        std::array<double, PlotCurves::kPoints> t{};
        const double c = kPi / kSampleRate;
        for (int k = 0; k < PlotCurves::kPoints; ++k) {
            const double s = std::sin(c * PlotCurves::FreqAxis()[k]);
            t[k] = s * s;
        }
        return t;
    }();
    return table;
}

void InitSinTable() { ResponseKernel::BuildAngles(PlotCurves::FreqAxis()); }

PlotCurves::Curve SectionMagnitudeDb(const BiquadCoefs& section) { return Magnitude(section); }
PlotCurves::Curve SectionMagnitudeDbCopy(const BiquadCoefs& section) { return Magnitude(section); }
PlotCurves::Curve SectionPhase(const BiquadCoefs& section) { return Phase(section); }
PlotCurves::Curve SectionPhaseCopy(const BiquadCoefs& section) { return Phase(section); }

double Atan(double y, double x) {
    if (x > 0.0) return std::atan(y / x);
    if (x < 0.0) return std::atan(y / x) + (y < 0.0 ? -kPi : kPi);  // y = 0 gives pi
    if (y > 0.0) return kHalfPi;
    if (y < 0.0) return -kHalfPi;
    return 0.0;
}

double Log2(double x) { return std::log(x) / std::log(2.0); }

double Log10(double x) { return x > 0.0 ? std::log(x) / std::log(10.0) : -200.0; }

}  // namespace FilterMath
