/*
 * Turns equaliser band and crossover settings into second-order filter sections, runs them over
 * samples and computes their gain. BandQ converts a stored Q index to a Q, and BandSection then
 * picks the design for the band type; SlopeSections instead returns a cascade for a crossover
 * slope. The designs share one convention, on which RunSection and SectionGainDb rely: the
 * denominator is 1 + a1 z^-1 + a2 z^-2, with its leading term divided out. Frequencies are in Hz
 * and belong above 0 and below half of kSampleRate, since the tangents used here blow up at that
 * limit.
 */
#include "tools/ampsim/filters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>

namespace AmpSim {
namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kTwoPi = 6.28318530717958;

// Q values of the Q indexes, 0..105.
constexpr std::array<double, 106> kQTable = {
    0.27, 0.3,  0.32, 0.35, 0.37, 0.4, 0.42, 0.45, 0.47, 0.5,  0.53, 0.56, 0.59, 0.63, 0.67, 0.71,
    0.75, 0.79, 0.84, 0.89, 0.94, 1,   1.06, 1.12, 1.19, 1.26, 1.3,  1.4,  1.5,  1.6,  1.7,  1.8,
    1.9,  2,    2.1,  2.2,  2.4,  2.5, 2.7,  2.8,  3,    3.2,  3.4,  3.6,  3.8,  4,    4.2,  4.5,
    4.8,  5,    5.3,  5.7,  6,    6.3, 6.7,  7.1,  7.6,  8,    8.5,  9,    9.5,  10.1, 10.7, 11.3,
    12,   12.7, 13.5, 14,   15,   16,  17,   18,   19,   20,   21,   23,   24,   25,   27,   29,
    30,   32,   34,   36,   38,   40,  43,   45,   48,   51,   54,   57,   60,   64,   68,   72,
    76,   81,   85,   91,   96,   102, 108,  114,  121,  128};

// Warped sample rates of the fixed-Q shelves: per kind (0 high 1st, 1 high 2nd, 2 low 1st,
// 3 low 2nd), sign (boost, cut) and gain node (15, 12, 9 dB) the five coefficients of a Newton
// polynomial over the frequency in kHz with nodes 2, 7, 11 and 16.
constexpr double kShelfTable[120] = {117000,
                                     -1600,
                                     108.333333333333,
                                     -41.6666666666667,
                                     6.01851851851852,
                                     98000,
                                     -1200,
                                     -102.777777777778,
                                     5.95238095238095,
                                     0.607108940442274,
                                     76500,
                                     -800,
                                     -50,
                                     3.17460317460317,
                                     0.702075702075702,
                                     112000,
                                     -1000,
                                     -125,
                                     -5.15873015873016,
                                     0.274725274725275,
                                     94000,
                                     -800,
                                     -91.6666666666667,
                                     -3.17460317460317,
                                     0.134818884818885,
                                     73000,
                                     -400,
                                     -52.7777777777778,
                                     -2.77777777777778,
                                     0.136514719848053,
                                     67100,
                                     -420,
                                     -54.7222222222222,
                                     3.45238095238095,
                                     -0.036290869624203,
                                     61600,
                                     -320,
                                     -38.0555555555556,
                                     2.65873015873016,
                                     -0.00407000407000406,
                                     56000,
                                     -200,
                                     -26.3888888888889,
                                     2.42063492063492,
                                     -0.0205196038529372,
                                     66200,
                                     -400,
                                     -34.7222222222222,
                                     -0.515873015873016,
                                     0.0725817392484059,
                                     60700,
                                     -270,
                                     -25.5555555555556,
                                     -0.396825396825397,
                                     0.51943426943427,
                                     55000,
                                     -150,
                                     -11.1111111111111,
                                     -0.873015873015873,
                                     0.503154253154253,
                                     20000,
                                     1000,
                                     41.6666666666667,
                                     -2.77777777777778,
                                     0.0118708452041785,
                                     24000,
                                     800,
                                     50,
                                     -4.36507936507937,
                                     0.189085605752272,
                                     30000,
                                     600,
                                     30.5555555555556,
                                     -2.3015873015873,
                                     -0.0122100122100122,
                                     21000,
                                     900,
                                     45.8333333333333,
                                     -2.57936507936508,
                                     0.190781440781441,
                                     24500,
                                     800,
                                     29.1666666666667,
                                     -0.277777777777778,
                                     -0.00474833808167141,
                                     31500,
                                     450,
                                     33.3333333333333,
                                     -0.714285714285715,
                                     -0.420906254239588,
                                     34500,
                                     400,
                                     27.7777777777778,
                                     -1.58730158730159,
                                     -0.0127187627187627,
                                     37500,
                                     300,
                                     22.2222222222222,
                                     -1.19047619047619,
                                     -0.0407000407000407,
                                     41250,
                                     200,
                                     15.2777777777778,
                                     -1.15079365079365,
                                     -0.0298466965133632,
                                     35000,
                                     350,
                                     26.3888888888889,
                                     -0.674603174603175,
                                     0.011362094695428,
                                     38000,
                                     250,
                                     20.8333333333333,
                                     -0.198412698412698,
                                     -0.250135666802333,
                                     41850,
                                     140,
                                     13.6111111111111,
                                     -0.0396825396825397,
                                     -0.251831501831502};

// From the difference-equation form with the leading denominator coefficient a0.
Section Normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
    // The result holds b0, b1, b2, a1, a2 in that order; a0 is dropped because it becomes 1. It
    // must not be 0.
    return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}

