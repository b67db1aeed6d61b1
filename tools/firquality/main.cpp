// firquality — measures how close the crossover FIRs of every slope code come to their targets
// and writes the table as Markdown (default docs/fir-design.md, or the path given).
//
// Each side is designed alone (the other side bypassed) at 100 Hz, 1 kHz and 10 kHz, with and
// without low latency. The response measured is what the amplifier runs: the FIR in series with
// the IIR sections of codes 1..12. The target is those IIR sections' magnitude (codes 1..12) or a
// flat pass band and the nominal stop-band level (codes 15..22).
#include <QFile>
#include <QString>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <vector>

#include "rackpilot/dspmath/dspengine.h"
#include "platform/fft.h"
#include "rackpilot/dspmath/xoverslopes.h"

namespace {

// Designs one crossover side at a time, compares its spectrum with the target bin by bin and
// gathers the worst deviations into a Markdown table. Run does a single design and returns a
// Measure, with Iir supplying the amplifier's own sections and Db the level scale. Cell turns a
// Measure into three table cells. The program's main function walks both sides, the slope codes
// and three frequencies, calling Run twice per row, and writes the file only once the whole text
// is ready.
constexpr double kFs = 48000.0;
constexpr std::size_t kFft = 65536;  // 0.73 Hz per bin
constexpr double kLowestHz = 20.0;
constexpr double kPassTopHz = 20000.0;

// Indexed by slope code, so the order must follow the codes. Entries 13 and 14 are empty
// placeholders that keep 15 to 22 in position; the table loop skips them.
const char* const kCaptions[23] = {"bypass",
                                   "-6 dB/oct BW",
                                   "-12 dB/oct BW",
                                   "-12 dB/oct LR",
                                   "-12 dB/oct BS",
                                   "-18 dB/oct BW",
                                   "-24 dB/oct BW",
                                   "-24 dB/oct LR",
                                   "-24 dB/oct BS",
                                   "-36 dB/oct BW",
                                   "-36 dB/oct LR",
                                   "-48 dB/oct BW",
                                   "-48 dB/oct LR",
                                   "",
                                   "",
                                   "-40dB NXF",
                                   "-45dB NXF",
                                   "-50dB NXF",
                                   "-55dB NXF",
                                   "-60dB NXF",
                                   "-65dB NXF",
                                   "-70dB NXF",
                                   "<-75dB NXF"};

// Result of one design. A latency of 0 means that no design was measured and the other fields
// still hold their defaults. The two stop levels start at -300, the lowest value Db returns, so
// that taking maxima works from the first bin on.
struct Measure {
    int latency = 0;
    double passErrorDb = 0;  // largest |response - target| in the pass band
    double stopDb = -300;    // highest response level in the stop band
    double stopTargetDb = -300;
    bool hasStop = false;
};

// The floor of 1e-15 keeps a zero magnitude from giving minus infinity and sets the lowest level
// at -300 dB.
double Db(double a) { return 20.0 * std::log10(std::max(a, 1e-15)); }

// SlopeResponse takes the evaluation frequency as radians per sample, so hz is converted here:
// 12000 Hz at 48 kHz becomes pi / 2. The crossover frequency itself is passed in Hz.
std::complex<double> Iir(int code, bool lowPass, double freq, double hz) {
    return Platform::SlopeResponse(code, lowPass, freq, kFs, 2.0 * std::numbers::pi * hz / kFs);
}

Measure Run(int code, bool lowPass, double fc, bool lowLatency) {
    Platform::DspEngine engine;
    Measure m;
    // The high-pass code and frequency come before the low-pass ones, and the bypassed side gets 0
    // for both. Low latency is requested with -1, not 1. The returned value serves as the latency
    // in samples.
    m.latency =
        lowPass ? engine.DesignCrossoverFir(256, 0, 0, 1, code, fc, 1, lowLatency ? -1 : 0, kFs)
                : engine.DesignCrossoverFir(256, code, fc, 1, 0, 0, 1, lowLatency ? -1 : 0, kFs);
    if (m.latency == 0) return m;
    const auto fir = Platform::RealFft(engine.DesignedTaps(), kFft);
    const bool steep = Platform::SteepSlopeAttenuationDb(code) > 0;
    // The octave on either side of the crossover frequency is left out, as the slope is in
    // transition there. For a low-pass at 1 kHz the pass band is 20 to 500 Hz and the stop band 2
    // to 24 kHz; for a high-pass at 1 kHz they are 2 to 20 kHz and 20 to 500 Hz.
    const double passLo = lowPass ? kLowestHz : 2 * fc, passHi = lowPass ? fc / 2 : kPassTopHz;
    const double stopLo = lowPass ? 2 * fc : kLowestHz, stopHi = lowPass ? kFs / 2 : fc / 2;
    // Starts at 1 because 0 Hz lies below kLowestHz and so belongs to neither band.
    for (std::size_t k = 1; k < fir.size(); ++k) {
        const double hz = double(k) * kFs / double(kFft);
        const std::complex<double> iir = Iir(code, lowPass, fc, hz);
        const double level = Db(std::abs(fir[k] * iir));
        // For codes 1 to 12 the IIR magnitude is in both level and target, so their difference is
        // the FIR's own gain in dB: a FIR magnitude of 1.01 counts as an error of about 0.09 dB.
        const double target = steep ? 0.0 : Db(std::abs(iir));
        if (hz >= passLo && hz <= passHi)
            m.passErrorDb = std::max(m.passErrorDb, std::abs(level - target));
        if (hz >= stopLo && hz <= stopHi) {
            m.hasStop = true;
            // Both maxima are kept separately and may come from different bins, so the table
            // compares the highest level with the highest target, not the worst difference at one
            // frequency.
            m.stopDb = std::max(m.stopDb, level);
            m.stopTargetDb =
                std::max(m.stopTargetDb, steep ? -Platform::SteepSlopeAttenuationDb(code) : target);
        }
    }
    return m;
}

// Gives three cells with only the separators between them; the caller writes the outer ones. A
// Measure without a design still yields three cells, so the row keeps its eleven columns.
QString Cell(const Measure& m) {
    if (m.latency == 0) return QStringLiteral("— | — | —");
    const QString stop = m.hasStop ? QString::number(m.stopDb, 'f', 1) : QStringLiteral("—");
    const QString target =
        m.hasStop ? QString::number(m.stopTargetDb, 'f', 1) : QStringLiteral("—");
    return QStringLiteral("%1 | %2 | %3").arg(m.passErrorDb, 0, 'f', 2).arg(stop, target);
}

}  // namespace

