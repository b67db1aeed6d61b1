/*
 * Builds loudspeaker impulse responses with known faults. Each model sends a unit impulse through
 * a chain of second-order filter sections, and Finish then adds delayed, duller copies as
 * reflections and a noisy version as the measurement. MakeSpeakers lists the models: full-range
 * loudspeakers first, then single drivers that also carry a passband. Noise seeds are fixed per
 * model, so repeated runs of the same build give the same data.
 */
#include "synthspeaker.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace AeqQuality {
namespace {
constexpr double kFs = 48000;
constexpr double kPi = 3.14159265358979323846;

// One second-order filter, scaled so that a0 is 1 and need not be stored.
struct Section {
    double b0, b1, b2, a1, a2;
};

Section Normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
    return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}

// Passes the top at gain 1 and blocks DC, since its b coefficients sum to zero. The gain at f
// equals q: 0.7 is about -3 dB, 1.2 a small resonance.
Section HighPass(double f, double q) {
    const double w = 2 * kPi * f / kFs, c = std::cos(w), al = std::sin(w) / (2 * q);
    return Normalised((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + al, -2 * c, 1 - al);
}

// The mirror of HighPass: gain 1 at DC, zero at half the sample rate, and q at f.
Section LowPass(double f, double q) {
    const double w = 2 * kPi * f / kFs, c = std::cos(w), al = std::sin(w) / (2 * q);
    return Normalised((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + al, -2 * c, 1 - al);
}

// a carries half the dB value, because the gain at f is a squared: +6 dB gives a = 1.413 and a
// gain of about 2. Negating db swaps numerator and denominator, so equal boosts and cuts at the
// same f and q cancel exactly.
Section Peak(double f, double q, double db) {
    const double a = std::pow(10, db / 40), w = 2 * kPi * f / kFs, c = std::cos(w);
    const double al = std::sin(w) / (2 * q);
    return Normalised(1 + al * a, -2 * c, 1 - al * a, 1 + al / a, -2 * c, 1 - al / a);
}

// Leaves DC at gain 1 and reaches the full db towards half the sample rate, with half of it at f.
Section HighShelf(double f, double db) {
    const double a = std::pow(10, db / 40), w = 2 * kPi * f / kFs, c = std::cos(w);
    const double al = std::sin(w) / 2 * std::sqrt(2.0), sa = 2 * std::sqrt(a) * al;
    return Normalised(a * ((a + 1) + (a - 1) * c + sa), -2 * a * ((a - 1) + (a + 1) * c),
                      a * ((a + 1) + (a - 1) * c - sa), (a + 1) - (a - 1) * c + sa,
                      2 * ((a - 1) - (a + 1) * c), (a + 1) - (a - 1) * c - sa);
}

// Runs the sections one after another over the same buffer, each starting from silence. The output
// keeps the input's length, so any ringing past the end is cut off.
std::vector<double> Filter(std::vector<double> x, const std::vector<Section>& chain) {
    for (const Section& s : chain) {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& v : x) {
            const double y = s.b0 * v + s.b1 * x1 + s.b2 * x2 - s.a1 * y1 - s.a2 * y2;
            x2 = x1;
            // The input must be saved before v is overwritten with the output, as the next samples
            // still need it.
            x1 = v;
            y2 = y1;
            y1 = y;
            v = y;
        }
    }
    return x;
}

// One second of silence with a single unit sample; at must lie below 48000.
std::vector<double> Impulse(std::size_t at) {
    std::vector<double> x(std::size_t(kFs), 0.0);
    x[at] = 1;
    return x;
}

struct Reflection {
    double delayMs, gain, lowPassHz;  // gain relative to the direct sound
};

// The direct sound plus its reflections (each duller than the direct sound); the measured
// version adds noise at noiseDb below the peak.
Speaker Finish(std::string name, std::string about, const std::vector<double>& direct,
               const std::vector<Reflection>& reflections, double noiseDb, unsigned seed) {
    // clean starts as the direct sound alone. The reflections below are made from direct, not from
    // clean, so they do not echo one another.
    Speaker s{std::move(name), std::move(about), direct, {}, noiseDb};
    for (const Reflection& r : reflections) {
        // 4 ms becomes 192 samples and 2.5 ms becomes 120.
        const std::size_t delay = std::size_t(std::lround(r.delayMs * kFs / 1000));
        const std::vector<double> dull = Filter(direct, {LowPass(r.lowPassHz, 0.7)});
        // Starting at delay keeps the unsigned index i - delay from wrapping; whatever a
        // reflection has past the end of the buffer is dropped.
        for (std::size_t i = delay; i < s.clean.size(); ++i) s.clean[i] += r.gain * dull[i - delay];
    }
    std::mt19937 rng(seed);
    std::normal_distribution<double> noise(0.0, 1.0);
    double peak = 0;
    for (double v : s.clean) peak = std::max(peak, std::abs(v));
    // The noise is set against the peak with reflections included: -60 dB makes its standard
    // deviation a thousandth of that peak, -40 dB a hundredth.
    const double sigma = peak * std::pow(10.0, noiseDb / 20);
    // Noise goes into samples only, so clean stays usable as the exact response.
    s.samples = s.clean;
    for (double& v : s.samples) v += sigma * noise(rng);
    return s;
}
}  // namespace