// The Bell's effective Q: nearly twice the band's Q for small gains, about the band's Q at 15 dB.
double BellQ(double q, double gainMagnitude) {
    // Newton polynomial in the gain with nodes 3, 6, 9 and 12 dB; t collects the product of the
    // distances, so each step must follow the previous one. At 6 dB only the linear term counts:
    // 1.9799 - 0.1933 x 3 = 1.40.
    double t = gainMagnitude - 3;
    double r = 1.9799 - 0.19327634 * t;
    t *= gainMagnitude - 6;
    r += 0.01610636 * t;
    t *= gainMagnitude - 9;
    r -= 0.00052378412 * t;
    t *= gainMagnitude - 12;
    r -= 3.2736507e-05 * t;
    // Below 3 dB the polynomial rises above its value at 3 dB, so the cap holds the factor at
    // 1.9799 there.
    return q * std::min(r, 1.9799);
}

Section Bell(double f, double q, double gain) {
    if (gain == 0) return {};
    // The tangent compensates for the frequency warping of the bilinear transform, so the peak
    // lands exactly on f.
    const double k = std::tan(kPi * f / kSampleRate);
    const double g = std::fabs(gain);
    const double v = std::pow(10.0, g / 20.0);
    const double qe = BellQ(q, g);
    const double kk = k * k;
    // A boost puts v in the numerator and a cut puts it in the denominator. With g taken as a
    // magnitude, a cut is the exact inverse of the boost of the same size, and running both
    // cancels out. At f the gain is v, about 1.995 for 6 dB.
    if (gain > 0)
        return Normalised(1 + v * k / qe + kk, 2 * (kk - 1), 1 - v * k / qe + kk, 1 + k / qe + kk,
                          2 * (kk - 1), 1 - k / qe + kk);
    return Normalised(1 + k / qe + kk, 2 * (kk - 1), 1 - k / qe + kk, 1 + v * k / qe + kk,
                      2 * (kk - 1), 1 - v * k / qe + kk);
}

