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
#include <optional>
#include <tuple>

#include "drcrun.h"
#include "enginerun.h"
#include "eqwizard/engine/aeqcorrection.h"
#include "eqwizard/engine/aeqpipeline.h"
#include "report.h"
#include "roomir.h"
#include "score.h"
#include "synthspeaker.h"

using namespace Platform;
using namespace AeqQuality;

// Each loudspeaker passes through two filter lengths and two phase types, so it gives four rows.
// The row of the large FIR table goes straight into the text inside the loop. What the other
// tables need is collected in tally, timings, invariance and noiseLines and written after the
// loop, so that nothing breaks up the FIR table. The exit status is 0 when the criteria gathered
// in allGood hold, 1 when one is missed, and 2 when the room cannot be read or the report cannot
// be written.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString path = QStringLiteral("docs/aeq-quality.md");
    QString roomPath = AeqQuality::DefaultRoomPath();
    QString cacheDir, only;
    bool useDrc = true, invarianceRuns = true;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        // mid() drops as many characters as the option's own text has: 7 for --room= and --only=,
        // 12 for --drc-cache=. An argument that matches no option becomes the output path, and the
        // last such argument wins.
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
    // With drc absent the run goes on without it: drc, d, dp and dq stay empty, and the checks
    // against drc then count as passed.
    useDrc = useDrc && AeqQuality::DrcAvailable();
    // The temporary directory is removed when main returns, so drc's filters outlast the run only
    // with --drc-cache.
    QTemporaryDir work;
    const QString drcDir = cacheDir.isEmpty() ? work.path() : cacheDir;
    auto speakers = AeqQuality::MakeSpeakers();
    {
        QString error;
        auto room = AeqQuality::LoadRoom(roomPath, error);
        // The room is loaded before --only is applied, so its file must be readable even when the
        // filter then drops the room.
        if (!room) {
            std::fprintf(stderr, "aeqquality: the room measurement is needed: %s\n",
                         qPrintable(error));
            return 2;
        }
        speakers.push_back(std::move(*room));
    }
    // The match is case-sensitive and may lie anywhere in the name; the room is filtered like the
    // synthetic loudspeakers.
    if (!only.isEmpty())
        std::erase_if(speakers, [&](const AeqQuality::Speaker& sp) {
            return !QString::fromStdString(sp.name).contains(only);
        });

    QString text;
    QTextStream out(&text);
    WriteIntro(out, speakers, useDrc);
    bool allGood = true;
    Tally tally;
    std::vector<Timing> timings;
    std::vector<Invariance> invariance;
    QStringList noiseLines;
    for (std::size_t i = 0; i < speakers.size(); ++i) {
        const auto& sp = speakers[i];
        const QString job = QString::number(i);
        for (int taps : {512, 4096}) {
            // One drc result holds both the minimum-phase and the mixed-phase filter, so it is
            // fetched once per length and shared by the two passes below.
            const auto drc = useDrc ? DrcFor(sp.samples, job, taps, drcDir) : std::nullopt;
            Timing timing{sp.name, taps, 0, 0, drc ? drc->seconds : 0.0};
            for (bool mixed : {false, true}) {
                // Without drc this is empty, and an empty filter is scored as no correction; each
                // use of drcTaps below is therefore guarded by drc or d.
                const std::vector<double> drcTaps =
                    drc ? (mixed ? drc->mixedPhase : drc->minimumPhase) : std::vector<double>{};
                // The boost drc's filter used is the engine's budget.
                AeqQuality::ScoreRange range{kLo, kHi, 1.0 / 6, kDrcBoost};
                // The first scoring uses range with kDrcBoost; its gain then replaces that limit.
                // A drc filter that boosts 4.2 dB gives a budget of 4.2, one at -0.3 gives 0, and
                // without drc the budget stays 6. The two phase types can get different budgets,
                // since each has its own drc filter. The ranges copied from range below carry the
                // same limit.
                if (drc)
                    range.maxBoostDb = std::clamp(
                        AeqQuality::ScoreCorrection(sp.clean, drcTaps, range).gainDb, 0.0, 40.0);
                const double budget = range.maxBoostDb;
                // This typed-range design supplies the main table, the run time, the noise
                // estimate and the edges of the playing band. The automatic-range design that
                // follows is scored over that band and checked by the band rule, but its time is
                // not recorded.
                const EngineRun run = RunEngine(sp.samples, taps, mixed, budget);
                // The band the loudspeaker plays is scored on the design a user who corrects
                // that band makes: the automatic range, which is that band.
                const EngineRun bandRun =
                    RunEngine(sp.samples, taps, mixed, budget, RangeMode::Automatic);
                (mixed ? timing.mixed : timing.minimum) = run.seconds;
                // The condition lets one pass per loudspeaker through, so the noise table has one
                // row for each. A noiseDb of 0 or more prints as a dash, as does the engine's
                // estimate when it had no samples to take it from.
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
                // The filters are designed from sp.samples but scored on sp.clean, so a filter
                // that follows the measurement's noise gains nothing from it. The empty filter
                // gives the uncorrected loudspeaker, the baseline of the row.
                const AeqQuality::Score none = AeqQuality::ScoreCorrection(sp.clean, {}, range);
                const AeqQuality::Score e = AeqQuality::ScoreCorrection(sp.clean, run.taps, range);
                std::optional<AeqQuality::Score> d;
                if (drc) d = AeqQuality::ScoreCorrection(sp.clean, drcTaps, range);
                // The same score over the band the loudspeaker plays (the engine's finding),
                // the same band for both tools, each point smoothed only over what lies inside it.
                AeqQuality::ScoreRange played = range;
                played.smoothWithin = true;
                // std::clamp needs its lower bound not above its upper one, so lo is limited first
                // and then serves as the bound for hi. A band found as 5 to 24000 Hz becomes 20 to
                // 20000 Hz, and hi can never fall below lo.
                played.lo = std::clamp(run.results.PlaysFromHz, 20.0, 20000.0);
                played.hi = std::clamp(run.results.PlaysToHz, played.lo, 20000.0);
                // The playing-band rule: beyond the band nothing lifted, in itself or by more
                // than kBeyondOverDb above the filter's mean in the band; a driver's passband
                // inside the band, at the level its ripple needs (within kPassbandLevelDb).
                // Both designs are held to it; the table gives the further of the two.
                const AroundBand around = [&] {
                    // Only the three excess values are merged, each on its own, so the worst below
                    // the band may come from one design and the worst above it from the other. The
                    // remaining fields still belong to the typed-range design.
                    AroundBand a = FilterAroundBand(run.taps, played.lo, played.hi);
                    const AroundBand b = FilterAroundBand(bandRun.taps, played.lo, played.hi);
                    a.beyondDb = std::max(a.beyondDb, b.beyondDb);
                    a.belowOverDb = std::max(a.belowOverDb, b.belowOverDb);
                    a.aboveOverDb = std::max(a.aboveOverDb, b.aboveOverDb);
                    return a;
                }();
                // Kept apart from the merged result because the lift computed further down needs
                // the in-band mean of this very filter.
                const AroundBand bandAround = FilterAroundBand(bandRun.taps, played.lo, played.hi);
                std::optional<AroundBand> drcAround;
                if (drc) drcAround = FilterAroundBand(drcTaps, played.lo, played.hi);
                {
                    // A loudspeaker without a stated passband skips the coverage and level checks
                    // and is held only to the limits beyond the band.
                    const bool given = sp.passHi > sp.passLo && sp.passLo > 0;
                    const double typedLevel =
                        given ? FilterMeanDb(run.taps, sp.passLo, sp.passHi) : 0;
                    const double bandLevel =
                        given ? FilterMeanDb(bandRun.taps, sp.passLo, sp.passHi) : 0;
                    const double needed =
                        given ? NeededLevelDb(sp.clean, sp.passLo, sp.passHi, budget) : 0;
                    // The level further from the needed one.
                    const double level =
                        std::abs(typedLevel - needed) >= std::abs(bandLevel - needed) ? typedLevel
                                                                                      : bandLevel;
                    // The comparisons are strict: the band found must reach past the passband on
                    // both sides. For a passband of 100 to 5000 Hz, a band that starts at exactly
                    // 100 Hz does not cover it.
                    const bool covers = !given || (run.results.PlaysFromHz < sp.passLo &&
                                                   run.results.PlaysToHz > sp.passHi);
                    // Both designs have to meet the level, which is why the one further off is
                    // tested. With -0.4 dB needed, a typed design at -1.5 and an automatic one at
                    // -0.2 lie 1.1 and 0.2 away; level is -1.5 and the row fails, since 1.1
                    // exceeds kPassbandLevelDb. The 1e-9 absorbs rounding only.
                    const bool holds =
                        around.beyondDb <= 1e-9 &&
                        std::max(around.belowOverDb, around.aboveOverDb) <= kBeyondOverDb &&
                        covers && (!given || std::abs(level - needed) <= kPassbandLevelDb);
                    ++tally.ruleRows;
                    tally.ruleHeld += holds;
                    if (!holds) tally.ruleBroken << RowName(sp.name, taps, mixed);
                    allGood = allGood && holds;
                    // Levels of -199 dB and lower print as a dash; they lie far under
                    // kBeyondOverDb, so such a side cannot break the rule.
                    const auto over = [](double db) { return db <= -199 ? Dash() : Db(db); };
                    // The first arg() call fills %1 to %9 together, and the second takes the
                    // lowest marker left, %10. A new column has to keep the markers and both calls
                    // in step; the same holds for the playing-band row below.
                    tally.ruleLines
                        << QStringLiteral("| %1 | %2–%3 | %4 | %5 | %6 / %7 | %8 | %9 | %10 |")
                               .arg(RowName(sp.name, taps, mixed),
                                    QString::number(run.results.PlaysFromHz, 'f', 0),
                                    QString::number(run.results.PlaysToHz, 'f', 0),
                                    given ? QStringLiteral("%1–%2").arg(sp.passLo).arg(sp.passHi)
                                          : Dash(),
                                    Marked(Db(around.beyondDb), around.beyondDb > 1e-9),
                                    Marked(over(around.belowOverDb),
                                           around.belowOverDb > kBeyondOverDb),
                                    Marked(over(around.aboveOverDb),
                                           around.aboveOverDb > kBeyondOverDb),
                                    drcAround ? over(drcAround->belowOverDb) + " / " +
                                                    over(drcAround->aboveOverDb)
                                              : Dash(),
                                    given ? Marked(Db(level),
                                                   std::abs(level - needed) > kPassbandLevelDb) +
                                                " / " + Db(needed)
                                          : Dash())
                               .arg(holds ? QStringLiteral("yes") : QStringLiteral("**no**"));
                }
                // Both tools are scored over the same band, but the engine enters with its
                // automatic-range design, not with the one in the main table.
                const AeqQuality::Score ep =
                    AeqQuality::ScoreCorrection(sp.clean, bandRun.taps, played);
                std::optional<AeqQuality::Score> dp;
                if (drc) dp = AeqQuality::ScoreCorrection(sp.clean, drcTaps, played);
                const bool playedOk = !dp || (ep.maxAllDb <= dp->maxAllDb + 1e-9 &&
                                              ep.rmsAllDb <= dp->rmsAllDb + 1e-9);
                // And over the passband proper (within 3 dB of its level), the band's roll-offs
                // left out.
                AeqQuality::ScoreRange proper = range;
                {
                    const auto& r = run.results;
                    // std::tie stores the pair that PlayingBand returns straight into the two
                    // limits. ResultFreqLin must hold at least two entries here. Unlike played,
                    // proper does not have smoothWithin switched on.
                    std::tie(proper.lo, proper.hi) = Platform::Aeq::PlayingBand(
                        r.IrCSMagn, r.ResultFreqLin[1], Platform::Aeq::kPassbandDistanceDb);
                }
                const AeqQuality::Score eq =
                    AeqQuality::ScoreCorrection(sp.clean, bandRun.taps, proper);
                std::optional<AeqQuality::Score> dq;
                if (drc) dq = AeqQuality::ScoreCorrection(sp.clean, drcTaps, proper);
                const bool properOk = !dq || (eq.maxAllDb <= dq->maxAllDb + 1e-9 &&
                                              eq.rmsAllDb <= dq->rmsAllDb + 1e-9);
                {
                    // The 0 passed for a missing drc value is only a filler: compared is false
                    // then, so nothing is made bold.
                    const auto bold = [&](double ours, double theirs, bool compared) {
                        return Marked(Db(ours), compared && ours > theirs + 1e-9);
                    };
                    tally.playedLines
                        << QStringLiteral("| %1 | %2–%3 | %4 / %5 | %6 | %7 | %8–%9 | %10 | %11 |")
                               .arg(RowName(sp.name, taps, mixed),
                                    QString::number(run.results.PlaysFromHz, 'f', 0),
                                    QString::number(run.results.PlaysToHz, 'f', 0),
                                    bold(ep.maxAllDb, dp ? dp->maxAllDb : 0, bool(dp)),
                                    bold(ep.rmsAllDb, dp ? dp->rmsAllDb : 0, bool(dp)),
                                    dp ? Db(dp->maxAllDb) + " / " + Db(dp->rmsAllDb) : Dash(),
                                    QString::number(ep.maxAllHz, 'f', 0) + " / " +
                                        (dp ? QString::number(dp->maxAllHz, 'f', 0) : Dash()),
                                    QString::number(proper.lo, 'f', 0),
                                    QString::number(proper.hi, 'f', 0))
                               .arg(
                                   bold(eq.maxAllDb, dq ? dq->maxAllDb : 0, bool(dq)) + " / " +
                                       bold(eq.rmsAllDb, dq ? dq->rmsAllDb : 0, bool(dq)) + " vs " +
                                       (dq ? Db(dq->maxAllDb) + " / " + Db(dq->rmsAllDb) : Dash()) +
                                       " (at " + QString::number(eq.maxAllHz, 'f', 0) + " / " +
                                       (dq ? QString::number(dq->maxAllHz, 'f', 0) : Dash()) +
                                       " Hz)",
                                   Db(e.gainOverLevelDb) + " / " +
                                       (d ? Db(d->gainOverLevelDb) : Dash()));
                }
                if (dq) {
                    tally.properNotWorse += properOk;
                    if (!properOk) tally.properWorse << RowName(sp.name, taps, mixed);
                }
                // The boost gets a wider tolerance than the comparisons with drc: a budget of 4.2
                // dB allows up to 4.200001.
                const bool kept = e.gainDb <= budget + 1e-6;
                // Both the largest and the RMS deviation must be no worse, and a tie passes. An
                // engine result of 1.20 / 0.40 dB against drc's 1.50 / 0.39 fails on the RMS
                // alone.
                const bool allOk =
                    !d || (e.maxAllDb <= d->maxAllDb + 1e-9 && e.rmsAllDb <= d->rmsAllDb + 1e-9);
                const bool reachableOk =
                    !d || (e.maxDevDb <= d->maxDevDb + 1e-9 && e.rmsDevDb <= d->rmsDevDb + 1e-9);
                // A drc filter at -32 dB raises the limit to -32, while one at -55 leaves it at
                // the -40 floor, as does a run without drc. Minimum-phase rows are not held to
                // this limit.
                const double preAllowed =
                    std::max(kPreOnsetFloorDb, d ? d->preOnsetDb : kPreOnsetFloorDb);
                const bool preOk = !mixed || e.preOnsetDb <= preAllowed + 1e-9;
                const bool corrected = !mixed || run.results.PhaseCorrUpToHz > 0;
                // The weight the phase correction was designed with; all zero when the FIR fell
                // back to minimum phase.
                const std::vector<double>& phaseWeight = run.results.PhaseCorrCurve;
                // An empty weight curve gives false as well, so it counts as a fall-back to
                // minimum phase.
                const bool designedMixed =
                    mixed && std::any_of(phaseWeight.begin(), phaseWeight.end(),
                                         [](double w) { return w > 0; });
                // These three checks, the playing-band rule and the equivalent measurements decide
                // the exit status. reachableOk, playedOk, properOk and corrected are reported in
                // the tally without making the run fail.
                allGood = allGood && kept && allOk && preOk;
                ++tally.rows;
                tally.budgetKept += kept;
                // Rows are compared only when drc gave a filter, so the not-worse counts are to be
                // read against compared, not against rows.
                if (d) {
                    ++tally.compared;
                    tally.allNotWorse += allOk;
                    tally.reachableNotWorse += reachableOk;
                    tally.playedNotWorse += playedOk;
                    if (!playedOk) {
                        const QString row = RowName(sp.name, taps, mixed);
                        tally.playedWorse << row;
                        // Within the lift's rise of an end of the band.
                        const double rise = std::max(Platform::Aeq::kLiftTaperOctaves,
                                                     budget / Platform::Aeq::kMaxLiftSlopeDb);
                        // The distance is in octaves: a largest deviation at 70 Hz lies about 0.49
                        // octave from an end at 50 Hz. An end at or beyond 20 Hz or 20 kHz is
                        // where the scoring stops rather than an edge inside it, so isEnd rules it
                        // out.
                        const auto nearEnd = [&](double endHz, bool isEnd) {
                            return isEnd && std::abs(std::log2(ep.maxAllHz / endHz)) <= rise;
                        };
                        // A row behind drc lands in exactly one of three lists. Away from the
                        // ends, it is sorted by whether the engine used less boost above its level
                        // change than drc did.
                        if (nearEnd(run.results.PlaysFromHz, run.results.PlaysFromHz > 20) ||
                            nearEnd(run.results.PlaysToHz, run.results.PlaysToHz < 20000)) {
                            // How far the loudspeaker alone lies from its level there, and how
                            // far each filter rises there above its own level in the band.
                            const AeqQuality::Score alone =
                                AeqQuality::ScoreCorrection(sp.clean, {}, played);
                            const double at = ep.maxAllHz;
                            // Each filter is measured against its own in-band mean, so a plain
                            // level difference between the tools does not look like lift. A filter
                            // at 5 dB here with a mean of 1.5 dB in the band lifts by 3.5 dB.
                            const double engineLift =
                                AeqQuality::FilterDbAt(bandRun.taps, at) - bandAround.inBandDb;
                            const double drcLift = AeqQuality::FilterDbAt(drcTaps, at) -
                                                   (drcAround ? drcAround->inBandDb : 0.0);
                            tally.playedWorseAtEnd
                                << QStringLiteral(
                                       "%1 (largest at %2 Hz; uncorrected the band's largest "
                                       "deviation %3 dB; each filter above its band level at "
                                       "%2 Hz: engine %4 dB, drc %5 dB)")
                                       .arg(row, QString::number(at, 'f', 0), Db(alone.maxAllDb),
                                            Db(engineLift), Db(drcLift));
                        } else {
                            (ep.gainOverLevelDb < dp->gainOverLevelDb ? tally.playedWorseElsewhere
                                                                      : tally.playedWorseOther)
                                << QStringLiteral(
                                       "%1 (at %2 Hz, drc's largest at %3 Hz; boost "
                                       "above the level change %4 dB, drc's %5 dB)")
                                       .arg(row, QString::number(ep.maxAllHz, 'f', 0),
                                            QString::number(dp->maxAllHz, 'f', 0),
                                            Db(ep.gainOverLevelDb), Db(dp->gainOverLevelDb));
                        }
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
                    // designedMixed separates a mixed design that reached no band from a fall-back
                    // to minimum phase; the FIR table prints 0 for the first and min for the
                    // second.
                    if (!corrected)
                        (designedMixed ? tally.noBandReached : tally.noPhase)
                            << RowName(sp.name, taps, mixed);
                }
                const auto pair = [](double a, double b) { return Db(a) + " / " + Db(b); };
                const auto worse = [&](double ours, double theirs) {
                    return d && ours > theirs + 1e-9;
                };
                // The order of the cells must match the table head that WriteIntro has already
                // written. The percentage comes from the uncorrected score, so it does not depend
                // on either tool's filter.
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
                    << (!mixed          ? Dash()
                        : designedMixed ? QString::number(run.results.PhaseCorrUpToHz, 'f', 0)
                                        : QStringLiteral("min"))
                    << " |\n";
                // This is the costly part: five more engine runs per phase type, and two more drc
                // jobs when drc is in use. The variants get the budget of the unchanged
                // measurement, so a difference in the filters cannot come from a different boost
                // limit.
                if (taps == 4096 && invarianceRuns) {
                    Invariance inv{sp.name, mixed, {}, {}};
                    inv.playsFromHz = run.results.PlaysFromHz;
                    inv.playsToHz = run.results.PlaysToHz;
                    inv.latencyMs = run.results.AeqLatencyMs;
                    for (const Variant& v : kVariants) {
                        const EngineRun otherRun =
                            RunEngine(v.make(sp.samples), taps, mixed, budget);
                        const std::vector<double>& other = otherRun.taps;
                        if (v.make == Noisier) inv.noisierLatencyMs = otherRun.results.AeqLatencyMs;
                        // A refused run still adds an entry, which keeps engineDb in the order of
                        // kVariants.
                        inv.engineDb.push_back(
                            otherRun.results.AeqReady
                                ? MagnitudeDifferenceDb(
                                      other, run.taps, false,
                                      v.make == Noisier ? &inv.engineNoiseHz : nullptr)
                                : kRefusedDb);
                        if (v.make == Noisier)
                            inv.engineShapeDb = MagnitudeDifferenceDb(other, run.taps, true);
                    }
                    // The indices pick the inverted and the noise variant, so reordering kVariants
                    // changes what drc is run on. drcDb has two entries, in this order.
                    if (drc)
                        for (const Variant& v : {kVariants[0], kVariants[4]}) {
                            // The variant's name without spaces extends the job, for example
                            // 3-inverted, so its filters are kept apart from those of the
                            // unchanged measurement.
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
            // Stored after the inner loop because each phase type fills in its own time there.
            timings.push_back(timing);
        }
    }
    WritePlayingBand(out, tally);
    WriteBandRule(out, tally);
    // The equivalent measurements must be summed up before the verdict and the summary, which both
    // use the counts. With --no-invariance there are no rows, and 0 kept of 0 passes.
    const SameDesign same = WriteSameDesign(out, invariance);
    allGood = allGood && same.kept == same.rows;
    WriteNoise(out, noiseLines);
    double slowest = 0, lowestRatio = 1e300;
    // Sets slowest and lowestRatio, so it has to come before WriteSummary.
    WriteRunTimes(out, timings, slowest, lowestRatio);
    WriteSummary(out, tally, same, slowest, lowestRatio);
    // The IIR designs run here, after the verdict is settled, and have no effect on the exit
    // status.
    WriteIirTable(out, speakers);
    // Pushes what the stream still holds into text, which is read directly from here on.
    out.flush();
    // QSaveFile replaces the target only on commit(), so a failed write leaves an earlier report
    // as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        std::fprintf(stderr, "aeqquality: cannot write %s\n", qPrintable(path));
        return 2;
    }
    // The file gets UTF-8, while the console gets the text in the local 8-bit encoding.
    std::fputs(qPrintable(text), stdout);
    return allGood ? 0 : 1;
}
