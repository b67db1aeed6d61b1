// eqwizard/plotengine/plotshared.h — PlotViewState, the data the plots, their legends and the
// wizard window share (range records, cut-window times, trace extremes, trace colours and the
// engine result curves the plots draw), the routines that work on it, and the fixed trace names
// and value tables (module PlotShared).
#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <span>
#include <vector>

#include "eqwizard/plotengine/plotaxes.h"
#include "eqwizard/widgets/tracecolorfile.h"

// One row of a plot's trace table and of the legend.
struct TraceRecord {
    qint16 Index = 0;
    qint16 Shown = 0;  // -1 shown, 0 hidden
    QString Name;
    QString ColorText;  // the RGB value (&HBBGGRR) as decimal text
};

// The engine result arrays the design plots draw, one value per sample.
struct AeqResultCurveSet {
    // time kind: X in seconds, Y linear or in dB
    std::vector<double> IrTime, IrLin, IrDb, IrcTime, IrcLin, IrcDb, WinTime, WinShape;
    std::vector<double> AeqTime, AeqLin, AeqDb, IrcEqTime, IrcEqLin, IrcEqDb;
    // frequency axes (Hz), linear and log spaced
    std::vector<double> FreqIrLin, FreqIrLog, FreqIrcLin, FreqIrcLog, FreqEqLin, FreqEqLog;
    std::vector<double> MagnIr, MagnIrc, MagnIrcs, MagnTarget, MagnAeq, MagnIrcEq, MagnPostEq,
        MagnTargetPostEq, MagnIrcsEq;
    std::vector<double> PhaseIr, PhaseIrc, PhaseIrcs, PhaseAeq, PhaseIrcEq, PhaseIrcsEq;
    std::vector<double> UnwrapIr, UnwrapIrc, UnwrapIrcs, UnwrapAeq, UnwrapIrcEq, UnwrapIrcsEq;
    std::vector<double> GroupDlyIr, GroupDlyIrc, GroupDlyIrcs, GroupDlyAeq, GroupDlyIrcEq,
        GroupDlyIrcsEq;
    std::vector<double> CorrMagnCurve, CorrPhaseCurve;  // 0..1
};

// Something that takes changed trace colours (the design, listen and verify plots).
class TraceColorTarget {
public:
    virtual ~TraceColorTarget() = default;
    virtual void RefreshColorCurve() = 0;
};

// What the plots of every page share while the window lives: range records, cut-window times,
// trace extremes, the engine result curves the design plots draw, the trace colours and their
// lists. One object, held by the window and handed to the plots, pages and parts that use it.
struct PlotViewState {
    PlotViewState();

    using RangeRecord = PlotCore::RangeRecord;
    // Range records, one per design plot (PlotIndex 0..2).
    std::array<RangeRecord, 3> TimeRanges, MagnRanges, UnwrapRanges, GroupDlyRanges;
    // Plots shown on the plot pages: 0 one, 1 two, 2 three.
    qint16 PlotViewIndex = 0;
    std::array<qint16, 2> ShowCorrPoints{};  // 0 magnitude, 1 phase correction shown
    // Cut window and impulse response times, seconds.
    double IrCutStart = 0, IrCutStop = 0, IrRefTime = 0, IrFirstTime = 0, IrLastTime = 0;
    // Extremes of the magnitude traces (dB), and of the unwrapped-phase and group-delay traces
    // by trace number 0..5.
    std::array<double, 10> TraceMaxDb{}, TraceMinDb{};
    std::array<double, 6> UnwrapTraceMax{}, UnwrapTraceMin{}, GrpDlyTraceMax{}, GrpDlyTraceMin{};
    AeqResultCurveSet AeqResultCurves;

    // Ranges of the measure plots (PlotIndex 0..2) and their start time range; empty until the
    // first results.
    std::array<RangeRecord, 3> MeasTimeRange{}, MeasMagnRange{}, MeasUnwrapRange{},
        MeasGroupDlyRange{};
    std::array<double, 2> MeasTimeOriginal{};