// The rate a fixed-Q shelf of kind 0..3 is designed at: 48 kHz within +-6 dB, warped beyond.
double ShelfRate(int kind, double gain, double f) {
    if (gain >= -6 && gain <= 6) return kSampleRate;
    const int sign = gain < -6 ? 1 : 0;
    // Frequencies under 2 kHz are held at the first node, where t1 to t4 are all 0 and the rate is
    // simply c[0].
    const double x = std::max(f / 1000.0, 2.0);
    const double t1 = x - 2, t2 = t1 * (x - 7), t3 = t2 * (x - 11), t4 = t3 * (x - 16);
    double y[3];
    for (int j = 0; j < 3; ++j) {
        // Picks one row of five coefficients: kind 2, cut, 12 dB is 60 + 15 + 5 = 80, the row
        // starting with 24500. Since j runs through 15, 12 and 9 dB, y[0] belongs to the largest
        // gain.
        const double* c = kShelfTable + kind * 30 + sign * 15 + 5 * j;
        y[j] = c[0] + c[1] * t1 + c[2] * t2 + c[3] * t3 + c[4] * t4;
    }
    const double g = std::fabs(gain);
    // Second interpolation, now over the gain, with nodes 6, 9, 12 and 15 dB. The value at 6 dB is
    // kSampleRate itself, so the rate does not jump where the early return above stops applying.
    // The factors are 1/3, 1/6 and 1/9, the reciprocal node distances.
    const double d1 = (y[2] - kSampleRate) * 0.333333333333;
    const double d2 = (y[1] - y[2]) * 0.333333333333;
    const double d3 = (y[0] - y[1]) * 0.333333333333;
    const double e1 = (d2 - d1) * 0.166666666666667;
    const double e2 = (d3 - d2) * 0.166666666666667;
    const double f1 = (e2 - e1) * 0.111111111111111;
    // s grows by one node distance per term. At 9 dB the later terms vanish and r is y[2]: 76500
    // for a first-order high shelf at 1 kHz. Gains beyond 15 dB are extrapolated.
    double s = g - 6;
    double r = kSampleRate + d1 * s;
    s *= g - 9;
    r += e1 * s;
    s *= g - 12;
    return r + f1 * s;
}

// Types 1..3 high shelves, 4..6 low shelves; 1/4 first order, 2/5 second, 3/6 with the band's Q.
Section Shelf(quint8 type, double f, double q, double gain) {
    if (gain == 0) return {};
    // a is the square root of the linear gain, because the formulas below reach a squared on the
    // shelf side and 1 on the other. For 12 dB a is 1.995 and the shelf settles at 3.98.
    const double a = std::pow(10.0, gain / 40.0);
    const double r = std::sqrt(a);
    double x = 0, fs = kSampleRate;
    switch (type) {
        case 1:
        case 4:
            // x acts as the reciprocal of a Q, here 2.25. The band's own q is not used for types
            // 1, 2, 4 and 5.
            x = 0.9 / 0.4;
            fs = ShelfRate(type == 1 ? 0 : 2, gain, f);
            break;
        case 2:
        case 5:
            x = 1.578486 / 1.3081;
            fs = ShelfRate(type == 2 ? 1 : 3, gain, f);
            break;
        default:
            // Maps the band's Q to a gentler one: 0.5 gives x = 2, and 2 gives x = 0.81. q must
            // not be 0, which BandQ ensures by returning at least 0.1 for these types. fs stays at
            // kSampleRate, so no warping applies.
            x = q < 1 ? (q + 0.5) / q : (0.06 * q + 1.5) / q;
            break;
    }
    // Only the design angle uses the warped rate; the section still runs at kSampleRate. A 1 kHz
    // shelf designed at 76500 therefore has the angle of about 627 Hz at 48 kHz.
    const double w0 = kTwoPi * f / fs;
    const double c = std::cos(w0), beta = std::sin(w0) * x * r;
    // The two forms mirror each other: the sign of the cosine terms decides whether the top or the
    // bottom of the spectrum is lifted.
    if (type <= 3)
        return Normalised(a * ((a + 1) + (a - 1) * c + beta), -2 * a * ((a - 1) + (a + 1) * c),
                          a * ((a + 1) + (a - 1) * c - beta), (a + 1) - (a - 1) * c + beta,
                          2 * ((a - 1) - (a + 1) * c), (a + 1) - (a - 1) * c - beta);
    return Normalised(a * ((a + 1) - (a - 1) * c + beta), 2 * a * ((a - 1) - (a + 1) * c),
                      a * ((a + 1) - (a - 1) * c - beta), (a + 1) + (a - 1) * c + beta,
                      -2 * ((a - 1) + (a + 1) * c), (a + 1) + (a - 1) * c - beta);
}

