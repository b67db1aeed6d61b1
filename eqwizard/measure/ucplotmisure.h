// eqwizard/measure/ucplotmisure.h — UCPlotMisure, the measure page's plot: one kind at a time
// (impulse response, magnitude, phase, unwrapped phase, group delay) of the current measurement,
// one trace, no legend, with the shared toolbar, typed limits, zoom histories and read-out. The
// results' deferred refresh drives it as a ResultPlot.
#pragma once
#include "eqwizard/plotengine/ucplotreview.h"
#include "eqwizard/results/resultplot.h"

class UCPlotMisure : public UCPlotReview, public eqwizard::ResultPlot {
    Q_OBJECT
public:
    UCPlotMisure(const PlotLanguage& lang, TracePointMapper& mapper, QWidget* parent = nullptr);

    // Trace Index of kind nTypePlot (0..4) has data, drawn in ColoreCurva (&HBBGGRR); redrawn
    // when the kind shows. Other kinds or indexes: nothing.
    void AddCurve(qint16 Index, qint16 nTypePlot, qint32 ColoreCurva) override;
    bool ucPlotEnabled() const override { return UCPlotReview::ucPlotEnabled(); }
    void ucPlotEnabled(bool on) override { UCPlotReview::ucPlotEnabled(on); }
    void ReInitUndo() override { UCPlotReview::ReInitUndo(); }

protected:
    void BuildTraceTables() override;
};

ReviewFamily MeasureFamily();
