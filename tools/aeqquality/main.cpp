// aeqquality — runs the AEQ engine (and drc, when installed) on synthetic loudspeakers and a
// real room measurement and writes the quality tables (Markdown) to the file named by the
// first argument, or docs/aeq-quality.md. Options: --no-drc leaves the reference out;
// --room=FILE names the room measurement (default: the shared test data); --drc-cache=DIR
// keeps drc's filters there and reads them back on the next run of the same job.
#include "drcrun.h"
#include "roomir.h"
#include "score.h"
#include "synthspeaker.h"

#include "platform/aeq/aeqpipeline.h"
#include "platform/aeq/aeqfir.h"
#include "platform/aeq/aeqresponse.h"
#include "platform/aeq/aeqsmooth.h"
#include "platform/fft.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>
#include <random>

using namespace Platform;

namespace {
constexpr double kMaxBoost = 6;
constexpr double kLo = 60, kHi = 16000;
// Equivalent measurements must give the same filter magnitude within kSameDb (dB); more noise
// may move it as far as the same noise moves drc's.
constexpr double kSameDb = 0.1;
// The pre-ring's guard (0.25 ms) in samples.
constexpr std::size_t kGuardSamples = 12;

AeqInputs BaseInputs(const std::vector<double>& samples) {
    AeqInputs in;
    auto ir = std::make_shared<AeqIrData>();
    Aeq::SamplesToResponse(samples, ir->freq, ir->magnDb, ir->phaseDeg);
    in.ir = ir;
    in.irCut.AutoWindow = true;
    in.smoothMagn.SetBandOctave({1.0 / 6});
    in.smoothPhase.SetBandOctave({1.0 / 3});
    in.target.Mode = 1;  // automatic level, flat
    in.magnCorr.AutoRange = true;
    in.phaseCorr.Enabled = false;
    in.maxBoostDb = kMaxBoost;
    return in;
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct EngineRun {
    std::vector<double> taps;
    double seconds = 0;
    AeqEngineResults results;
};

// The FIR design as the wizard asks for it: typed range, flat target at the automatic level.
EngineRun RunEngine(const std::vector<double>& samples, int taps, bool mixed) {
    AeqInputs in = BaseInputs(samples);
    in.corrType = 0;
    in.fir.Taps = taps;
    in.magnCorr.AutoRange = false;
    in.magnCorr.MinFreq = kLo;
    in.magnCorr.MaxFreq = kHi;
    in.fir.AutoLatency = mixed;
    in.fir.MinimumPhase = !mixed;
    in.phaseCorr.Enabled = mixed;
    const double start = ThreadCpuSeconds();
    AeqEngineResults r = ComputeAeq(in, DirtyAll);
    const double seconds = ThreadCpuSeconds() - start;
    std::vector<double> t = r.AeqFirTaps;
    return {std::move(t), seconds, std::move(r)};
}

// drc's filters for one measurement and length.
std::optional<AeqQuality::DrcFilters> DrcFor(const std::vector<double>& samples, const QString& job, int taps,
                                             const QString& workDir) {
    const QString dir = QStringLiteral("%1/%2-%3").arg(workDir, job).arg(taps);
    QString error;
    const auto drc = AeqQuality::RunDrc(samples, taps, kMaxBoost, dir, error);
    if (!drc) std::fprintf(stderr, "aeqquality: %s: %s\n", qPrintable(job), qPrintable(error));
    return drc;
}

// Largest difference (dB) of two filters' magnitudes between kLo and kHi, 48 points per
// octave; a filter's own delay and sign do not count.
double MagnitudeDifferenceDb(const std::vector<double>& a, const std::vector<double>& b) {
    const std::size_t n = 65536;
    const auto fa = RealFft(a, n), fb = RealFft(b, n);
    double worst = 0;
    for (double f = kLo; f <= kHi * 1.0001; f *= std::exp2(1.0 / 48)) {
        const std::size_t k = std::size_t(std::lround(f * double(n) / Aeq::kSampleRate));
        const double d = 20 * std::log10(std::max(std::abs(fa[k]), 1e-12) / std::max(std::abs(fb[k]), 1e-12));
        worst = std::max(worst, std::abs(d));
    }
    return worst;
}

// The minimum-phase filter with the magnitude of `taps` smoothed over `octave` (0: as it is),
// as long as `taps`.
std::vector<double> SmoothedMinimumPhase(const std::vector<double>& taps, double octave) {
    const std::size_t n = 65536;
    std::vector<double> db = Aeq::MagnitudeDb(RealFft(taps, n));
    if (octave > 0) db = Aeq::SmoothMagnitudeDb(db, Aeq::kSampleRate / double(n), {{0, 24000, octave}});
    std::vector<double> linear(db.size());
    for (std::size_t k = 0; k < db.size(); ++k) linear[k] = std::pow(10.0, db[k] / 20);
    std::vector<double> out = InverseRealFft(Aeq::MinimumPhaseSpectrum(linear, n), n);
    out.resize(taps.size());
    return out;
}
constexpr double kDetailOctaves[] = {0, 1.0 / 48, 1.0 / 24, 1.0 / 12, 1.0 / 6};

// The measurement variants of the invariance table.
struct Variant {
    const char* name;
    std::vector<double> (*make)(const std::vector<double>&);
};
std::vector<double> Inverted(const std::vector<double>& x) {
    std::vector<double> y = x;
    for (double& v : y) v = -v;
    return y;
}
std::vector<double> Quieter(const std::vector<double>& x) {
    std::vector<double> y = x;
    for (double& v : y) v *= 1e-3;
    return y;
}
std::vector<double> Louder(const std::vector<double>& x) {
    std::vector<double> y = x;
    for (double& v : y) v *= 1e3;
    return y;
}
std::vector<double> Delayed(const std::vector<double>& x) {
    std::vector<double> y(1000, 0.0);
    y.insert(y.end(), x.begin(), x.end());
    return y;
}
// Noise of 0.1 % of the peak (RMS) added.
std::vector<double> Noisier(const std::vector<double>& x) {
    double peak = 0;
    for (double v : x) peak = std::max(peak, std::abs(v));
    std::mt19937 rng(77);
    std::normal_distribution<double> noise(0.0, 1e-3 * peak);
    std::vector<double> y = x;
    for (double& v : y) v += noise(rng);
    return y;
}
const Variant kVariants[] = {{"inverted", Inverted},  {"x 1e-3", Quieter}, {"x 1e3", Louder},
                             {"1000 samples later", Delayed}, {"+0.1 % noise", Noisier}};

QString Db(double v) { return QString::number(v, 'f', 2); }
QString Db1(double v) { return QString::number(v, 'f', 1); }
// Bold where ours is worse than theirs.
QString Marked(const QString& text, bool worse) { return worse ? "**" + text + "**" : text; }
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString path = QStringLiteral("docs/aeq-quality.md");
    QString roomPath = QStringLiteral(AEQ_SHARED_DATA_DIR "/room-clap-ir.wav");
    QString cacheDir, only;
    bool useDrc = true, invarianceRuns = true;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--no-drc")) useDrc = false;
        else if (a.startsWith(QLatin1String("--room="))) roomPath = a.mid(7);
        else if (a.startsWith(QLatin1String("--drc-cache="))) cacheDir = a.mid(12);
        else if (a.startsWith(QLatin1String("--only="))) only = a.mid(7);
        else if (a == QLatin1String("--no-invariance")) invarianceRuns = false;
        else path = a;
    }
    useDrc = useDrc && AeqQuality::DrcAvailable();
    QTemporaryDir work;
    const QString drcDir = cacheDir.isEmpty() ? work.path() : cacheDir;
    const AeqQuality::ScoreRange range{kLo, kHi, 1.0 / 6, kMaxBoost};
    auto speakers = AeqQuality::MakeSpeakers();
    {
        QString error;
        auto room = AeqQuality::LoadMeasuredIr(
            roomPath, "room (real measurement)",
            "a seminar room excited by a clap of two boards, 44.1 kHz resampled to 48 kHz; its loudest "
            "arrival is not its first",
            error);
        if (!room) {
            std::fprintf(stderr, "aeqquality: the room measurement is needed: %s\n", qPrintable(error));
            return 2;
        }
        speakers.push_back(std::move(*room));
    }
    if (!only.isEmpty())
        std::erase_if(speakers, [&](const AeqQuality::Speaker& sp) { return !QString::fromStdString(sp.name).contains(only); });