int main(int argc, char** argv) {
    const QString path =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/fir-design.md");
    QString text;
    QTextStream out(&text);
    // The figures in this text are typed in, not taken from the code. A change to kFs, the band
    // limits, the frequencies or the delay of 256 passed in Run needs the same change here.
    out << "# Crossover FIR design: measured closeness to the targets\n\n"
           "Written by `tools/firquality` (`build/tools/firquality/firquality "
           "docs/fir-design.md`).\n\n"
           "Each crossover FIR is 512 taps at 48 kHz, designed by `Platform::DspEngine::"
           "DesignCrossoverFir` for one side alone (the other side bypassed), at 100 Hz, 1 kHz and "
           "10 kHz, with the normal delay of 256 samples and with low latency (64 samples).\n\n"
           "- Codes 1..12: the amplifier runs the IIR sections and the FIR undoes their phase. The "
           "response measured is FIR x IIR; the target is the IIR magnitude.\n"
           "- Codes 15..22: the FIR is the filter itself (linear phase, or minimum phase with low "
           "latency). The target is 0 dB in the pass band and the code's nominal stop-band "
           "level.\n\n"
           "Columns: **pass err** = largest |response - target| in dB over the pass band (from one "
           "octave beyond the crossover frequency to 20 Hz or 20 kHz); **stop** = highest response "
           "level in dB from one octave beyond the crossover frequency into the stop band (down to "
           "20 Hz, or up to 24 kHz); **target** = the highest target level in that same band. "
           "'—' marks an empty band.\n";
    for (bool lowPass : {false, true}) {
        out << "\n## " << (lowPass ? "Low-pass" : "High-pass") << " side\n\n"
            << "| code | slope | fc | latency | pass err | stop | target | LL latency | LL pass "
               "err "
               "| LL stop | LL target |\n"
            << "|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
        for (int code = 1; code <= 22; ++code) {
            if (code == 13 || code == 14) continue;
            for (double fc : {100.0, 1000.0, 10000.0}) {
                const Measure normal = Run(code, lowPass, fc, false);
                const Measure low = Run(code, lowPass, fc, true);
                out << "| " << code << " | " << kCaptions[code] << " | " << fc << " | "
                    << normal.latency << " | " << Cell(normal) << " | " << low.latency << " | "
                    << Cell(low) << " |\n";
            }
        }
    }
    // Opened only after all designs have run, so an existing table stays intact until its
    // replacement is complete.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    file.write(text.toUtf8());
    return 0;
}
