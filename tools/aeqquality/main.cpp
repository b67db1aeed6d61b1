// aeqquality — runs the AEQ engine (and drc, when installed) on synthetic loudspeakers and a
// real room measurement and writes the quality tables (Markdown) to the file named by the
// first argument, or docs/aeq-quality.md. Options: --no-drc leaves the reference out;
// --room=FILE names the room measurement (default: the shared test data); --drc-cache=DIR
// keeps drc's filters there and reads them back on the next run of the same job; --only=TEXT
// keeps the loudspeakers whose name holds TEXT; --no-invariance leaves out the equivalent
// measurements.
#include <QCoreApplication>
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

#include "drcrun.h"
#include "platform/aeq/aeqpipeline.h"
#include "platform/aeq/aeqresponse.h"
#include "platform/fft.h"
#include "roomir.h"
#include "score.h"
#include "synthspeaker.h"

using namespace Platform;

namespace {
// drc's boost limit (PLMaxGain); the engine then gets the boost drc's filter used.
constexpr double kDrcBoost = 6;
constexpr double kLo = 60, kHi = 16000;
// Equivalent measurements must give the same filter magnitude within kSameDb (dB); more noise
// may move it as far as the same noise moves drc's.
constexpr double kSameDb = 0.1;
// Pre-onset energy below this counts as inaudible: a mixed-phase filter needs to stay below it
// or below drc's, whichever is higher.
constexpr double kPreOnsetFloorDb = -40;

AeqInputs BaseInputs(const std::vector<double>& samples, double maxBoostDb) {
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
    in.maxBoostDb = maxBoostDb;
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

// The FIR design as the wizard asks for it: typed range, flat target at the automatic level;
// mixed: phase correction on, automatic latency.
EngineRun RunEngine(const std::vector<double>& samples, int taps, bool mixed, double maxBoostDb) {
    AeqInputs in = BaseInputs(samples, maxBoostDb);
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
std::optional<AeqQuality::DrcFilters> DrcFor(const std::vector<double>& samples, const QString& job,
                                             int taps, const QString& workDir) {
    const QString dir = QStringLiteral("%1/%2-%3").arg(workDir, job).arg(taps);
    QString error;
    const auto drc = AeqQuality::RunDrc(samples, taps, kDrcBoost, dir, error);
    if (!drc) std::fprintf(stderr, "aeqquality: %s: %s\n", qPrintable(job), qPrintable(error));
    return drc;
}

// Largest difference (dB) of two filters' magnitudes between kLo and kHi, 48 points per
// octave; a filter's own delay and sign do not count. shape: the mean difference (a
// broadband level change) taken out first.
double MagnitudeDifferenceDb(const std::vector<double>& a, const std::vector<double>& b,
                             bool shape = false, double* worstHz = nullptr) {
    const std::size_t n = 65536;
    const auto fa = RealFft(a, n), fb = RealFft(b, n);
    std::vector<double> d;
    for (double f = kLo; f <= kHi * 1.0001; f *= std::exp2(1.0 / 48)) {
        const std::size_t k = std::size_t(std::lround(f * double(n) / Aeq::kSampleRate));
        d.push_back(
            20 * std::log10(std::max(std::abs(fa[k]), 1e-12) / std::max(std::abs(fb[k]), 1e-12)));
    }
    double mean = 0;
    if (shape) {
        for (double v : d) mean += v;
        mean /= double(d.size());
    }
    double worst = 0, f = kLo;
    for (double v : d) {
        if (std::abs(v - mean) > worst) {
            worst = std::abs(v - mean);
            if (worstHz) *worstHz = f;
        }
        f *= std::exp2(1.0 / 48);
    }
    return worst;
}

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
const Variant kVariants[] = {{"inverted", Inverted},
                             {"x 1e-3", Quieter},
                             {"x 1e3", Louder},
                             {"1000 samples later", Delayed},
                             {"+0.1 % noise", Noisier}};

QString Db(double v) { return QString::number(v, 'f', 2); }
QString Db1(double v) { return QString::number(v, 'f', 1); }
// Bold where ours is worse than theirs.
QString Marked(const QString& text, bool worse) { return worse ? "**" + text + "**" : text; }
QString Dash() { return QStringLiteral("–"); }

struct Timing {
    std::string name;
    int taps;
    double minimum = 0, mixed = 0, drc = 0;  // s CPU
};
struct Invariance {
    std::string name;
    bool mixed;
    std::vector<double> engineDb, drcDb;         // per variant; drc: inverted and noise only
    double engineShapeDb = -1, drcShapeDb = -1;  // the noise variant, level change taken out
    double engineNoiseHz = 0;                    // where the noise moves it most
    double playsFromHz = 0, playsToHz = 0;       // the band the loudspeaker plays
};

// The criteria, summed up at the end.
struct Tally {
    int rows = 0, compared = 0, allNotWorse = 0, reachableNotWorse = 0, budgetKept = 0;
    int playedNotWorse = 0;
    int mixedRows = 0, preOnsetOk = 0, phaseCorrected = 0;
    QStringList allWorse, reachableWorse, playedWorse, preOnsetWorse, noPhase;
    // Rows behind drc in the playing band: with their largest deviation at an end of the band,
    // and elsewhere (with where).
    QStringList playedWorseAtEnd, playedWorseElsewhere, playedWorseOther;
    // Every row scored over the band the loudspeaker plays.
    QStringList playedLines;
};

QString RowName(const std::string& name, int taps, bool mixed) {
    return QStringLiteral("%1, %2 taps, %3")
        .arg(QString::fromStdString(name))
        .arg(taps)
        .arg(mixed ? "mixed" : "minimum");
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString path = QStringLiteral("docs/aeq-quality.md");
    QString roomPath = AeqQuality::DefaultRoomPath();
    QString cacheDir, only;
    bool useDrc = true, invarianceRuns = true;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--no-drc"))
            useDrc = false;
        else if (a.startsWith(QLatin1String("--room=")))
            roomPath = a.mid(7);
        else if (a.startsWith(QLatin1String("--drc-cache=")))
            cacheDir = a.mid(12);
        else if (a.startsWith(QLatin1String("--only=")))
            only = a.mid(7);
        else if (a == QLatin1String("--no-invariance"))
            invarianceRuns = false;
        else
            path = a;
    }
    useDrc = useDrc && AeqQuality::DrcAvailable();
    QTemporaryDir work;
    const QString drcDir = cacheDir.isEmpty() ? work.path() : cacheDir;
    auto speakers = AeqQuality::MakeSpeakers();
    {
        QString error;
        auto room = AeqQuality::LoadRoom(roomPath, error);
        if (!room) {
            std::fprintf(stderr, "aeqquality: the room measurement is needed: %s\n",
                         qPrintable(error));
            return 2;
        }
        speakers.push_back(std::move(*room));
    }
    if (!only.isEmpty())
        std::erase_if(speakers, [&](const AeqQuality::Speaker& sp) {
            return !QString::fromStdString(sp.name).contains(only);
        });

    QString text;
    QTextStream out(&text);
    out << "# AEQ engine quality\n\n"
        << "Generated by `tools/aeqquality` (do not edit by hand). Six synthetic loudspeakers, "
           "each a\n"
        << "1 s impulse response at 48 kHz with reflections and measurement noise (the engine sees "
           "only\n"
        << "the noisy measurement, the score uses the loudspeaker without noise), and one real "
           "room\n"
        << "measurement (scored on itself, its noise included).\n\n";
    for (const auto& sp : speakers)
        out << "- **" << QString::fromStdString(sp.name)
            << "**: " << QString::fromStdString(sp.about) << "\n";
    out << "\nEngine settings: automatic window (frequency-dependent), magnitude smoothing 1/6 "
           "octave, phase\n"
        << "smoothing 1/3 octave, flat target at the automatic level, correction range " << kLo
        << " Hz–" << kHi / 1000
        << " kHz typed; minimum phase, or mixed phase (phase correction on, automatic\n"
        << "latency, phase range automatic). "
        << (useDrc
                ? "The open reference `drc` (DRC-FIR 3.2, Debian package `drc`) runs its\n"
                  "normal 48 kHz configuration on the same measurement with a flat target, no "
                  "microphone\n"
                  "compensation, a boost limit of " +
                      QString::number(kDrcBoost) +
                      " dB (`PLMaxGain`) and the same length (`MSOutWindow` for its minimum-phase\n"
                      "filter, `PSOutWindow` for its mixed-phase one; for 512 taps its "
                      "excess-phase window\n"
                      "`EPLowerWindow`/`EPPFFinalWindow` and the inversion's pre-echo windows "
                      "`ISPELowerWindow`/\n"
                      "`ISPEUpperWindow` are scaled down by the same factor, since it makes no "
                      "mixed-phase\n"
                      "filter shorter than them). Same boost budget: the engine's Max Boost is "
                      "set, row by\n"
                      "row, to the largest gain of `drc`'s filter of that row.\n\n"
                : "`drc` is not installed: the reference columns are left out and the engine's Max "
                  "Boost is " +
                      QString::number(kDrcBoost) + " dB.\n\n")
        << "## FIR correction\n\n"
        << "Score: the full response (every reflection kept, nothing cut away) convolved with the\n"
        << "filter, smoothed over 1/6 octave, on 48 points per octave from " << kLo << " Hz to "
        << kHi / 1000 << " kHz. Deviation\n"
        << "(max / RMS, dB) from the corrected response's own mean level, on every point, and "
           "beside it\n"
        << "on the reachable points only (where flattening the measurement needs no more than the "
           "boost\n"
        << "budget; \"reachable\" gives their share). Boost used: the filter's largest gain, and "
           "in\n"
        << "brackets its largest gain above the level change it applies. Pre-onset: energy of the\n"
        << "corrected response ahead of the measured direct sound's onset (its first sample within "
           "30 dB\n"
        << "of its largest) plus the filter's main delay (its largest tap), in dB re the whole "
           "corrected\n"
        << "response's energy: what is heard before the sound. Phase up to: the highest frequency "
           "the\n"
        << "engine's excess-phase correction reaches (0: it fell back to minimum phase). Bold: the "
           "engine\n"
        << "scores worse than `drc` (pre-onset: worse than `drc` and above " << kPreOnsetFloorDb
        << " dB; boost: above the budget).\n\n"
        << "| loudspeaker | taps | phase | boost budget (dB) | none max / RMS | engine max / RMS | "
           "drc max / RMS | "
           "reachable | none max / RMS, reachable | engine max / RMS, reachable | drc max / RMS, "
           "reachable | "
           "engine boost used | drc boost used | pre-onset none / engine / drc (dB) | phase up to "
           "(Hz) |\n"
        << "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    bool allGood = true;
    Tally tally;
    std::vector<Timing> timings;
    std::vector<Invariance> invariance;
    QStringList noiseLines;
    for (std::size_t i = 0; i < speakers.size(); ++i) {
        const auto& sp = speakers[i];
        const QString job = QString::number(i);
        for (int taps : {512, 4096}) {
            const auto drc = useDrc ? DrcFor(sp.samples, job, taps, drcDir) : std::nullopt;
            Timing timing{sp.name, taps, 0, 0, drc ? drc->seconds : 0.0};
            for (bool mixed : {false, true}) {
                const std::vector<double> drcTaps =
                    drc ? (mixed ? drc->mixedPhase : drc->minimumPhase) : std::vector<double>{};
                // The boost drc's filter used is the engine's budget.
                AeqQuality::ScoreRange range{kLo, kHi, 1.0 / 6, kDrcBoost};
                if (drc)
                    range.maxBoostDb = std::clamp(
                        AeqQuality::ScoreCorrection(sp.clean, drcTaps, range).gainDb, 0.0, 40.0);
                const double budget = range.maxBoostDb;
                const EngineRun run = RunEngine(sp.samples, taps, mixed, budget);
                (mixed ? timing.mixed : timing.minimum) = run.seconds;
                if (!mixed && taps == 4096) {
                    const AeqEngineResults& r = run.results;
                    noiseLines << QStringLiteral("| %1 | %2 | %3 | %4 |")
                                      .arg(
                                          QString::fromStdString(sp.name),
                                          sp.noiseDb < 0 ? Db1(sp.noiseDb) : Dash(),
                                          r.NoiseSamples > 0 ? Db1(r.NoiseDb) : Dash(),
                                          r.NoiseSamples == 0 ? QStringLiteral("could not tell")
                                          : r.NoiseFromTail
                                              ? QStringLiteral("%1 samples of the tail")
                                                    .arg(r.NoiseSamples)
                                              : QStringLiteral("%1 samples before the direct sound")
                                                    .arg(r.NoiseSamples));
                }
                const AeqQuality::Score none = AeqQuality::ScoreCorrection(sp.clean, {}, range);
                const AeqQuality::Score e = AeqQuality::ScoreCorrection(sp.clean, run.taps, range);
                std::optional<AeqQuality::Score> d;
                if (drc) d = AeqQuality::ScoreCorrection(sp.clean, drcTaps, range);
                // The same score over the band the loudspeaker plays (the engine's finding),
                // inside the scored range.
                AeqQuality::ScoreRange played = range;
                played.lo = std::clamp(run.results.PlaysFromHz, kLo, kHi);
                played.hi = std::clamp(run.results.PlaysToHz, played.lo, kHi);
                const AeqQuality::Score ep =
                    AeqQuality::ScoreCorrection(sp.clean, run.taps, played);
                std::optional<AeqQuality::Score> dp;
                if (drc) dp = AeqQuality::ScoreCorrection(sp.clean, drcTaps, played);
                const bool playedOk = !dp || (ep.maxAllDb <= dp->maxAllDb + 1e-9 &&
                                              ep.rmsAllDb <= dp->rmsAllDb + 1e-9);
                {
                    const auto bold = [&](double ours, double theirs) {
                        return Marked(Db(ours), dp && ours > theirs + 1e-9);
                    };
                    tally.playedLines
                        << QStringLiteral("| %1 | %2–%3 | %4 / %5 | %6 | %7 | %8 |")
                               .arg(RowName(sp.name, taps, mixed),
                                    QString::number(run.results.PlaysFromHz, 'f', 0),
                                    QString::number(run.results.PlaysToHz, 'f', 0),
                                    bold(ep.maxAllDb, dp ? dp->maxAllDb : 0),
                                    bold(ep.rmsAllDb, dp ? dp->rmsAllDb : 0),
                                    dp ? Db(dp->maxAllDb) + " / " + Db(dp->rmsAllDb) : Dash(),
                                    QString::number(ep.maxAllHz, 'f', 0) + " / " +
                                        (dp ? QString::number(dp->maxAllHz, 'f', 0) : Dash()))
                               .arg(Db(e.gainOverLevelDb) + " / " +
                                    (d ? Db(d->gainOverLevelDb) : Dash()));
                }
                const bool kept = e.gainDb <= budget + 1e-6;
                const bool allOk =
                    !d || (e.maxAllDb <= d->maxAllDb + 1e-9 && e.rmsAllDb <= d->rmsAllDb + 1e-9);
                const bool reachableOk =
                    !d || (e.maxDevDb <= d->maxDevDb + 1e-9 && e.rmsDevDb <= d->rmsDevDb + 1e-9);
                const double preAllowed =
                    std::max(kPreOnsetFloorDb, d ? d->preOnsetDb : kPreOnsetFloorDb);
                const bool preOk = !mixed || e.preOnsetDb <= preAllowed + 1e-9;
                const bool corrected = !mixed || run.results.PhaseCorrUpToHz > 0;
                allGood = allGood && kept && allOk && preOk;
                ++tally.rows;
                tally.budgetKept += kept;
                if (d) {
                    ++tally.compared;
                    tally.allNotWorse += allOk;
                    tally.reachableNotWorse += reachableOk;
                    tally.playedNotWorse += playedOk;
                    if (!playedOk) {
                        const QString row = RowName(sp.name, taps, mixed);
                        tally.playedWorse << row;
                        // Within the lift's fade (1/6 octave) of an end of the band.
                        const auto nearEnd = [&](double endHz, bool isEnd) {
                            return isEnd && std::abs(std::log2(ep.maxAllHz / endHz)) <= 1.0 / 6;
                        };
                        if (nearEnd(run.results.PlaysFromHz, run.results.PlaysFromHz > kLo) ||
                            nearEnd(run.results.PlaysToHz, run.results.PlaysToHz < kHi))
                            tally.playedWorseAtEnd << row;
                        else
                            (e.gainOverLevelDb < d->gainOverLevelDb ? tally.playedWorseElsewhere
                                                                    : tally.playedWorseOther)
                                << QStringLiteral(
                                       "%1 (at %2 Hz, drc's largest at %3 Hz; boost "
                                       "above the level change %4 dB, drc's %5 dB)")
                                       .arg(row, QString::number(ep.maxAllHz, 'f', 0),
                                            QString::number(dp->maxAllHz, 'f', 0),
                                            Db(e.gainOverLevelDb), Db(d->gainOverLevelDb));
                    }
                    if (!allOk) {
                        tally.allWorse << RowName(sp.name, taps, mixed);
                    }
                    if (!reachableOk) tally.reachableWorse << RowName(sp.name, taps, mixed);
                }
                if (mixed) {
                    ++tally.mixedRows;
                    tally.preOnsetOk += preOk;
                    tally.phaseCorrected += corrected;
                    if (!preOk) tally.preOnsetWorse << RowName(sp.name, taps, mixed);
                    if (!corrected) tally.noPhase << RowName(sp.name, taps, mixed);
                }
                const auto pair = [](double a, double b) { return Db(a) + " / " + Db(b); };
                const auto worse = [&](double ours, double theirs) {
                    return d && ours > theirs + 1e-9;
                };
                out << "| " << QString::fromStdString(sp.name) << " | " << taps << " | "
                    << (mixed ? "mixed" : "min") << " | " << Db(budget) << " | "
                    << pair(none.maxAllDb, none.rmsAllDb) << " | "
                    << Marked(Db(e.maxAllDb), worse(e.maxAllDb, d ? d->maxAllDb : 0)) << " / "
                    << Marked(Db(e.rmsAllDb), worse(e.rmsAllDb, d ? d->rmsAllDb : 0)) << " | "
                    << (d ? pair(d->maxAllDb, d->rmsAllDb) : Dash()) << " | "
                    << QString::number(100 - none.limitedPercent, 'f', 1) << " % | "
                    << pair(none.maxDevDb, none.rmsDevDb) << " | "
                    << Marked(Db(e.maxDevDb), worse(e.maxDevDb, d ? d->maxDevDb : 0)) << " / "
                    << Marked(Db(e.rmsDevDb), worse(e.rmsDevDb, d ? d->rmsDevDb : 0)) << " | "
                    << (d ? pair(d->maxDevDb, d->rmsDevDb) : Dash()) << " | "
                    << Marked(Db(e.gainDb), !kept) << " (" << Db(e.gainOverLevelDb) << ") | "
                    << (d ? Db(d->gainDb) + " (" + Db(d->gainOverLevelDb) + ")" : Dash()) << " | "
                    << Db1(none.preOnsetDb) << " / " << Marked(Db1(e.preOnsetDb), !preOk) << " / "
                    << (d ? Db1(d->preOnsetDb) : Dash()) << " | "
                    << (mixed ? QString::number(run.results.PhaseCorrUpToHz, 'f', 0) : Dash())
                    << " |\n";
                if (taps == 4096 && invarianceRuns) {
                    Invariance inv{sp.name, mixed, {}, {}};
                    inv.playsFromHz = run.results.PlaysFromHz;
                    inv.playsToHz = run.results.PlaysToHz;
                    for (const Variant& v : kVariants) {
                        const std::vector<double> other =
                            RunEngine(v.make(sp.samples), taps, mixed, budget).taps;
                        inv.engineDb.push_back(MagnitudeDifferenceDb(
                            other, run.taps, false,
                            v.make == Noisier ? &inv.engineNoiseHz : nullptr));
                        if (v.make == Noisier)
                            inv.engineShapeDb = MagnitudeDifferenceDb(other, run.taps, true);
                    }
                    if (drc)
                        for (const Variant& v : {kVariants[0], kVariants[4]}) {
                            const auto other = DrcFor(
                                v.make(sp.samples),
                                job + "-" + QString::fromLatin1(v.name).remove(' '), taps, drcDir);
                            inv.drcDb.push_back(
                                other
                                    ? MagnitudeDifferenceDb(
                                          mixed ? other->mixedPhase : other->minimumPhase, drcTaps)
                                    : -1);
                            if (other && v.make == Noisier)
                                inv.drcShapeDb = MagnitudeDifferenceDb(
                                    mixed ? other->mixedPhase : other->minimumPhase, drcTaps, true);
                        }
                    invariance.push_back(inv);
                }
            }
            timings.push_back(timing);
        }
    }
    out << "\n### Where the loudspeaker plays\n\n"
        << "The engine lifts nothing outside the band where the loudspeaker plays (where its "
           "response,\n"
        << "smoothed over 1/3 octave, comes within 10 dB of its mean over 200 Hz–5 kHz): "
           "there its filter's\n"
        << "gain stays at or below 0 dB, whatever the range, and it reaches the full boost 1/6 "
           "octave inside\n"
        << "either end. A lift there would go into a band the loudspeaker cannot reproduce and "
           "into the\n"
        << "measurement's noise. `drc` has no such band: it lifts wherever the response is low, "
           "up to its\n"
        << "boost limit. Where the band starts above " << kLo << " Hz or ends below " << kHi / 1000
        << " kHz, the score over every point\n"
        << "above counts the engine's deliberate gaps; here every row is scored again over the "
           "band the\n"
        << "loudspeaker plays only (inside " << kLo << " Hz–" << kHi / 1000
        << " kHz), with where each largest deviation lies. At the\n"
        << "band's ends the loudspeaker is up to 10 dB below its level on 1/3 octave (more on "
           "the score's\n"
        << "1/6 octave), and the engine's lift fades in there. The last column: how far each "
           "filter lifts\n"
        << "above the level change it applies; at the same largest gain, a filter that applies "
           "a lower\n"
        << "level (cuts the rest more) lifts further above the rest of the response. Bold: the "
           "engine\n"
        << "scores worse than `drc`.\n\n"
        << "| row | plays (Hz) | in the band: engine max / RMS | in the band: drc max / RMS | "
           "largest deviation at (Hz) engine / drc | boost above the level change: engine / drc "
           "|\n"
        << "|---|---|---|---|---|---|\n";
    for (const QString& line : tally.playedLines) out << line << "\n";
    if (!tally.playedWorse.isEmpty()) {
        out << "\nWhere the engine is behind `drc` in the band the loudspeaker plays:\n";
        if (!tally.playedWorseAtEnd.isEmpty())
            out << "- at an end of the band, where the engine's lift fades in from nothing: "
                << tally.playedWorseAtEnd.join(QStringLiteral("; ")) << ".\n";
        if (!tally.playedWorseElsewhere.isEmpty())
            out << "- inside the band, where `drc`'s filter lifts further above the level "
                   "change it applies: "
                << tally.playedWorseElsewhere.join(QStringLiteral("; ")) << ".\n";
        if (!tally.playedWorseOther.isEmpty())
            out << "- inside the band, not explained here: "
                << tally.playedWorseOther.join(QStringLiteral("; ")) << ".\n";
    }
    out << "\n## Same design from an equivalent measurement\n\n"
        << "Largest difference (dB) of the filter's magnitude between " << kLo << " Hz and "
        << kHi / 1000
        << " kHz (48 points per octave), 4096 taps, at the row's boost budget, against the design "
           "from\n"
        << "the measurement as it is: inverted, scaled, delayed by 1000 samples, and with noise of "
           "0.1 %\n"
        << "of the peak (RMS) added; `drc` for the inverted and the noisier measurement. Bold: "
           "more than "
        << kSameDb << " dB, or (noise) more than the same noise moves `drc`'s filter.\n\n"
        << "| loudspeaker | phase |";
    for (const Variant& v : kVariants) out << " engine " << v.name << " |";
    out << " drc inverted | drc +0.1 % noise | +0.1 % noise, level change taken out: engine / drc "
           "| "
           "engine's largest move with noise at (Hz) / loudspeaker plays (Hz) |\n|---|---|";
    for (std::size_t k = 0; k < std::size(kVariants) + 4; ++k) out << "---|";
    out << "\n";
    int sameRows = 0, sameKept = 0;
    QStringList notSame, belowBand, levelMoves, mixedMoves, otherMoves;
    for (const Invariance& inv : invariance) {
        out << "| " << QString::fromStdString(inv.name) << " | " << (inv.mixed ? "mixed" : "min")
            << " |";
        const double drcNoise = inv.drcDb.size() > 1 && inv.drcDb[1] >= 0 ? inv.drcDb[1] : -1;
        bool kept = true;
        for (std::size_t v = 0; v < inv.engineDb.size(); ++v) {
            const bool noise = v + 1 == inv.engineDb.size();
            const bool worse = noise ? drcNoise >= 0 && inv.engineDb[v] > drcNoise + 1e-9
                                     : inv.engineDb[v] > kSameDb;
            kept = kept && !worse;
            out << " " << Marked(Db(inv.engineDb[v]), worse) << " |";
        }
        ++sameRows;
        sameKept += kept;
        allGood = allGood && kept;
        if (!kept)
            notSame << QStringLiteral("%1, %2").arg(QString::fromStdString(inv.name),
                                                    inv.mixed ? "mixed" : "minimum");
        for (std::size_t k = 0; k < 2; ++k)
            out << " " << (k < inv.drcDb.size() && inv.drcDb[k] >= 0 ? Db(inv.drcDb[k]) : Dash())
                << " |";
        out << " "
            << Marked(Db(inv.engineShapeDb),
                      inv.drcShapeDb >= 0 && inv.engineShapeDb > inv.drcShapeDb + 1e-9)
            << " / " << (inv.drcShapeDb >= 0 ? Db(inv.drcShapeDb) : Dash()) << " | "
            << QString::number(inv.engineNoiseHz, 'f', 0) << " / "
            << QString::number(inv.playsFromHz, 'f', 0) << "–"
            << QString::number(inv.playsToHz, 'f', 0) << " |\n";
        // Within half an octave of an end of the band the loudspeaker plays.
        const bool atEdge = std::abs(std::log2(inv.engineNoiseHz / inv.playsFromHz)) <= 0.5 ||
                            std::abs(std::log2(inv.engineNoiseHz / inv.playsToHz)) <= 0.5;
        const QString row = QStringLiteral("%1, %2").arg(QString::fromStdString(inv.name),
                                                         inv.mixed ? "mixed" : "minimum");
        const bool levelOnly = inv.drcShapeDb >= 0 && inv.engineShapeDb <= inv.drcShapeDb + 1e-9;
        if (!kept)
            (atEdge      ? belowBand
             : levelOnly ? levelMoves
             : inv.mixed ? mixedMoves
                         : otherMoves)
                << row;
    }
    if (!notSame.isEmpty()) {
        out << "\nWhere more noise moves the engine's filter further than `drc`'s:\n";
        if (!belowBand.isEmpty())
            out << "- " << belowBand.join(QStringLiteral("; "))
                << ": it moves most within half an octave of an end of the band the loudspeaker "
                   "plays. That\n  end is read from the measurement, noise included; the lift "
                   "fades in at it, so where\n  the response is steep there a small shift of "
                   "the end moves the lift by several dB.\n";
        if (!levelMoves.isEmpty())
            out << "- " << levelMoves.join(QStringLiteral("; "))
                << ": a broadband level change; with it taken out the filter moves no more than\n"
                   "  `drc`'s. The taps are scaled down as a whole where their response on the "
                   "fine grid (2^16\n  points) passes a limit, and how far depends on the "
                   "noise.\n";
        if (!mixedMoves.isEmpty())
            out << "- " << mixedMoves.join(QStringLiteral("; "))
                << ": mixed phase. The amount of the phase correction is the largest that stays "
                   "quiet\n  before the sound; more noise can lower it a little, and the "
                   "magnitude the taps realise\n  with it moves with it.\n";
        if (!otherMoves.isEmpty())
            out << "- " << otherMoves.join(QStringLiteral("; ")) << ": not explained here.\n";
    }
    out << "\n## Noise estimate\n\n"
        << "The engine's estimate of the measurement noise (dB re the peak) and where it took it "
           "from\n"
        << "(the tail once the decay has reached its floor, else the samples before the direct "
           "sound),\n"
        << "against the noise the synthetic measurements were given.\n\n"
        << "| loudspeaker | noise given (dB) | engine estimate (dB) | taken from "
           "|\n|---|---|---|---|\n";
    for (const QString& line : noiseLines) out << line << "\n";
    double slowest = 0, lowestRatio = 1e300;
    out << "\n## Run times\n\n"
        << "CPU time on this machine, both single-threaded: the engine's whole computation from "
           "the\n"
        << "measurement to the taps (all its curves included), minimum and mixed phase, and one "
           "`drc` run\n"
        << "(which makes its minimum- and mixed-phase filters together). `bench/aeq` times the "
           "same\n"
        << "designs against `drc` in one run.\n\n"
        << "| loudspeaker | taps | engine min (ms) | engine mixed (ms) | drc (ms) | ratio min | "
           "ratio mixed |\n"
        << "|---|---|---|---|---|---|---|\n";
    for (const Timing& t : timings) {
        const auto ms = [](double s) { return QString::number(s * 1000, 'f', 1); };
        const auto ratio = [&](double s) {
            return t.drc > 0 ? QString::number(t.drc / s, 'f', 0) + " ×" : Dash();
        };
        out << "| " << QString::fromStdString(t.name) << " | " << t.taps << " | " << ms(t.minimum)
            << " | " << ms(t.mixed) << " | "
            << (t.drc > 0 ? QString::number(t.drc * 1000, 'f', 0) : Dash()) << " | "
            << ratio(t.minimum) << " | " << ratio(t.mixed) << " |\n";
        if (t.taps == 4096) {
            slowest = std::max({slowest, t.minimum, t.mixed});
            if (t.drc > 0)
                lowestRatio = std::min({lowestRatio, t.drc / t.minimum, t.drc / t.mixed});
        }
    }
    const auto listed = [](const QStringList& rows) {
        return rows.isEmpty() ? QStringLiteral("none") : rows.join(QStringLiteral("; "));
    };
    out << "\n## Summary\n\n";
    if (tally.compared) {
        out << "- Engine no worse than `drc` in max and RMS deviation over every point, at the "
               "same boost budget: "
            << tally.allNotWorse << " of " << tally.compared
            << " rows; worse on: " << listed(tally.allWorse) << ".\n"
            << "- The same over the reachable points only: " << tally.reachableNotWorse << " of "
            << tally.compared << " rows; worse on: " << listed(tally.reachableWorse) << ".\n"
            << "- The same over the band the loudspeaker plays only: " << tally.playedNotWorse
            << " of " << tally.compared << " rows; worse on: " << listed(tally.playedWorse)
            << ".\n";
    } else {
        out << "- Not compared with `drc`.\n";
    }
    out << "- Mixed phase: pre-onset energy no worse than `drc`'s mixed-phase filter or below "
        << kPreOnsetFloorDb << " dB: " << tally.preOnsetOk << " of " << tally.mixedRows
        << " rows; worse on: " << listed(tally.preOnsetWorse) << ".\n"
        << "- Mixed phase corrects the phase on " << tally.phaseCorrected << " of "
        << tally.mixedRows << " rows; falls back to minimum phase on: " << listed(tally.noPhase)
        << ".\n"
        << "- Boost budget never exceeded by the engine: " << tally.budgetKept << " of "
        << tally.rows << " designs.\n"
        << "- Same filter from an equivalent measurement (within " << kSameDb
        << " dB; with more noise, moved no more than `drc`'s): "
        << (sameRows ? QStringLiteral("%1 of %2 rows; not on: %3")
                           .arg(sameKept)
                           .arg(sameRows)
                           .arg(listed(notSame))
                     : QStringLiteral("not measured"))
        << ".\n"
        << "- Slowest 4096-tap computation: " << QString::number(slowest * 1000, 'f', 0)
        << " ms CPU"
        << (lowestRatio < 1e300
                ? QStringLiteral(", at least %1 × faster than `drc`").arg(lowestRatio, 0, 'f', 0)
                : QString())
        << ".\n";
    out << "\n## IIR correction\n\n"
        << "Weighted RMS deviation of the wanted correction (target minus smoothed measurement, "
           "limited\n"
        << "by the boost of " << kDrcBoost
        << " dB) from the fitted Bell sections over the correction range, 20 Hz–20 kHz grid\n"
        << "of 1/24 octave; gains ±15 dB in 0.5 dB steps, Q values of the device's table. Largest "
           "gain:\n"
        << "the sections' largest gain below the correction range's low end, inside it and above "
           "its high end.\n\n"
        << "| loudspeaker | filters | sections used | RMS before (dB) | RMS after (dB) | reduction "
           "| range (Hz) | largest gain below / inside / above (dB) |\n"
        << "|---|---|---|---|---|---|---|---|\n";
    for (const auto& sp : speakers) {
        for (int count : {5, 10}) {
            AeqInputs in = BaseInputs(sp.samples, kDrcBoost);
            in.corrType = 1;
            in.iir.FilterCount = count;
            const AeqEngineResults r = ComputeAeq(in, DirtyAll);
            const double reduction =
                r.IirRmsBeforeDb > 0 ? 100 * (1 - r.IirRmsAfterDb / r.IirRmsBeforeDb) : 0;
            const double lo = r.MagnCorrResult.AutoMinFreq, hi = r.MagnCorrResult.AutoMaxFreq;
            double below = -1e9, inside = -1e9, above = -1e9;
            for (std::size_t k = 1; k < r.AeqMagn.size(); ++k) {
                const double f = r.ResultFreqLin[k];
                if (f < 20 || f > 20000) continue;
                double& slot = f < lo ? below : f > hi ? above : inside;
                slot = std::max(slot, r.AeqMagn[k]);
            }
            const auto shown = [](double v) { return v > -1e8 ? Db1(v) : Dash(); };
            out << "| " << QString::fromStdString(sp.name) << " | " << count << " | "
                << r.AeqIirFreq.size() << " | " << QString::number(r.IirRmsBeforeDb, 'f', 2)
                << " | " << QString::number(r.IirRmsAfterDb, 'f', 2) << " | "
                << QString::number(reduction, 'f', 0) << " % | " << QString::number(lo, 'f', 0)
                << "–" << QString::number(hi, 'f', 0) << " | " << shown(below) << " / "
                << shown(inside) << " / " << shown(above) << " |\n";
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