Section Pass(int order, bool lowPass, double f, double q) {
    if (order == 1) {
        const double k = std::tan(kPi * f / kSampleRate);
        // The single pole coefficient; order 1 does not read q. At a quarter of the sample rate k
        // is 1 and c is 0, so the low pass becomes the mean of two neighbouring samples.
        const double c = (k - 1) / (k + 1);
        if (lowPass) return {(c + 1) * 0.5, (c + 1) * 0.5, 0, c, 0};
        return {(1 - c) * 0.5, (1 - c) * -0.5, 0, c, 0};
    }
    const double w0 = kTwoPi * f / kSampleRate;
    // At f the gain of a second-order pass equals q, so 0.707 gives -3 dB and a larger q gives a
    // peak near the corner. The passband gain is 1 in either direction.
    const double c = std::cos(w0), alpha = std::sin(w0) / (2 * q);
    if (lowPass) return Normalised((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    return Normalised((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

// 13 band pass with gain, 14 notch; bandwidth f / Q.
Section BandPassNotch(quint8 type, double f, double q, double gain) {
    // k depends on the bandwidth f / q, not on f; the centre enters through cw alone. So f / q
    // must also stay below half the sample rate.
    const double k = std::tan((f / q) * kPi / kSampleRate);
    const double c = (k - 1) / (k + 1);
    const double cw = std::cos(kTwoPi * f / kSampleRate);
    const double a1 = -(1 - c) * cw, a2 = -c;
    if (type == 13) {
        // The zeros lie at 0 Hz and half the sample rate, and the gain at f is exactly the
        // requested one.
        const double b0 = (c + 1) * 0.5 * std::pow(10.0, gain / 20.0);
        return {b0, 0, -b0, a1, a2};
    }
    // Shares the band pass denominator. Its zeros sit on the unit circle at f, so the gain
    // parameter has no effect here.
    return {(1 - c) * 0.5, -(1 - c) * cw, (1 - c) * 0.5, a1, a2};
}

Section AllPass(int order, double f, double q) {
    if (order == 1) {
        const double k = std::tan(kPi * f / kSampleRate);
        const double c = (k - 1) / (k + 1);
        // The numerator is the denominator reversed, which keeps the magnitude at 1 and changes
        // only the phase, by 90 degrees at f.
        return {c, 1, 0, c, 0};
    }
    const double w0 = kTwoPi * f / kSampleRate;
    const double alpha = std::sin(w0) / (2 * q), a0 = 1 + alpha;
    // Same reversal with two poles: b0 equals a2, b1 equals a1 and b2 is 1. The phase reaches 180
    // degrees at f, and q sets how quickly it turns.
    return {(1 - alpha) / a0, -2 * std::cos(w0) / a0, 1, -2 * std::cos(w0) / a0, (1 - alpha) / a0};
}

}  // namespace

// The same index means a different Q for each type, so a band whose type changes needs its Q
// computed again.
double BandQ(quint8 type, quint8 qIndex) {
    // Indexes past the end are held at the last entry: a bell with index 255 asks for 260 and gets
    // 128.
    const auto table = [](int i) { return kQTable[std::size_t(std::min(i, 105))]; };
    // Bells start five entries into the table, so index 0 is 0.4 rather than 0.27.
    if (type == 0) return table(qIndex + 5);
    if (type == 13 || type == 14) return qIndex + 4.0;
    if (type == 15 || type == 16) return table(qIndex);
    // The remaining types use a linear scale from 0.1 to 12.85; those with a fixed Q ignore the
    // result in BandSection.
    return 0.1 + 0.05 * qIndex;
}

// q is the value from BandQ, not the stored index. The gain matters only for types 0 to 6 and 13.
Section BandSection(quint8 type, double freq, double q, double gainDb) {
    switch (type) {
        case 0:
            return Bell(freq, q, gainDb);
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
            return Shelf(type, freq, q, gainDb);
        case 7:
            return Pass(1, true, freq, 1.0);
        case 8:
            // A fixed 0.707 puts the corner at -3 dB whatever the band's q is; types 9 and 12 use
            // q instead.
            return Pass(2, true, freq, 0.707);
        case 9:
            return Pass(2, true, freq, q);
        case 10:
            return Pass(1, false, freq, 1.0);
        case 11:
            return Pass(2, false, freq, 0.707);
        case 12:
            return Pass(2, false, freq, q);
        case 13:
        case 14:
            return BandPassNotch(type, freq, q, gainDb);
        case 15:
            return AllPass(1, freq, q);
        case 16:
            return AllPass(2, freq, q);
        default:
            return {};
    }
}

std::vector<Section> SlopeSections(quint8 slope, bool lowPass, double freq) {
    struct Stage {
        int order;
        double q;
    };
    // Indexed by slope. The orders of a row add up, at 6 dB per octave each: slope 9 has three
    // second-order stages, so 36 dB per octave. The gain at the corner is the product of the stage
    // gains, where a first-order stage counts as 0.707: slope 7 gives 0.707 x 0.707 = 0.5, or -6
    // dB.
    static const std::vector<Stage> kSlopes[13] = {
        {},
        {{1, 1.0}},
        {{2, 0.707}},
        {{1, 1.0}, {1, 1.0}},
        {{2, 0.48}},
        {{1, 1.0}, {2, 1.0}},
        {{2, 0.54}, {2, 1.3}},
        {{2, 0.707}, {2, 0.707}},
        {{2, 0.54}, {2, 0.806}},
        {{2, 0.518}, {2, 0.7}, {2, 1.932}},
        {{2, 0.54}, {2, 0.707}, {2, 1.3}},
        {{2, 0.51}, {2, 0.6}, {2, 0.9}, {2, 2.583}},
        {{2, 0.54}, {2, 0.54}, {2, 1.3}, {2, 1.3}},
    };
    // An empty result means the signal passes unfiltered, as for slope 0.
    std::vector<Section> out;
    if (slope >= std::size(kSlopes)) return out;  // 13..22: no IIR sections
    // The sections form a cascade, so a caller has to run them one after another on the same
    // samples.
    for (const Stage& s : kSlopes[slope]) out.push_back(Pass(s.order, lowPass, freq, s.q));
    return out;
}

void RunSection(const Section& s, std::vector<double>& x) {
    // The history starts at zero on each call, so a signal has to be passed whole; split into
    // blocks, it would restart from silence at each block.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (double& v : x) {
        const double y = s.b0 * v + s.b1 * x1 + s.b2 * x2 - s.a1 * y1 - s.a2 * y2;
        // The older values move first, and v is saved in x1 before the output overwrites it.
        // Otherwise the feed-forward terms would read filtered samples.
        x2 = x1;
        x1 = v;
        y2 = y1;
        y1 = y;
        v = y;
    }
}

// Gives the steady-state gain from the coefficients without running samples. For a cascade, the dB
// values of its sections add up.
double SectionGainDb(const Section& s, double freq) {
    // z^-1 on the unit circle, hence the negative angle; the sign must agree with the delays in
    // RunSection.
    const std::complex<double> z1 = std::polar(1.0, -kTwoPi * freq / kSampleRate);
    const std::complex<double> z2 = z1 * z1;
    const std::complex<double> h = (s.b0 + s.b1 * z1 + s.b2 * z2) / (1.0 + s.a1 * z1 + s.a2 * z2);
    // A response of exactly 0 gives minus infinity rather than a number.
    return 20 * std::log10(std::abs(h));
}

}  // namespace AmpSim