    // Listen and verify plots (PlotIndex 0..2): ranges as the wizard's start-up fill leaves them
    // (time -0.1..0.1 s, magnitude 10..22000 Hz by -15..15 dB, unwrapped phase and group delay
    // -180..180 with the same start range) and the start time ranges (seconds).
    std::array<RangeRecord, 3> ListenTimeRange, ListenMagnRange, ListenUnwrapRange,
        ListenGroupDlyRange;
    std::array<double, 2> ListenTimeOriginal{-0.1, 0.1};  // min, max
    std::array<RangeRecord, 3> VerifyRangeTime, VerifyRangeMagn, VerifyRangeUnwrap,
        VerifyRangeGroupDly;
    struct OriginalRange {
        double XMin = -0.1, XMax = 0.1;
    };
    OriginalRange VerifyOriginalRanges;

    // Eleven user trace colours and the catalogue built from them.
    eqwizard::TraceColorSet TraceColors;  // starts at the kit's default colours
    std::vector<quint32> DesignColorsTime, DesignColorsMagn, DesignColorsPhase;
    std::vector<quint32> ListenColorsTime, ListenColorsMagn, ListenColorsPhase;
    std::vector<quint32> VerifyColorsTime, VerifyColorsMagn, VerifyColorsPhase;

    // The stored correction the tool's channel holds (session and file name; empty: none known).
    QString CurrentAeqSession, CurrentAeqFile;
};

namespace PlotShared {

using PlotCore::RangeRecord;

// The record of a kind of design plot plotIdx (0..2); the phase kind shares the magnitude's.
RangeRecord& DesignRange(PlotViewState& s, qint16 plotIdx, qint16 kind);
// The start-up fill of the listen and verify ranges.
void InitReviewRanges(PlotViewState& s);

// The trace names of each kind of the design, listen and verify plots.
const std::array<QStringList, 5>& DesignTraceNames();
const std::array<QStringList, 5>& ListenTraceNames();
const std::array<QStringList, 5>& VerifyTraceNames();
// Fixed value tables: channel letters, the PEQ Q steps (the device's Q table from 0.4 on), the
// octave band centres (Hz), the
// smoothing and correction bandwidths (octaves) with their names.
const QStringList& ChannelLabels();
std::span<const double> PeqQValues();
const std::vector<double>& OctaveBandFreqs();
const std::vector<double>& SmoothingFractions();
const QStringList& SmoothingNames();
const std::vector<double>& CorrBandwidthFractions();
const QStringList& CorrBandwidthNames();

// Builds the colour lists of the catalogue from scratch (from TraceColors).
void InitTraceCatalog(PlotViewState& s);
// Copies TraceColors into the nine colour lists, then RefreshColorCurve on every target in order.
void ApplyTraceColors(PlotViewState& s, std::span<TraceColorTarget* const> plots);

struct AutoRangeResult {
    double MaxDb = 0;
    double MinDb = 0;
};
// Highest of TraceMaxDb and lowest of TraceMinDb, starting from -20 and +20.
AutoRangeResult AutoRangeY(const PlotViewState& s);

// Y ranges of the unwrapped-phase (multiples of 180 degrees) and group-delay (multiples of
// 10 ms) records of all three plots from the extremes of the drawn traces, widened outward so
// the lower limit lies below the lowest value and the upper one above the highest. False (nothing
// written) when no trace has data.
bool CheckMinMaxPlotUnWrap(PlotViewState& s);
bool CheckMinMaxPlotGroupDly(PlotViewState& s);

bool IsCurrentAeqFile(const PlotViewState& s, const QString& sessionName, const QString& fileName);
void SetCurrentAeqFile(PlotViewState& s, const QString& sessionName, const QString& fileName);
// Index 0..200 of the target-level grid value (i/2 - 50 dB) nearest to level; a level halfway
// gives the lower index.
qint16 TargetLevelIndex(double level);

}  // namespace PlotShared
