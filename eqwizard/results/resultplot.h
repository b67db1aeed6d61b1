// eqwizard/results/resultplot.h — what the deferred refresh needs of a plot that shows engine
// results (the measure plots implement it; the wizard wraps its design plots in it).
#pragma once
#include <QtGlobal>

namespace eqwizard {

class ResultPlot {
public:
    virtual ~ResultPlot() = default;
    virtual bool PlotEnabled() const = 0;
    virtual void PlotEnabled(bool on) = 0;  // setting it redraws the plot
    virtual void AddCurve(qint16 Index, qint16 nTypePlot, qint32 CurveColor) = 0;
    virtual void ReInitUndo() = 0;  // restarts the zoom histories from the current ranges
};

}  // namespace eqwizard
