// eqwizard/measure/ucplotmisure.h — UCPlotMisure, the measure page's plot: one kind at a time
// (impulse response, magnitude, phase, unwrapped phase, group delay) of the current measurement,
// one trace, no legend, with the shared toolbar, typed limits, zoom histories and read-out.
#pragma once
#include "eqwizard/plotengine/ucplotreview.h"

class UCPlotMisure : public UCPlotReview {
    Q_OBJECT
public:
    UCPlotMisure(const PlotLanguage& lang, TracePointMapper& mapper, QWidget* parent = nullptr);

    // Trace Index of kind nTypePlot (0..4) has data: its colour, redrawn when the kind shows.
    void AddCurve(qint16 Index, qint16 nTypePlot) { AddCurveOf(Index, nTypePlot); }

protected:
    void BuildTraceTables() override;
};

ReviewFamily MeasureFamily();

// After a measurement result: the time records take the result's span, the magnitude records
// 10..22000 Hz by -15..15 dB, the histories restart, and trace 0 of every kind is drawn.
void ShowMeasurementResult(std::span<UCPlotMisure* const> plots);