std::vector<Speaker> MakeSpeakers() {
    // Sample 4800, shared by all models as the place of the direct sound.
    const std::size_t at = std::size_t(0.1 * kFs);  // 100 ms of noise before the direct sound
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
        // Subtracting is what inverts the tweeter; together with its two samples of delay this
        // shapes the sum around the crossover.
        for (std::size_t i = 0; i < woofer.size(); ++i) woofer[i] = 0.5 * (woofer[i] - tweeter[i]);
        out.push_back(Finish("two-way box", "crossover 2.2 kHz, floor reflection 4 ms, noise -60 dB",
                             woofer, {{4, 0.4, 6000}}, -60, 1));
    }
    out.push_back(Finish("horn, rising top", "+8 dB shelf at 6 kHz, reflection 7 ms, noise -60 dB",
                         Filter(Impulse(at), {HighPass(450, 1.2), HighShelf(6000, 8), Peak(900, 3, 3),
                                              Peak(1600, 3, -3), Peak(3500, 5, 2), LowPass(19000, 0.7)}),
                         {{7, 0.35, 8000}}, -60, 2));
    // A Q of 8 at 3 kHz makes the notch only about 375 Hz wide.
    out.push_back(Finish("deep narrow notch", "-20 dB notch at 3 kHz, floor reflection 3 ms, noise -66 dB",
                         Filter(Impulse(at), {HighPass(80, 0.8), Peak(3000, 8, -20), Peak(600, 1.5, 3),
                                              LowPass(16000, 0.7)}),
                         {{3, 0.4, 6000}}, -66, 3));
    // Two equal sections each give about -3 dB at 120 Hz, so the pair is about 6 dB down there.
    out.push_back(Finish("small full-range", "4th-order roll-off at 120 Hz, desk reflection 1 ms, noise -60 dB",
                         Filter(Impulse(at), {HighPass(120, 0.7), HighPass(120, 0.7), Peak(350, 2, 4),
                                              Peak(4500, 2, -4), HighShelf(9000, -5)}),
                         {{1, 0.5, 4000}}, -60, 4));
    out.push_back(Finish("noisy two-way", "bass reflex 45 Hz, reflections 2.5 and 10 ms, noise -40 dB",
                         Filter(Impulse(at), {HighPass(45, 0.9), HighPass(45, 0.6), Peak(120, 1.4, 4),
                                              Peak(2500, 2.5, -5), Peak(8000, 1.5, 3), LowPass(20000, 0.7)}),
                         {{2.5, 0.3, 5000}, {10, 0.4, 3000}}, -40, 5));
    out.push_back(Finish("studio monitor in a room", "flat-ish, reflections 1.5, 4.5 and 9 ms, noise -50 dB",
                         Filter(Impulse(at), {HighPass(60, 0.7), HighPass(60, 0.9), Peak(200, 3, -6),
                                              Peak(1200, 1, 2), Peak(6000, 6, -8), LowPass(21000, 0.7)}),
                         {{1.5, 0.3, 7000}, {4.5, 0.25, 5000}, {9, 0.3, 2500}}, -50, 6));
    // The drivers of the other channels: each keeps its passband level, with a ripple of a peak
    // and a dip of the same size inside it.
    const auto driver = [&](std::string name, std::string about, const std::vector<Section>& chain,
                            Reflection reflection, unsigned seed, double passLo, double passHi) {
        Speaker s = Finish(std::move(name), std::move(about), Filter(Impulse(at), chain),
                           {reflection}, -60, seed);
        s.passLo = passLo;
        s.passHi = passHi;
        out.push_back(std::move(s));
    };
    // The Q values 0.54 and 1.31 multiply to about 0.707, so the two low-passes form a
    // fourth-order Butterworth slope, 3 dB down at 90 Hz. The midrange and tweeter use the same
    // pair.
    driver("subwoofer", "4th-order low-pass 90 Hz, port 22 Hz, reflection 5 ms, noise -60 dB",
           {HighPass(22, 0.7), LowPass(90, 0.54), LowPass(90, 1.31), Peak(35, 3, 3),
            Peak(60, 3, -3)},
           {5, 0.3, 500}, 7, 30, 80);
    driver("midrange", "4th-order band-pass 300 Hz-3 kHz, reflection 2 ms, noise -60 dB",
           {HighPass(300, 0.54), HighPass(300, 1.31), LowPass(3000, 0.54), LowPass(3000, 1.31),
            Peak(700, 3, 3), Peak(1500, 3, -3)},
           {2, 0.3, 4000}, 8, 400, 2200);
    driver("tweeter", "4th-order high-pass 2.5 kHz, reflection 1.5 ms, noise -60 dB",
           {HighPass(2500, 0.54), HighPass(2500, 1.31), Peak(5000, 3, -3), Peak(10000, 3, 3),
            LowPass(21000, 0.7)},
           {1.5, 0.3, 12000}, 9, 3500, 16000);
    // With a Q of 1 the dip spreads over more than an octave, well inside the passband of 35 Hz to
    // 15 kHz.
    driver("box with a broad dip",
           "plays to 25 Hz, -14 dB dip at 90 Hz (Q 1), reflection 3 ms, noise -60 dB",
           {HighPass(22, 0.54), HighPass(22, 1.31), Peak(90, 1, -14), LowPass(20000, 0.7)},
           {3, 0.3, 5000}, 10, 35, 15000);
    return out;
}

}  // namespace AeqQuality
