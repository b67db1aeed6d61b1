// eqwizard/listen/listenplot.h — ListenPlot: the listen page's plot (three instances, row
// PlotIndex of the listen ranges). Shows a stored correction's curves (the listen state's) and
// keeps each instance's trace order and shown flags in two files of the AEQ Tmp folder:
// PlotPosTracesListen<i>.tmp (positions) and PlotTracesListen<i>.tmp (shown flags), one 16-bit
// little-endian value per trace, kinds 0..4 in turn (52 bytes for the counts 2, 7, 4, 4, 4).
#pragma once
#include "eqwizard/plotengine/reviewplot.h"

struct ListenResultArrays;

class ListenPlot : public ReviewPlot {
    Q_OBJECT
public:
    // curves (the stored correction's) is not owned and outlives the control.
    ListenPlot(const PlotLanguage& lang, TracePointMapper& mapper, PlotViewState& views,
               const ListenResultArrays& curves, QWidget* parent = nullptr);

    // Trace Index of kind nTypePlot has data: its listen colour, redrawn when the kind is shown.
    void AddCurve_Listen(qint16 Index, qint16 nTypePlot);
    // The files of suffix idx. A save creates the folder and replaces the whole file; false
    // (logged) when it cannot be written.
    bool SavePlotTraces(qint16 idx);
    bool SavePlotPosTraces(qint16 idx);
    // Shown flags from the file (true) or the defaults (false); the legend's ticks follow.
    bool LoaPlotTraces(qint16 idx);
    // Positions into SavedTraceOrder; true only when the file holds a value per trace and every
    // kind is an order of its traces.
    bool LoaPlotPosTracesListen(qint16 idx);
    // Back to the default order, names, colours and shown flags; writes nothing.
    void ReInitPosTrace(qint16 NCurveTime, qint16 NCurveMod, qint16 NCurvePhase,
                        qint16 NCurvePhaseUnWr, qint16 NCurveGroupDly);
    const KindValues& SavedTraceOrder() const { return m_savedOrder; }

protected:
    void BuildTraceTables() override;   // InitTraceTables: saved or default positions, all shown
    void TraceOrderChanged() override;  // both files of this instance rewritten
    void ApplyDefaultShown() override;  // the listen defaults

private:
    bool SaveValues(const QString& path, const KindValues& values);
    void InitTraceOrder(const std::optional<KindValues>& positions);
    void InitTraceVisibility();

    KindValues m_savedOrder;
};

// The listen family of the review plot: listen ranges and start time, the curves of curves,
// listen names and colours, the listen legend tables.
ReviewFamily ListenFamily(PlotViewState& views, const ListenResultArrays& curves);
// Default positions and shown flags of the listen traces per kind (kinds 2..4 share a list).
const std::vector<qint16>& ListenDefaultPositions(qint16 kind);
const std::vector<qint16>& ListenDefaultShown(qint16 kind);