    QString text;
    QTextStream out(&text);
    out << "# AEQ engine quality\n\n"
        << "Generated by `tools/aeqquality` (do not edit by hand). Six synthetic loudspeakers, each a\n"
        << "1 s impulse response at 48 kHz with reflections and measurement noise (the engine sees only\n"
        << "the noisy measurement, the score uses the loudspeaker without noise), and one real room\n"
        << "measurement (scored on itself, its noise included).\n\n";
    for (const auto& sp : speakers)
        out << "- **" << QString::fromStdString(sp.name) << "**: " << QString::fromStdString(sp.about) << "\n";
    out << "\nEngine settings: automatic window (frequency-dependent), magnitude smoothing 1/6 octave, phase\n"
        << "smoothing 1/3 octave, flat target at the automatic level, correction range " << kLo << " Hz–"
        << kHi / 1000 << " kHz typed, max boost " << kMaxBoost << " dB; minimum phase, or mixed phase\n"
        << "(phase correction on, automatic latency). "
        << (useDrc ? "The open reference `drc` (DRC-FIR 3.2, Debian package `drc`) runs its\n"
                     "normal 48 kHz configuration on the same measurement with a flat target, no microphone\n"
                     "compensation, the same boost limit (`PLMaxGain`) and the same length (`MSOutWindow` for\n"
                     "its minimum-phase filter, `PSOutWindow` for its mixed-phase one). Its configuration makes\n"
                     "no mixed-phase filter shorter than its 2044-tap excess-phase window: on the 512-tap mixed\n"
                     "rows its minimum-phase filter stands in (marked \"(min)\").\n\n"
                   : "`drc` is not installed: the reference columns are left out.\n\n")
        << "## FIR correction\n\n"
        << "Score: the full response (every reflection kept, nothing cut away) convolved with the\n"
        << "filter, smoothed over 1/6 octave, on 48 points per octave from " << kLo << " Hz to "
        << kHi / 1000 << " kHz. Deviation\n"
        << "(max / RMS, dB) from the corrected response's own mean level on every point where flattening\n"
        << "needs no more than the boost limit; the points that need more are counted apart (\"limited\":\n"
        << "their share). Pre-ring: energy of the corrected response more than 0.25 ms before its\n"
        << "largest sample, in dB re the whole response's energy (where the loudest arrival is not the\n"
        << "first, a minimum-phase filter cannot move the arrivals: which of two nearly equal ones comes\n"
        << "out largest decides it). Boost used: the filter's largest gain\n"
        << "above the level change it applies, and in brackets its absolute largest gain, which the\n"
        << "limit bounds for the engine (`drc`'s limit applies to its own normalised level). Phase up to: how far up the engine's excess-phase correction reaches (0: it\n"
        << "fell back to minimum phase). Bold: the engine scores worse than `drc`.\n\n"
        << "| loudspeaker | taps | phase | none max / RMS | engine max / RMS | drc max / RMS | all points: none / engine / drc max, RMS | none pre-ring | engine pre-ring | drc pre-ring | engine boost used (absolute) | drc boost used (absolute) | limited | limit kept | phase up to (Hz) |\n"
        << "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    bool allGood = true;
    // The criteria, summed up at the end.
    int rows = 0, compared = 0, devNotWorse = 0, allNotWorse = 0, preNotWorse = 0, preCompared = 0, limitKept = 0;
    QStringList allWorseRows;
    double slowest = 0, lowestRatio = 1e300;
    QStringList worseRows;
    struct Timing {
        std::string name;
        int taps;
        double engine, drc;
    };
    std::vector<Timing> timings;
    struct Invariance {
        std::string name;
        bool mixed;
        std::vector<double> engineDb, drcDb;  // per variant; drc: inverted and noise only
    };
    std::vector<Invariance> invariance;
    QStringList noiseLines, detailLines, balanceLines;
    for (std::size_t i = 0; i < speakers.size(); ++i) {
        const auto& sp = speakers[i];
        const QString job = QString::number(i);
        const AeqQuality::Score none = AeqQuality::ScoreCorrection(sp.clean, {}, range);
        for (int taps : {512, 4096}) {
            const auto drc = useDrc ? DrcFor(sp.samples, job, taps, drcDir) : std::nullopt;
            for (bool mixed : {false, true}) {
                const EngineRun run = RunEngine(sp.samples, taps, mixed);
                if (!mixed && taps == 4096) {
                    const AeqEngineResults& r = run.results;
                    noiseLines << QStringLiteral("| %1 | %2 | %3 | %4 |")
                                      .arg(QString::fromStdString(sp.name),
                                           sp.noiseDb < 0 ? Db1(sp.noiseDb) : QStringLiteral("–"),
                                           Db1(r.NoiseDb),
                                           QStringLiteral("%1 samples %2").arg(r.NoiseSamples).arg(r.NoiseFromTail ? "from the tail" : "before the direct sound"));
                }
                const AeqQuality::Score e = AeqQuality::ScoreCorrection(sp.clean, run.taps, range);
                std::optional<AeqQuality::Score> d;
                // drc makes no mixed-phase filter this short: its minimum-phase one stands in.
                const bool drcMixed = mixed && drc && !drc->mixedPhase.empty();
                if (drc) d = AeqQuality::ScoreCorrection(sp.clean, drcMixed ? drc->mixedPhase : drc->minimumPhase, range);
                if (drc && !mixed && none.preEnergyDb > -200) {
                    // Where the loudest arrival is not the first: how the pre-ring of a
                    // minimum-phase correction follows the detail of its magnitude.
                    QString line = QStringLiteral("| %1 | %2 |").arg(QString::fromStdString(sp.name)).arg(taps);
                    for (double octave : kDetailOctaves) {
                        const AeqQuality::Score x =
                            AeqQuality::ScoreCorrection(sp.clean, SmoothedMinimumPhase(drc->minimumPhase, octave), range);
                        line += QStringLiteral(" %1 |").arg(Db1(x.preEnergyDb));
                    }
                    detailLines << line;
                    // Where both pick the same arrival: how much of the measurement lies ahead
                    // of it, in the bass and in the range, and how far each filter lifts the bass.
                    const AeqQuality::Score ours =
                        AeqQuality::ScoreCorrection(sp.clean, run.taps, range);
                    const std::size_t end =
                        ours.peakIndex > kGuardSamples ? ours.peakIndex - kGuardSamples : 0;
                    const auto ms = [&](std::size_t at) {
                        return QString::number(
                            (double(at) - double(none.peakIndex)) * 1000 / Aeq::kSampleRate, 'f',
                            2);
                    };
                    balanceLines << QStringLiteral(
                                        "| %1 | %2 | %3 / %4 | %5 / %6 | %7 / %8 | %9 / %10 |")
                                        .arg(QString::fromStdString(sp.name))
                                        .arg(taps)
                                        .arg(
                                            ms(ours.peakIndex), ms(d->peakIndex),
                                            Db1(ours.preEnergyDb), Db1(d->preEnergyDb),
                                            Db1(ours.bassOverRangeDb), Db1(d->bassOverRangeDb),
                                            Db1(AeqQuality::EarlyShareDb(sp.clean, end, 20, kLo)),
                                            Db1(AeqQuality::EarlyShareDb(sp.clean, end, kLo, kHi)));
                }
                const bool kept = e.gainDb <= kMaxBoost + 1e-6;
                const bool devOk = !d || (e.maxDevDb <= d->maxDevDb + 1e-9 && e.rmsDevDb <= d->rmsDevDb + 1e-9);
                // Pre-ring is compared with drc's filter of the same kind only.
                const bool drcSameKind = d && (!mixed || drcMixed);
                const bool preOk = !drcSameKind || e.preEnergyDb <= d->preEnergyDb + 1e-9;
                allGood = allGood && kept && devOk && preOk;
                ++rows;
                limitKept += kept;
                if (d) {
                    ++compared;
                    devNotWorse += devOk;
                    const bool allOk = e.maxAllDb <= d->maxAllDb + 1e-9 && e.rmsAllDb <= d->rmsAllDb + 1e-9;
                    allNotWorse += allOk;
                    if (!allOk)
                        allWorseRows << QStringLiteral("%1, %2 taps, %3%4")
                                            .arg(QString::fromStdString(sp.name))
                                            .arg(taps)
                                            .arg(mixed ? "mixed" : "minimum")
                                            .arg(d->gainDb > kMaxBoost + 0.05
                                                     ? QStringLiteral(" (`drc` +%1 dB absolute)").arg(Db1(d->gainDb))
                                                     : QString());
                    preNotWorse += preOk;
                    preCompared += drcSameKind;
                }
                if (!devOk || !preOk)
                    worseRows << QStringLiteral("%1, %2 taps, %3").arg(QString::fromStdString(sp.name)).arg(taps).arg(mixed ? "mixed" : "minimum");
                if (taps == 4096 && !mixed) slowest = std::max(slowest, run.seconds);
                if (drc && !mixed) {
                    lowestRatio = std::min(lowestRatio, drc->seconds / run.seconds);
                    timings.push_back({sp.name, taps, run.seconds, drc->seconds});
                } else if (!mixed) {
                    timings.push_back({sp.name, taps, run.seconds, 0.0});
                }
                out << "| " << QString::fromStdString(sp.name) << " | " << taps << " | " << (mixed ? "mixed" : "min")
                    << " | " << Db(none.maxDevDb) << " / " << Db(none.rmsDevDb) << " | "
                    << Marked(Db(e.maxDevDb), d && e.maxDevDb > d->maxDevDb + 1e-9) << " / "
                    << Marked(Db(e.rmsDevDb), d && e.rmsDevDb > d->rmsDevDb + 1e-9) << " | "
                    << (d ? Db(d->maxDevDb) + " / " + Db(d->rmsDevDb) + (mixed && !drcMixed ? " (min)" : "") : QStringLiteral("–")) << " | "
                    << Db1(none.maxAllDb) << " / " << Marked(Db1(e.maxAllDb), d && e.maxAllDb > d->maxAllDb + 1e-9) << " / "
                    << (d ? Db1(d->maxAllDb) : QStringLiteral("–")) << ", " << Db1(none.rmsAllDb) << " / "
                    << Marked(Db1(e.rmsAllDb), d && e.rmsAllDb > d->rmsAllDb + 1e-9) << " / "
                    << (d ? Db1(d->rmsAllDb) : QStringLiteral("–")) << " | "
                    << Db1(none.preEnergyDb) << " | " << Marked(Db1(e.preEnergyDb), !preOk) << " | "
                    << (drcSameKind ? Db1(d->preEnergyDb) : QStringLiteral("–")) << " | " << Db(e.gainOverLevelDb) << " ("
                    << Db(e.gainDb) << ") | " << (d ? Db(d->gainOverLevelDb) + " (" + Db(d->gainDb) + ")" : QStringLiteral("–")) << " | "
                    << QString::number(none.limitedPercent, 'f', 1) << " % | " << (kept ? "yes" : "NO") << " | "
                    << (mixed ? QString::number(run.results.PhaseCorrUpToHz, 'f', 0) : QStringLiteral("–")) << " |\n";
                if (taps == 4096 && invarianceRuns) {
                    Invariance inv{sp.name, mixed, {}, {}};
                    for (const Variant& v : kVariants)
                        inv.engineDb.push_back(MagnitudeDifferenceDb(RunEngine(v.make(sp.samples), taps, mixed).taps, run.taps));
                    if (drc)
                        for (const Variant& v : {kVariants[0], kVariants[4]}) {
                            const auto other = DrcFor(v.make(sp.samples), job + "-" + QString::fromLatin1(v.name).remove(' '),
                                                      taps, drcDir);
                            inv.drcDb.push_back(other ? MagnitudeDifferenceDb(mixed ? other->mixedPhase : other->minimumPhase,
                                                                              mixed ? drc->mixedPhase : drc->minimumPhase)
                                                      : -1);
                        }
                    invariance.push_back(inv);
                }
            }
        }
    }
    out << "\n## Same design from an equivalent measurement\n\n"
        << "Largest difference (dB) of the filter's magnitude between " << kLo << " Hz and " << kHi / 1000
        << " kHz (48 points per octave), 4096 taps, against the design from the measurement as it is:\n"
        << "inverted, scaled, delayed by 1000 samples, and with noise of 0.1 % of the peak (RMS) added;\n"
        << "`drc` for the inverted and the noisier measurement. Bold: more than " << kSameDb
        << " dB, or (noise) more than the same noise moves `drc`'s filter.\n\n"
        << "| loudspeaker | phase |";
    for (const Variant& v : kVariants) out << " engine " << v.name << " |";
    out << " drc inverted | drc +0.1 % noise |\n|---|---|";
    for (std::size_t k = 0; k < std::size(kVariants) + 2; ++k) out << "---|";
    out << "\n";
    int sameRows = 0, sameKept = 0;
    QStringList notSame;
    for (const Invariance& inv : invariance) {
        out << "| " << QString::fromStdString(inv.name) << " | " << (inv.mixed ? "mixed" : "min") << " |";
        const double drcNoise = inv.drcDb.size() > 1 && inv.drcDb[1] >= 0 ? inv.drcDb[1] : -1;
        bool kept = true;
        for (std::size_t v = 0; v < inv.engineDb.size(); ++v) {
            const bool noise = v + 1 == inv.engineDb.size();
            const bool worse = noise ? drcNoise >= 0 && inv.engineDb[v] > drcNoise + 1e-9 : inv.engineDb[v] > kSameDb;
            kept = kept && !worse;
            out << " " << Marked(Db(inv.engineDb[v]), worse) << " |";
        }
        ++sameRows;
        sameKept += kept;
        allGood = allGood && kept;
        if (!kept) notSame << QStringLiteral("%1, %2").arg(QString::fromStdString(inv.name), inv.mixed ? "mixed" : "minimum");
        for (std::size_t k = 0; k < 2; ++k)
            out << " " << (k < inv.drcDb.size() && inv.drcDb[k] >= 0 ? Db(inv.drcDb[k]) : QStringLiteral("–")) << " |";
        out << "\n";
    }
    if (!detailLines.isEmpty()) {
        out << "\n## Pre-ring of a minimum-phase correction where the loudest arrival is not the first\n\n"
            << "`drc`'s minimum-phase filter made minimum-phase again from its own magnitude, as it is and\n"
            << "smoothed over a fraction of an octave, scored as above (pre-ring, dB). A minimum-phase filter\n"
            << "rings after its impulse only; what it changes is which of several nearly equal arrivals comes\n"
            << "out largest, and that follows detail finer than any smoothing the correction uses.\n\n"
            << "| loudspeaker | taps |";
        for (double octave : kDetailOctaves)
            out << (octave > 0 ? QStringLiteral(" 1/%1 octave |").arg(std::lround(1 / octave)) : QStringLiteral(" as it is |"));
        out << "\n|---|---|";
        for (std::size_t k = 0; k < std::size(kDetailOctaves); ++k) out << "---|";
        out << "\n";
        for (const QString& line : detailLines) out << line << "\n";
        out << "\nWhere the engine's and `drc`'s minimum-phase corrections make the same arrival "
               "the largest,\n"
            << "what is left between their pre-rings is how the measurement's energy ahead of that "
               "arrival\n"
            << "weighs against the whole response, and that follows each filter's balance: a "
               "filter that\n"
            << "lifts a band whose energy lies mostly in the room's tail pre-rings less. Largest "
               "sample of\n"
            << "the corrected response (ms re the measurement's own), pre-ring (dB), the filter's "
               "mean gain\n"
            << "from 20 Hz to " << kLo
            << " Hz re its mean over the range (dB), and the share of the\n"
            << "measurement's energy lying ahead of the engine's largest sample (less the 0.25 ms "
               "guard),\n"
            << "below the range and in it (dB). Outside the range the engine aims at its broadband "
               "level\n"
            << "change (nothing lifted where nothing is corrected) and it keeps the boost limit "
               "everywhere:\n"
            << "it does not lift the bass to buy pre-ring.\n\n"
            << "| loudspeaker | taps | largest sample (ms) engine / drc | pre-ring engine / drc | "
               "bass gain re range engine / drc | energy ahead: below range / in range |\n"
            << "|---|---|---|---|---|---|\n";
        for (const QString& line : balanceLines) out << line << "\n";
    }
    out << "\n## Noise estimate\n\n"
        << "The engine's estimate of the measurement noise (dB re the peak) and where it took it from,\n"
        << "against the noise the synthetic measurements were given.\n\n"
        << "| loudspeaker | noise given (dB) | engine estimate (dB) | taken from |\n|---|---|---|---|\n";
    for (const QString& line : noiseLines) out << line << "\n";
    out << "\n## Run times\n\n"
        << "CPU time of one minimum-phase design on this machine, both single-threaded: the engine's\n"
        << "whole computation from the measurement to the taps (all its curves included), and one `drc`\n"
        << "run (which makes its minimum- and mixed-phase filters together). `bench/aeq` times the FIR\n"
        << "design alone.\n\n"
        << "| loudspeaker | taps | engine (ms) | drc (ms) | ratio |\n|---|---|---|---|---|\n";
    for (const Timing& t : timings)
        out << "| " << QString::fromStdString(t.name) << " | " << t.taps << " | "
            << QString::number(t.engine * 1000, 'f', 1) << " | "
            << (t.drc > 0 ? QString::number(t.drc * 1000, 'f', 0) : QStringLiteral("–")) << " | "
            << (t.drc > 0 ? QString::number(t.drc / t.engine, 'f', 0) + " ×" : QStringLiteral("–")) << " |\n";
    out << "\n## Summary\n\n"
        << "- Engine no worse than `drc` in max and RMS deviation: "
        << (compared ? QStringLiteral("%1 of %2 rows").arg(devNotWorse).arg(compared) : QStringLiteral("not compared"))
        << ".\n- The same over every point (limited ones included): "
        << (compared ? QStringLiteral("%1 of %2 rows; worse on: %3").arg(allNotWorse).arg(compared)
                           .arg(allWorseRows.isEmpty() ? QStringLiteral("none") : allWorseRows.join(QStringLiteral("; ")))
                     : QStringLiteral("not compared"))
        << ".\n- Engine pre-ring no worse than `drc`'s: "
        << (preCompared ? QStringLiteral("%1 of %2 rows where `drc` made a filter of the same kind")
                                  .arg(preNotWorse - (compared - preCompared)).arg(preCompared)
                        : QStringLiteral("not compared"))
        << ".\n- Boost limit never exceeded by the engine: " << limitKept << " of " << rows << " designs.\n"
        << "- Same filter from an equivalent measurement (within " << kSameDb
        << " dB; with more noise, moved no more than `drc`'s): "
        << (sameRows ? QStringLiteral("%1 of %2 rows; not on: %3").arg(sameKept).arg(sameRows)
                           .arg(notSame.isEmpty() ? QStringLiteral("none") : notSame.join(QStringLiteral("; ")))
                     : QStringLiteral("not measured"))
        << ".\n"
        << "- Rows where the engine is worse than `drc` (deviation on the unlimited points, or pre-ring): "
        << (worseRows.isEmpty() ? QStringLiteral("none") : worseRows.join(QStringLiteral("; "))) << ".\n"
        << "- Slowest 4096-tap computation: " << QString::number(slowest * 1000, 'f', 0) << " ms CPU"
        << (lowestRatio < 1e300 ? QStringLiteral(", at least %1 × faster than `drc`").arg(lowestRatio, 0, 'f', 0)
                                : QString())
        << ".\n";
    out << "\n## IIR correction\n\n"
        << "Weighted RMS deviation of the wanted correction (target minus smoothed measurement, limited\n"
        << "by the boost) from the fitted Bell sections over the correction range, 20 Hz–20 kHz grid\n"
        << "of 1/24 octave; gains ±15 dB in 0.5 dB steps, Q values of the device's table. Largest gain:\n"
        << "the sections' largest gain below the correction range's low end, inside it and above its high end.\n\n"
        << "| loudspeaker | filters | sections used | RMS before (dB) | RMS after (dB) | reduction | range (Hz) | largest gain below / inside / above (dB) |\n"
        << "|---|---|---|---|---|---|---|---|\n";
    for (const auto& sp : speakers) {
        for (int count : {5, 10}) {
            AeqInputs in = BaseInputs(sp.samples);
            in.corrType = 1;
            in.iir.FilterCount = count;
            const AeqEngineResults r = ComputeAeq(in, DirtyAll);
            const double reduction = r.IirRmsBeforeDb > 0 ? 100 * (1 - r.IirRmsAfterDb / r.IirRmsBeforeDb) : 0;
            const double lo = r.MagnCorrResult.AutoMinFreq, hi = r.MagnCorrResult.AutoMaxFreq;
            double below = -1e9, inside = -1e9, above = -1e9;
            for (std::size_t k = 1; k < r.AeqMagn.size(); ++k) {
                const double f = r.ResultFreqLin[k];
                if (f < 20 || f > 20000) continue;
                double& slot = f < lo ? below : f > hi ? above : inside;
                slot = std::max(slot, r.AeqMagn[k]);
            }
            const auto shown = [](double v) { return v > -1e8 ? Db1(v) : QStringLiteral("–"); };
            out << "| " << QString::fromStdString(sp.name) << " | " << count << " | " << r.AeqIirFreq.size()
                << " | " << QString::number(r.IirRmsBeforeDb, 'f', 2) << " | "
                << QString::number(r.IirRmsAfterDb, 'f', 2) << " | " << QString::number(reduction, 'f', 0)
                << " % | " << QString::number(lo, 'f', 0) << "–" << QString::number(hi, 'f', 0) << " | "
                << shown(below) << " / " << shown(inside) << " / " << shown(above) << " |\n";
        }
    }
    out.flush();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        std::fprintf(stderr, "aeqquality: cannot write %s\n", qPrintable(path));
        return 2;
    }
    std::fputs(qPrintable(text), stdout);
    return allGood ? 0 : 1;
}
