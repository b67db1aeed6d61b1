// eqwizard/verify/verifyplot.h — VerifyPlot: the verify page's plot (three instances, row
// PlotIndex of the verify ranges). Compares the verification measurement ("After") with the
// stored correction's curves ("Before", "Equalized"), both the listen state's; keeps nothing on
// disk.
#pragma once
#include "eqwizard/plotengine/reviewplot.h"

struct ListenResultArrays;
struct VerifyResultArrays;

class VerifyPlot : public ReviewPlot {
    Q_OBJECT
public:
    // before (the stored correction's curves) and after (the verification's) are not owned and
    // outlive the control.
    VerifyPlot(const PlotLanguage& lang, TracePointMapper& mapper, PlotViewState& views,
               const ListenResultArrays& before, const VerifyResultArrays& after,
               QWidget* parent = nullptr);

    // Trace ix of kind nTypePlot has data: its verify colour, redrawn when the kind is shown.
    void AddCurve_Verify(qint16 ix, qint16 nTypePlot);
    // Long names of the verify traces (the legend's tooltips); "" for any other name.
    static QString TraceLongName(const QString& name, const PlotLanguage* lang);

protected:
    void BuildTraceTables() override;  // FillTraceTable: catalogue order, every trace shown
};

// The verify family of the review plot: verify ranges and start time, the curves of before
// (Before / Equalized) and after (After), verify names and colours, the verify legend tables;
// typed time limits in whole 10 ms steps.
ReviewFamily VerifyFamily(PlotViewState& views, const ListenResultArrays& before,
                          const VerifyResultArrays& after);
