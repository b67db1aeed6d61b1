// eqwizard/plotengine/reviewplot.h — ReviewPlot: the cut-down plot the listen, verify and
// measure pages show (no cursors, no handles): the shared plot control with a ReviewFamily, which
// says what differs between the families: ranges, curves, names, colours, legend tables and the
// typed time step; the listen, verify and measure controls derive from this class.
#pragma once
#include <functional>

#include "eqwizard/plotengine/plotcontrol.h"

// X and Y arrays of trace t of kind k on the scale flag linLog; false: no such trace.
using ReviewTraceSource = std::function<bool(
    qint16 k, qint16 t, qint16 linLog, std::span<const double>& x, std::span<const double>& y)>;

struct ReviewFamily {
    bool PopupTicksKind = false;  // the popup ticks the kind on show
    std::array<std::array<PlotCore::RangeRecord, 3>*, 5> Ranges{};  // by kind; phase none
    std::function<std::array<double, 2>()> TimeOriginal;            // seconds
    LegendBinding Legend;
    const std::array<QStringList, 5>* Names = nullptr;
    std::array<const std::vector<quint32>*, 3> Colors{};  // time, magnitude, phase-like kinds
    bool TimeEntryHundredths = false;  // typed time limits stored in whole 10 ms steps
    bool ShowsLegend = true;           // false: the legend never shows
    // The measurement plot's entry: a confirmed box keeps the text as corrected, and a wrong
    // value is told with the language's "StrWrongValue" / "StrPLOT" and a warning icon.
    bool MeasureEntry = false;
    ReviewTraceSource TraceSource;
    // Y arrays the automatic range scans on kind k (1, 3, 4), shown or not.
    std::function<std::vector<std::span<const double>>(qint16 k)> AdaptArrays;
};

// The Y arrays (scale flag 0) of the traces 0..lastTrace of kind k that source has: what the
// automatic range of a family scans.
std::vector<std::span<const double>> SourceArrays(const ReviewTraceSource& source, qint16 k,
                                                  qint16 lastTrace);

class ReviewPlot : public PlotControl {
    Q_OBJECT
public:
    // lang, mapper and views are not owned and outlive the control.
    ReviewPlot(ReviewFamily family, const PlotLanguage& lang, TracePointMapper& mapper,
               PlotViewState& views, QWidget* parent = nullptr);
    ~ReviewPlot() override;

    // Highest trace index per kind (at most 11, the legend's rows); sizes and fills the tables.
    void InitCurve(qint16 NCurveTime, qint16 NCurveMod, qint16 NCurvePhase, qint16 NCurvePhaseUnWr,
                   qint16 NCurveGroupDly);
    void RefreshColorCurve() override;
    void RefreshPlotTracke() {}
    void FlagPlotCurve(qint16 enable);
    qint16 CurveFlag() const { return m_curveFlag; }
    PlotCore::RangeRecord& Rec(qint16 kind) const override;

protected:
    // Gives trace ix of kind its family colour and marks it delivered; redraws when the kind
    // is on show. Other kinds or indexes: nothing.
    void AddCurveOf(qint16 ix, qint16 nTypePlot);
    // Builds names, colours, shown flags and positions of the sized tables.
    virtual void BuildTraceTables() = 0;
    TraceTables& TraceTablesMut() { return m_traces; }
    // Entry index of kind: shown flag, name and the colour's decimal text; other kinds nothing.
    void SetTraceEntry(qint16 kind, qint16 index, qint16 shown, const QString& name,
                       quint32 colour);
    const std::vector<quint32>& ColorList(qint16 kind) const;
    const ReviewFamily& Family() const { return m_family; }

    bool TraceArrays(qint16 k, qint16 t, std::span<const double>& x,
                     std::span<const double>& y) const override;
    bool AdaptKindRange(qint16 k) override;
    std::array<double, 2> TimeOriginal() const override { return m_family.TimeOriginal(); }
    void ResetHandles() override { m_curveFlag = 0; }

private:
    ReviewFamily m_family;
    qint16 m_curveFlag = 0;
};
