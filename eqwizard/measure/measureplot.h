// eqwizard/measure/measureplot.h — MeasurePlot, the measure page's plot: one kind at a time
// (impulse response, magnitude, phase, unwrapped phase, group delay) of the current measurement,
// one trace, no legend, with the shared toolbar, typed limits, zoom histories and read-out. The
// results' deferred refresh drives it as a ResultPlot.
#pragma once
#include "eqwizard/plotengine/reviewplot.h"
#include "eqwizard/results/resultplot.h"

class MeasurePlot : public ReviewPlot, public eqwizard::ResultPlot {
    Q_OBJECT
public:
    MeasurePlot(const PlotLanguage& lang, TracePointMapper& mapper, PlotViewState& views,
                QWidget* parent = nullptr);

    // Trace Index of kind nTypePlot (0..4) has data, drawn in CurveColor (&HBBGGRR); redrawn
    // when the kind shows. Other kinds or indexes: nothing.
    void AddCurve(qint16 Index, qint16 nTypePlot, qint32 CurveColor) override;
    bool PlotEnabled() const override { return ReviewPlot::PlotEnabled(); }
    void PlotEnabled(bool on) override { ReviewPlot::PlotEnabled(on); }
    void ReInitUndo() override { ReviewPlot::ReInitUndo(); }

protected:
    void BuildTraceTables() override;
};

ReviewFamily MeasureFamily(PlotViewState& views);
