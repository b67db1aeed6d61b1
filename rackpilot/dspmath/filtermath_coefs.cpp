// Coefficient routines of FilterMath: one section per PEQ type and crossover section at 48 kHz.
#include <cmath>

#include "rackpilot/dspmath/xoverslopes.h"
#include "rackpilot/dspmath/filtermath.h"

namespace FilterMath {

// clang-format off
const std::array<double, 120> ShelfTable = {
    // kind 0 (Hi-Shelving 1st), boost 15, 12, 9 dB, then cut 15, 12, 9 dB
    117000, -1600, 108.333333333333, -41.6666666666667, 6.01851851851852,
    98000, -1200, -102.777777777778, 5.95238095238095, 0.607108940442274,
    76500, -800, -50, 3.17460317460317, 0.702075702075702,
    112000, -1000, -125, -5.15873015873016, 0.274725274725275,
    94000, -800, -91.6666666666667, -3.17460317460317, 0.134818884818885,
    73000, -400, -52.7777777777778, -2.77777777777778, 0.136514719848053,
    // kind 1 (Hi-Shelving 2nd)
    67100, -420, -54.7222222222222, 3.45238095238095, -0.036290869624203,
    61600, -320, -38.0555555555556, 2.65873015873016, -0.00407000407000406,
    56000, -200, -26.3888888888889, 2.42063492063492, -0.0205196038529372,
    66200, -400, -34.7222222222222, -0.515873015873016, 0.0725817392484059,
    60700, -270, -25.5555555555556, -0.396825396825397, 0.51943426943427,
    55000, -150, -11.1111111111111, -0.873015873015873, 0.503154253154253,
    // kind 2 (Lo-Shelving 1st)
    20000, 1000, 41.6666666666667, -2.77777777777778, 0.0118708452041785,
    24000, 800, 50, -4.36507936507937, 0.189085605752272,
    30000, 600, 30.5555555555556, -2.3015873015873, -0.0122100122100122,
    21000, 900, 45.8333333333333, -2.57936507936508, 0.190781440781441,
    24500, 800, 29.1666666666667, -0.277777777777778, -0.00474833808167141,
    31500, 450, 33.3333333333333, -0.714285714285715, -0.420906254239588,
    // kind 3 (Lo-Shelving 2nd)
    34500, 400, 27.7777777777778, -1.58730158730159, -0.0127187627187627,
    37500, 300, 22.2222222222222, -1.19047619047619, -0.0407000407000407,
    41250, 200, 15.2777777777778, -1.15079365079365, -0.0298466965133632,
    35000, 350, 26.3888888888889, -0.674603174603175, 0.011362094695428,
    38000, 250, 20.8333333333333, -0.198412698412698, -0.250135666802333,
    41850, 140, 13.6111111111111, -0.0396825396825397, -0.251831501831502,
};
// clang-format on

namespace {

// Both constants are cut to 15 digits; full-precision values would change the coefficients in
// their last places.
constexpr double kPi = 3.14159265358979;     // tangent forms
constexpr double kTwoPi = 6.28318530717958;  // sine and cosine forms
constexpr double kSampleRate = 48000.0;

constexpr BiquadCoefs kAllZero{};

}  // namespace

// Scales a band's Q by a factor that falls over 3..12 dB: 1.98 at 3 dB, 1.40 at 6, 1.11 at 9 and
// 1.03 at 12. x is the gain's magnitude, so a boost and the equal cut get the same Q.
double BellPoly(double q, double x) {
    // Newton polynomial through the gain magnitudes 3, 6, 9 and 12 dB, held below 3 dB.
    double t = x - 3.0;
    double r = 1.9799 - 0.19327634 * t;
    // t builds up the product (x - 3)(x - 6) and so on, so each update must precede the
    // coefficient that uses it. At x = 6 it becomes 0 here and the later terms vanish.
    t = (x - 6.0) * t;
    r = r + 0.01610636 * t;
    t = (x - 9.0) * t;
    r = r - 0.00052378412 * t;
    t = (x - 12.0) * t;
    r = r - 3.2736507e-05 * t;
    // Below 3 dB the polynomial climbs past 1.9799, to about 2.87 at 0 dB, so the cap takes over.
    return r > 1.9799 ? q * 1.9799 : q * r;
}

double BellHelper(double) { return kSampleRate; }

// Finds the design rate of a fixed-Q shelf by interpolating twice: over frequency within three
// table rows, then over gain between the rates they give. Up to 6 dB either way the rate is 48000,
// and the gain polynomial starts from that same value at 6 dB, so there is no jump.
double ShelfHelper(qint16 kind, double gain, double frequency) {
    if (gain >= -6.0 && gain <= 6.0) return kSampleRate;
    if (kind < 0 || kind > 3) return kSampleRate;  // no table rows for another kind
    const int sign = gain < -6.0 ? 1 : 0;
    double x = frequency / 1000.0;
    // Lower frequencies are held at the first node, where t1..t4 are 0 and each row yields just
    // its first entry.
    if (x <= 2.0) x = 2.0;
    const double t1 = x - 2.0;
    const double t2 = t1 * (x - 7.0);
    const double t3 = t2 * (x - 11.0);
    const double t4 = t3 * (x - 16.0);
    std::array<double, 3> y{};  // rates at 15, 12 and 9 dB
    for (int j = 0; j < 3; ++j) {
        // Kind 1, cut, 12 dB starts at 30 + 15 + 5 = 50.
        const int b = kind * 30 + sign * 15 + 5 * j;
        y[j] = ShelfTable[b];
        y[j] = y[j] + ShelfTable[b + 1] * t1;
        y[j] = y[j] + ShelfTable[b + 2] * t2;
        y[j] = y[j] + ShelfTable[b + 3] * t3;
        y[j] = y[j] + ShelfTable[b + 4] * t4;
    }
    const double g = std::abs(gain);
    // Newton polynomial through (6, 48000), (9, y2), (12, y1), (15, y0); the multipliers are
    // the literals the rates were tuned with, not exact thirds, sixths and ninths.
    const double d1 = (y[2] - kSampleRate) * 0.333333333333;
    const double d2 = (y[1] - y[2]) * 0.333333333333;
    const double d3 = (y[0] - y[1]) * 0.333333333333;
    const double e1 = (d2 - d1) * 0.166666666666667;
    const double e2 = (d3 - d2) * 0.166666666666667;
    const double f1 = (e2 - e1) * 0.111111111111111;
    double s = g - 6.0;
    // Kind 0 at +12 dB and 2 kHz: d1 is 9500 and e1 is -388.9, so r = 48000 + 9500 x 6 - 388.9 x
    // 18 = 98000, the table's 12 dB rate.
    double r = kSampleRate + d1 * s;
    s = (g - 9.0) * s;
    r = r + e1 * s;
    s = (g - 12.0) * s;
    r = r + f1 * s;
    return r;
}

// Maps the band through k = tan(pi f / fs), which puts the peak exactly on frequency. q must not
// be 0, and frequency must stay below 24000 Hz, where the tangent runs to infinity. Boost and cut
// swap numerator and denominator, so +6 dB and -6 dB with equal settings cancel.
BiquadCoefs CalcBellCoefs(double frequency, double q, double gain) {
    if (gain == 0.0) return kUnitySection;
    const double k = std::tan(kPi * frequency / BellHelper(frequency));
    const double g = std::abs(gain);
    const double v = std::pow(10.0, g / 20.0);
    const double qe = BellPoly(q, g);
    const double kk = k * k;
    BiquadCoefs s;
    if (gain > 0.0) {
        const double den = 1.0 + k / qe + kk;
        s.B0 = (1.0 + v * k / qe + kk) / den;
        s.B1 = 2.0 * (kk - 1.0) / den;
        s.B2 = (1.0 - v * k / qe + kk) / den;
        s.Fb1 = -2.0 * (kk - 1.0) / den;
        s.Fb2 = -(1.0 - k / qe + kk) / den;
    } else {  // the exact inverse of the boost
        const double den = 1.0 + v * k / qe + kk;
        s.B0 = (1.0 + k / qe + kk) / den;
        s.B1 = 2.0 * (kk - 1.0) / den;
        s.B2 = (1.0 - k / qe + kk) / den;
        s.Fb1 = -2.0 * (kk - 1.0) / den;
        s.Fb2 = -(1.0 - v * k / qe + kk) / den;
    }
    return s;
}

BiquadCoefs CalcShelfCoefs(qint16 type, double frequency, double q, double gain) {
    if (gain == 0.0) return kUnitySection;
    if (type < PeqFilterType::HiShelving1st || type > PeqFilterType::LoShelvingVariQ)
        return kAllZero;
    // The formulas below reach a squared on the shelf's plateau, so a is the square root of the
    // linear gain: +12 dB gives a = 1.995 and a plateau of 3.98.
    const double a = std::sqrt(std::pow(10.0, gain / 20.0));
    const double r = std::sqrt(a);
    // Shape factor in place of the cookbook's 2 sqrt(A) alpha term, and the design rate.
    double x = 0.0;
    double fs = kSampleRate;
    switch (type) {
        case PeqFilterType::HiShelving1st:
        case PeqFilterType::LoShelving1st:
            // This is the VariQ formula below at Q 0.4: (0.4 + 0.5) / 0.4 = 2.25.
            x = 0.9 / 0.4;  // Q taken as 0.4
            fs = ShelfHelper(type == PeqFilterType::HiShelving1st ? 0 : 2, gain, frequency);
            break;
        case PeqFilterType::HiShelving2nd:
        case PeqFilterType::LoShelving2nd:
            // The formula's other branch at Q 1.3081: 0.06 x 1.3081 + 1.5 = 1.578486.
            x = 1.578486 / 1.3081;  // Q taken as 1.3081
            fs = ShelfHelper(type == PeqFilterType::HiShelving2nd ? 1 : 3, gain, frequency);
            break;
        default:  // VariQ: the band's Q
            x = q < 1.0 ? (q + 0.5) / q : (0.06 * q + 1.5) / q;
            break;
    }
    // A rate above 48000 shrinks w0 and lowers the corner: a 2 kHz Hi-Shelving 1st at +15 dB is
    // designed at 117000, so at 48 kHz its corner falls at 2000 x 48000 / 117000 = 821 Hz.
    const double w0 = kTwoPi * frequency / fs;
    const double c = std::cos(w0);
    const double beta = std::sin(w0) * x * r;
    BiquadCoefs s;
    // Relies on the enum listing the three high shelves before the low ones. The other branch
    // turns the signs of the cosine terms, which moves the plateau from the top of the band to 0
    // Hz.
    if (type <= PeqFilterType::HiShelvingVariQ) {
        const double den = (a + 1.0) - (a - 1.0) * c + beta;
        s.B0 = a * ((a + 1.0) + (a - 1.0) * c + beta) / den;
        s.B1 = -2.0 * a * ((a - 1.0) + (a + 1.0) * c) / den;
        s.B2 = a * ((a + 1.0) + (a - 1.0) * c - beta) / den;
        s.Fb1 = -2.0 * ((a - 1.0) - (a + 1.0) * c) / den;
        s.Fb2 = -((a + 1.0) - (a - 1.0) * c - beta) / den;
    } else {
        const double den = (a + 1.0) + (a - 1.0) * c + beta;
        s.B0 = a * ((a + 1.0) - (a - 1.0) * c + beta) / den;
        s.B1 = 2.0 * a * ((a - 1.0) - (a + 1.0) * c) / den;
        s.B2 = a * ((a + 1.0) - (a - 1.0) * c - beta) / den;
        s.Fb1 = 2.0 * ((a - 1.0) + (a + 1.0) * c) / den;
        s.Fb2 = -((a + 1.0) + (a - 1.0) * c - beta) / den;
    }
    return s;
}

BiquadCoefs CalcPassCoefs(qint16 order, qint16 pass, double frequency, double q) {
    if (order < 0 || order > 2) return kAllZero;
    return Platform::PassSectionCoefs(order, pass == 1, frequency, q, kSampleRate);
}

BiquadCoefs CalcBandPassNotchCoefs(qint16 type, double frequency, double q, double gain) {
    if (type != PeqFilterType::BandPass && type != PeqFilterType::Notch) return kAllZero;
    // Both types come from one second-order all-pass A with coefficient c: band pass is (1 - A) /
    // 2 and notch (1 + A) / 2, so they share their feedback terms. At 1000 Hz and Q 10 the
    // bandwidth is 100 Hz and c is -0.987. The bandwidth must stay below 24000 Hz.
    const double k = std::tan((frequency / q) * kPi / kSampleRate);
    const double c = (k - 1.0) / (k + 1.0);
    const double cw = std::cos(kTwoPi * frequency / kSampleRate);
    BiquadCoefs s;
    s.Fb1 = (1.0 - c) * cw;
    s.Fb2 = c;
    if (type == PeqFilterType::BandPass) {
        s.B0 = ((c + 1.0) * 0.5) * std::pow(10.0, gain / 20.0);
        s.B1 = 0.0;
        s.B2 = -s.B0;
    } else {  // the gain plays no part
        s.B0 = (1.0 - c) * 0.5;
        s.B1 = -(1.0 - c) * cw;
        s.B2 = (1.0 - c) * 0.5;
    }
    return s;
}

// In either order the numerator is the denominator with its coefficients reversed, which holds the
// magnitude at 1 and changes just the phase. An edit to one side alone breaks that. Order 2
// divides by q, which must not be 0.
BiquadCoefs CalcAllPassCoefs(qint16 order, double frequency, double q) {
    BiquadCoefs s;
    if (order == 1) {  // Q unused
        const double k = std::tan(kPi * frequency / kSampleRate);
        const double c = (k - 1.0) / (k + 1.0);
        s.Fb1 = -c;
        s.Fb2 = 0.0;
        s.B0 = c;
        s.B1 = 1.0;
        s.B2 = 0.0;
        return s;
    }
    if (order == 2) {
        const double w0 = kTwoPi * frequency / kSampleRate;
        const double alpha = std::sin(w0) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        s.Fb1 = 2.0 * std::cos(w0) / a0;
        s.Fb2 = -(1.0 - alpha) / a0;
        s.B0 = (1.0 - alpha) / a0;
        s.B1 = -2.0 * std::cos(w0) / a0;
        s.B2 = 1.0;
        return s;
    }
    return kAllZero;
}

}  // namespace FilterMath
