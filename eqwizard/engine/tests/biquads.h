// eqwizard/engine/tests/biquads.h — the loudspeaker tests' filter sections at 48 kHz: low and high
// pass, bell and high shelf as second-order sections, and a signal run through a chain of them.
#pragma once
#include <cmath>
#include <vector>

namespace AeqTest {

struct Biquad {
    double b0, b1, b2, a1, a2;
};

namespace BiquadDetail {
constexpr double kPi = 3.14159265358979323846;
constexpr double kFs = 48000;
inline Biquad Norm(double b0, double b1, double b2, double a0, double a1, double a2) {
    return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}
}  // namespace BiquadDetail

inline Biquad LowPass(double f, double q) {
    using namespace BiquadDetail;
    const double w = 2 * kPi * f / kFs, c = std::cos(w), al = std::sin(w) / (2 * q);
    return Norm((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + al, -2 * c, 1 - al);
}
inline Biquad HighPass(double f, double q) {
    using namespace BiquadDetail;
    const double w = 2 * kPi * f / kFs, c = std::cos(w), al = std::sin(w) / (2 * q);
    return Norm((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + al, -2 * c, 1 - al);
}
inline Biquad Peak(double f, double q, double db) {
    using namespace BiquadDetail;
    const double a = std::pow(10, db / 40), w = 2 * kPi * f / kFs, c = std::cos(w),
                 al = std::sin(w) / (2 * q);
    return Norm(1 + al * a, -2 * c, 1 - al * a, 1 + al / a, -2 * c, 1 - al / a);
}
inline Biquad HighShelf(double f, double db) {
    using namespace BiquadDetail;
    const double a = std::pow(10, db / 40), w = 2 * kPi * f / kFs, c = std::cos(w);
    const double al = std::sin(w) / 2 * std::sqrt(2.0), sa = 2 * std::sqrt(a) * al;
    return Norm(a * ((a + 1) + (a - 1) * c + sa), -2 * a * ((a - 1) + (a + 1) * c),
                a * ((a + 1) + (a - 1) * c - sa), (a + 1) - (a - 1) * c + sa,
                2 * ((a - 1) - (a + 1) * c), (a + 1) - (a - 1) * c - sa);
}

// x run through every section of chain in turn.
inline std::vector<double> Filtered(std::vector<double> x, const std::vector<Biquad>& chain) {
    for (const Biquad& s : chain) {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& v : x) {
            const double y = s.b0 * v + s.b1 * x1 + s.b2 * x2 - s.a1 * y1 - s.a2 * y2;
            x2 = x1, x1 = v, y2 = y1, y1 = y;
            v = y;
        }
    }
    return x;
}

}  // namespace AeqTest
