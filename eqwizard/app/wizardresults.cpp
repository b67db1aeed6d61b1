// eqwizard/app/wizardresults.cpp — WizardWindow's side of the engine results: the DataAvailable
// handler, the deferred refresh that registers the new traces and redraws each plot once, and
// a new response's automatic cut window handed to the design page's display.
#include <QLabel>
#include <QLineEdit>

#include "eqwizard/app/designparams.h"
#include "eqwizard/app/wizardwindow.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/engine/aeqengine.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/results/aeqresults.h"
#include "eqwizard/results/resultplot.h"
#include "eqwizard/shell/localefacts.h"
#include "eqwizard/shell/wizardlanguagetexts.h"
#include "eqwizard/store/aequpload.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "platform/vbnum.h"

namespace eqwizard {

namespace M = PlotShared;
namespace R = AeqResults;

namespace {

// Milliseconds from the last result to the redraw. Each result starts the timer again, so results
// that arrive close together can share one refresh.
constexpr int kTimerPlotMs = 2;

// Used both to parse and to write the number boxes, so a text written here reads back as the same
// number.
QChar Separator() { return LocaleFacts::DecimalComma ? QChar(',') : QChar('.'); }

}  // namespace

// TakeResults merges the engine's results into the parameters and LatestResult and returns what
// has to be shown. Boxes and panels are updated at once; the curves wait for TimerPlot_Timer.
void WizardWindow::gAeq_DataAvailable() {
    if (!m_services.gAeq) return;
    Platform::AeqParamSet& params = StateFileStore::AeqTypeParams;
    const R::IntakeActions act = R::TakeResults(m_services.gAeq->Results(), params, LatestResult);
    if (act.NewIr) {
        for (ResultPlot* p : DesignPlotResults)
            if (p) p->ReInitUndo();
        for (ResultPlot* p : MeasurePlotResults)
            if (p) p->ReInitUndo();
        // The automatic window the IR window panel shows when it is switched on.
        if (PageDesign) PageDesign->IrCut.AutoCut = LatestResult.AutoCut;
    }
    if (act.ShowAutoCutWindow) {
        ShowAutoCutWindow();
        if (LabelAutoIrCutWin) LabelAutoIrCutWin->eStatus(1, LanguageTexts::EnableText);
    }
    // A box that does not parse, or holds another number, is rewritten with two decimals: 5.337 ms
    // is shown as 5.34.
    if (act.LatencyText && TextLatency) {
        const auto shown = Platform::ParseNumber(TextLatency->text(), Separator(), false);
        const double ms = LatestResult.AeqLatencyMs;
        if (!shown || *shown != ms)
            TextLatency->setText(Platform::NumberToText(Platform::RoundHalfEven(ms, 2), Separator()));
    }
    // The argument first is the index of the lower limit's box, and the upper limit's box follows
    // it: magnitude uses 0 and 1, phase 2 and 3.
    const auto rangeTexts = [this](int first, const Platform::CorrParam& c) {
        TextFreqMinMax[std::size_t(first)]->setText(
            Platform::NumberToText(Platform::RoundHalfEven(c.AutoMinFreq), Separator()));
        TextFreqMinMax[std::size_t(first + 1)]->setText(
            Platform::NumberToText(Platform::RoundHalfEven(c.AutoMaxFreq), Separator()));
    };
    // Only the first box of each pair is tested for null, so both boxes of a pair must exist
    // together.
    if (act.MagnRangeTexts && TextFreqMinMax[0]) rangeTexts(0, *params.MagnCorr);
    if (act.PhaseRangeTexts && TextFreqMinMax[2]) rangeTexts(2, *params.PhaseCorr);
    if (PageDesign) {
        if (act.MagnPoints) PageDesign->CorrBands.TakeEngineBands(false, LatestResult.MagnPoints);
        if (act.PhasePoints) PageDesign->CorrBands.TakeEngineBands(true, LatestResult.PhasePoints);
    }
    TimerPlot.setInterval(kTimerPlotMs);
    TimerPlot.start();
}

// Works through R::Pending in a fixed order: plots off, flagged traces registered, flags cleared,
// plots on again. Keeping the plots off meanwhile lets each one redraw once, not once per trace.
void WizardWindow::TimerPlot_Timer() {
    TimerPlot.stop();
    // Null entries are left out, so design[i] and measure[i] pair up by position among the
    // existing plots, not by their index in the window's arrays.
    std::vector<ResultPlot*> design, measure;
    for (ResultPlot* p : DesignPlotResults)
        if (p) design.push_back(p);
    for (ResultPlot* p : MeasurePlotResults)
        if (p) measure.push_back(p);
    for (std::size_t i = 0; i < design.size(); ++i) {
        if (design[i]->PlotEnabled()) design[i]->PlotEnabled(false);
        if (i < measure.size() && measure[i]->PlotEnabled()) measure[i]->PlotEnabled(false);
    }
    R::PendingTraceFlags& f = R::Pending;
    if (f.NewIr) {
        R::RangeUnwrapMeas();
        R::RangeGrpDlyMeas();
    }
    // View 0 takes its colour from the time list, view 1 from the magnitude list, and views 2, 3
    // and 4 share the phase list. A trace beyond the end of its list gets 0.
    const auto colour = [](qint16 trace, qint16 view) {
        const std::vector<quint32>& list = view == 0   ? M::DesignColorsTime
                                           : view == 1 ? M::DesignColorsMagn
                                                       : M::DesignColorsPhase;
        return std::size_t(trace) < list.size() ? qint32(list[std::size_t(trace)]) : 0;
    };
    const auto add = [&](ResultPlot* p, qint16 trace, std::initializer_list<qint16> views) {
        for (qint16 v : views) p->AddCurve(trace, v, colour(trace, v));
    };
    // A trace whose flag is not set is not registered again. Only trace 0 also goes to the
    // measurement plots.
    for (std::size_t j = 0; j < design.size(); ++j) {
        ResultPlot* d = design[j];
        if (f.NewIr) {
            if (j < measure.size()) add(measure[j], 0, {0, 1, 2, 4, 3});
            add(d, 0, {0, 1, 2, 4, 3});
        }
        if (f.NewIrCut) add(d, 1, {0, 1, 2, 4, 3});
        if (f.NewIrCutWin) add(d, 2, {0});
        if (f.NewIrCutSm) add(d, 3, {1, 2, 4, 3});
        if (f.NewTarget) add(d, 4, {1});
        if (f.NewPostEq) add(d, 7, {1});
        if (f.NewTargetPostEq) add(d, 8, {1});
        // Trace 4 is filled from two flags: NewTarget gives it view 1, while NewAeq gives it views
        // 0, 2, 4 and 3.
        if (f.NewAeq) {
            add(d, 3, {0});
            add(d, 4, {0});
            for (qint16 t : {5, 6, 9}) add(d, t, {1});
            for (qint16 v : {2, 4, 3})
                for (qint16 t : {4, 5, 6}) add(d, t, {v});
        }
    }
    // Must come before the reset below: f refers to R::Pending itself, so clearing it clears the
    // shared flags.
    if (f.NewAeq && f.NewIir) ShowIirResult();
    f = {};
    R::IrCutWindowDragged = 0;
    for (std::size_t k = 0; k < design.size(); ++k) {
        if (!design[k]->PlotEnabled()) design[k]->PlotEnabled(true);
        if (k < measure.size() && !measure[k]->PlotEnabled()) measure[k]->PlotEnabled(true);
    }
    R::AeqStoredFlag = false;
    CorrectionUpload::AeqStoredFlag = false;  // a new design is not the one in the device
    R::PlotsReadoutReady = true;
    ++PlotRefreshes;
}

void WizardWindow::ShowIirResult() {
    if (!PageDesign) return;
    // The result keeps the values the grid shows (held to the section limits).
    PageDesign->Iir.ShowIirSections(LatestResult.Iir);
    LayoutCorrPanel();  // a result that cannot help says so under the grid
}

void WizardWindow::ShowAutoCutWindow() {
    if (PageDesign) PageDesign->IrCut.ShowIrCutWindow(true);
}

}  // namespace eqwizard
