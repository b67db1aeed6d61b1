// report.h — the Markdown of the quality program: number formats, the rows it collects, and
// the sections written from them.
#pragma once
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <string>
#include <vector>

#include "synthspeaker.h"

namespace AeqQuality {

inline QString Db(double v) { return QString::number(v, 'f', 2); }
inline QString Db1(double v) { return QString::number(v, 'f', 1); }
// Bold where ours is worse than theirs.
inline QString Marked(const QString& text, bool worse) { return worse ? "**" + text + "**" : text; }
inline QString Dash() { return QStringLiteral("–"); }
QString RowName(const std::string& name, int taps, bool mixed);

struct Timing {
    std::string name;
    int taps;
    double minimum = 0, mixed = 0, drc = 0;  // s CPU
};
// An equivalent measurement's difference when the engine refused it.
constexpr double kRefusedDb = -1;
struct Invariance {
    std::string name;
    bool mixed;
    std::vector<double> engineDb, drcDb;         // per variant (kRefusedDb); drc: inverted and noise only
    double engineShapeDb = -1, drcShapeDb = -1;  // the noise variant, level change taken out
    double engineNoiseHz = 0;                    // where the noise moves it most
    double playsFromHz = 0, playsToHz = 0;       // the band the loudspeaker plays
    double latencyMs = 0, noisierLatencyMs = 0;  // the design's, and with the noise added
};

// The criteria, summed up at the end.
struct Tally {
    int rows = 0, compared = 0, allNotWorse = 0, reachableNotWorse = 0, budgetKept = 0;
    int playedNotWorse = 0, properNotWorse = 0;
    int mixedRows = 0, preOnsetOk = 0, phaseCorrected = 0;
    QStringList allWorse, reachableWorse, playedWorse, properWorse, preOnsetWorse;
    // Mixed rows whose phase correction reaches no band: designed mixed phase, and fell back to
    // minimum phase.
    QStringList noBandReached, noPhase;
    // Rows behind drc in the playing band: with their largest deviation at an end of the band,
    // and elsewhere (with where).
    QStringList playedWorseAtEnd, playedWorseElsewhere, playedWorseOther;
    // Every row scored over the band the loudspeaker plays.
    QStringList playedLines;
    // The playing-band rule, row by row.
    int ruleRows = 0, ruleHeld = 0;
    QStringList ruleBroken, ruleLines;
};

// The equivalent-measurement rows, summed up.
struct SameDesign {
    int rows = 0, kept = 0;
    QStringList notSame;
};

// The heading, the loudspeakers, the settings and the head of the FIR table.
void WriteIntro(QTextStream& out, const std::vector<Speaker>& speakers, bool useDrc);
// Every row scored again over the band the loudspeaker plays.
void WritePlayingBand(QTextStream& out, const Tally& tally);
// The playing-band rule, checked on every row: nothing lifted beyond the band, in itself or
// above the band, and a driver's passband at the level its ripple needs.
void WriteBandRule(QTextStream& out, const Tally& tally);
// The filter from equivalent measurements against the measurement as it is.
SameDesign WriteSameDesign(QTextStream& out, const std::vector<Invariance>& invariance);
void WriteNoise(QTextStream& out, const QStringList& noiseLines);
// The run times; slowest and lowestRatio: the 4096-tap designs' slowest and their lowest ratio
// to drc (1e300 without drc).
void WriteRunTimes(QTextStream& out, const std::vector<Timing>& timings, double& slowest,
                   double& lowestRatio);
void WriteSummary(QTextStream& out, const Tally& tally, const SameDesign& same, double slowest,
                  double lowestRatio);
// Runs the IIR design on every loudspeaker and writes its table.
void WriteIirTable(QTextStream& out, const std::vector<Speaker>& speakers);

}  // namespace AeqQuality
