#include "synthspeaker.h"

#include <cmath>
#include <random>

namespace AeqQuality {
namespace {
constexpr double kFs = 48000;
constexpr double kPi = 3.14159265358979323846;

struct Section {
    double b0, b1, b2, a1, a2;
};

Section Normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
    return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}

Section HighPass(double f, double q) {
    const double w = 2 * kPi * f / kFs, c = std::cos(w), al = std::sin(w) / (2 * q);
    return Normalised((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + al, -2 * c, 1 - al);
}

Section LowPass(double f, double q) {
    const double w = 2 * kPi * f / kFs, c = std::cos(w), al = std::sin(w) / (2 * q);
    return Normalised((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + al, -2 * c, 1 - al);
}

Section Peak(double f, double q, double db) {
    const double a = std::pow(10, db / 40), w = 2 * kPi * f / kFs, c = std::cos(w);
    const double al = std::sin(w) / (2 * q);
    return Normalised(1 + al * a, -2 * c, 1 - al * a, 1 + al / a, -2 * c, 1 - al / a);
}

Section HighShelf(double f, double db) {
    const double a = std::pow(10, db / 40), w = 2 * kPi * f / kFs, c = std::cos(w);
    const double al = std::sin(w) / 2 * std::sqrt(2.0), sa = 2 * std::sqrt(a) * al;
    return Normalised(a * ((a + 1) + (a - 1) * c + sa), -2 * a * ((a - 1) + (a + 1) * c),
                      a * ((a + 1) + (a - 1) * c - sa), (a + 1) - (a - 1) * c + sa,
                      2 * ((a - 1) - (a + 1) * c), (a + 1) - (a - 1) * c - sa);
}

std::vector<double> Filter(std::vector<double> x, const std::vector<Section>& chain) {
    for (const Section& s : chain) {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& v : x) {
            const double y = s.b0 * v + s.b1 * x1 + s.b2 * x2 - s.a1 * y1 - s.a2 * y2;
            x2 = x1;
            x1 = v;
            y2 = y1;
            y1 = y;
            v = y;
        }
    }
    return x;
}

std::vector<double> Impulse(std::size_t at) {
    std::vector<double> x(std::size_t(kFs), 0.0);
    x[at] = 1;
    return x;
}

// Direct sound at 4 ms, a floor reflection 12 ms later (-8 dB, duller), noise at -66 dB.
Speaker Finish(std::string name, std::vector<double> direct, unsigned seed) {
    const std::size_t delay = std::size_t(0.012 * kFs);
    std::vector<double> reflection = Filter(direct, {LowPass(6000, 0.7)});
    std::mt19937 rng(seed);
    std::normal_distribution<double> noise(0.0, 1.0);
    double peak = 0;
    for (double v : direct) peak = std::max(peak, std::abs(v));
    Speaker s{std::move(name), direct};
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        if (i >= delay) s.samples[i] += 0.4 * reflection[i - delay];
        s.samples[i] += 0.0005 * peak * noise(rng);
    }
    return s;
}
}  // namespace

std::vector<Speaker> MakeSpeakers() {
    const std::size_t at = std::size_t(0.004 * kFs);
    std::vector<Speaker> out;
    {
        // Woofer: box resonance 55 Hz, baffle step (+6 dB above 500 Hz), breakup at 1.8 kHz,
        // low-pass 2.2 kHz. Tweeter: high-pass 2.2 kHz, inverted and 2 samples late,
        // resonance at 12 kHz.
        std::vector<double> woofer = Filter(Impulse(at), {HighPass(55, 1.1), HighShelf(500, 6),
                                                          Peak(1800, 4, 5), LowPass(2200, 0.7),
                                                          Peak(180, 2, -3)});
        std::vector<double> tweeter = Filter(Impulse(at + 2), {HighPass(2200, 0.7), Peak(12000, 3, 3),
                                                               LowPass(21000, 0.7), HighShelf(500, 2)});
        for (std::size_t i = 0; i < woofer.size(); ++i) woofer[i] = 0.5 * (woofer[i] - tweeter[i]);
        out.push_back(Finish("two-way box", woofer, 1));
    }
    out.push_back(Finish("horn, rising top",
                         Filter(Impulse(at), {HighPass(450, 1.2), HighShelf(6000, 8), Peak(900, 3, 3),
                                              Peak(1600, 3, -3), Peak(3500, 5, 2), LowPass(19000, 0.7)}),
                         2));
    out.push_back(Finish("deep narrow notch",
                         Filter(Impulse(at), {HighPass(80, 0.8), Peak(3000, 8, -20), Peak(600, 1.5, 3),
                                              LowPass(16000, 0.7)}),
                         3));
    return out;
}

}  // namespace AeqQuality
