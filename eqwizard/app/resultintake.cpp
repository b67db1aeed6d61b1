// eqwizard/app/resultintake.cpp — ResultIntake: the DataAvailable handler, the deferred refresh
// that registers the new traces and redraws each plot once, and a new response's automatic cut
// window handed to the design page's display.
#include "eqwizard/app/resultintake.h"

#include <QLabel>
#include <QLineEdit>

#include "eqwizard/app/designformstate.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/engine/aeqengine.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/results/aeqresults.h"
#include "eqwizard/results/resultplot.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "platform/vbnum.h"

namespace eqwizard {

namespace R = AeqResults;

namespace {

constexpr int kTimerPlotMs = 2;

}  // namespace

// The page is held as a reference to its owning pointer, so a page made later is seen; each use
// therefore tests it for null. Without an engine no signal is connected.
ResultIntake::ResultIntake(const ToolContext& context, Platform::AeqEngine* engine,
                           const std::unique_ptr<DesignPage>& page,
                           const std::array<ResultPlot*, 3>& designPlots,
                           const std::array<ResultPlot*, 3>& measurePlots, Boxes boxes,
                           PlotViewState& views, bool& designInDevice, DesignFormState& form)
    : m_context(context),
      m_engine(engine),
      m_page(page),
      m_views(views),
      m_designInDevice(designInDevice),
      m_designPlots(designPlots),
      m_measurePlots(measurePlots),
      m_boxes(boxes),
      m_form(form) {
    TimerPlot.setParent(this);
    TimerPlot.setSingleShot(true);
    connect(&TimerPlot, &QTimer::timeout, this, &ResultIntake::TimerPlot_Timer);
    if (m_engine)
        connect(m_engine, &Platform::AeqEngine::DataAvailable, this,
                &ResultIntake::gAeq_DataAvailable);
}

// Texts, bands and the cut window are brought up to date here at once, while the curves wait:
// TakeResults marks them in Pending and TimerPlot_Timer adds them.
void ResultIntake::gAeq_DataAvailable() {
    if (!m_engine) return;
    QLineEdit* const latency = m_boxes.TextLatency;
    const std::array<QLineEdit*, 4>& ranges = m_boxes.TextFreqMinMax;
    Platform::AeqParamSet& params = m_form.AeqTypeParams;
    const R::IntakeActions act =
        R::TakeResults(m_engine->Results(), params, LatestResult, m_views, Pending);
    if (act.NewIr) {
        // A new response starts the undo history of the design and measurement plots afresh.
        for (ResultPlot* p : m_designPlots)
            if (p) p->ReInitUndo();
        for (ResultPlot* p : m_measurePlots)
            if (p) p->ReInitUndo();
        // The automatic window the IR window panel shows when it is switched on.
        if (m_page) m_page->IrCut.AutoCut = LatestResult.AutoCut;
    }
    if (act.ShowAutoCutWindow) {
        ShowAutoCutWindow();
        if (FlatPushButton* b = m_boxes.LabelAutoIrCutWin)
            b->eStatus(1, m_context.Texts.EnableText);
    }
    // The box is rewritten only when its text is unreadable or reads as another number, so 5.0
    // stays as typed for a latency of 5, while 5.126 replaces it as 5.13.
    if (act.LatencyText && latency) {
        const auto shown =
            Platform::ParseNumber(latency->text(), m_context.DecimalSeparator(), false);
        const double ms = LatestResult.AeqLatencyMs;
        if (!shown || *shown != ms)
            latency->setText(Platform::NumberToText(Platform::RoundHalfEven(ms, 2),
                                                    m_context.DecimalSeparator()));
    }
    // The index first is that of the lower limit's box, and the upper limit follows it: boxes 0
    // and 1 for magnitude, 2 and 3 for phase. The boxes come in pairs, so the callers test only
    // the lower one.
    const auto rangeTexts = [this, &ranges](int first, const Platform::CorrParam& c) {
        ranges[std::size_t(first)]->setText(Platform::NumberToText(
            Platform::RoundHalfEven(c.AutoMinFreq), m_context.DecimalSeparator()));
        ranges[std::size_t(first + 1)]->setText(Platform::NumberToText(
            Platform::RoundHalfEven(c.AutoMaxFreq), m_context.DecimalSeparator()));
    };
    if (act.MagnRangeTexts && ranges[0]) rangeTexts(0, *params.MagnCorr);
    if (act.PhaseRangeTexts && ranges[2]) rangeTexts(2, *params.PhaseCorr);
    if (m_page) {
        if (act.MagnPoints) m_page->CorrBands.TakeEngineBands(false, LatestResult.MagnPoints);
        if (act.PhasePoints) m_page->CorrBands.TakeEngineBands(true, LatestResult.PhasePoints);
    }
    // Starting a running timer begins its 2 ms again, so results arriving in quick succession
    // share one refresh.
    TimerPlot.setInterval(kTimerPlotMs);
    TimerPlot.start();
}

void ResultIntake::TimerPlot_Timer() {
    TimerPlot.stop();
    std::vector<ResultPlot*> design, measure;
    for (ResultPlot* p : m_designPlots)
        if (p) design.push_back(p);
    for (ResultPlot* p : m_measurePlots)
        if (p) measure.push_back(p);
    // Drawing is switched off on the plots before any curve is added and on again at the end, so
    // that each plot redraws once and not per curve. Measurement plots are paired with design
    // plots by index.
    for (std::size_t i = 0; i < design.size(); ++i) {
        if (design[i]->PlotEnabled()) design[i]->PlotEnabled(false);
        if (i < measure.size() && measure[i]->PlotEnabled()) measure[i]->PlotEnabled(false);
    }
    R::PendingTraceFlags& f = Pending;
    if (f.NewIr) {
        R::RangeUnwrapMeas(m_views);
        R::RangeGrpDlyMeas(m_views);
    }
    // View 0 takes the time colours, view 1 the magnitude colours and views 2, 3 and 4 share the
    // phase colours. A trace beyond the end of its list gets colour 0.
    const auto colour = [this](qint16 trace, qint16 view) {
        const std::vector<quint32>& list = view == 0   ? m_views.DesignColorsTime
                                           : view == 1 ? m_views.DesignColorsMagn
                                                       : m_views.DesignColorsPhase;
        return std::size_t(trace) < list.size() ? qint32(list[std::size_t(trace)]) : 0;
    };
    const auto add = [&](ResultPlot* p, qint16 trace, std::initializer_list<qint16> views) {
        for (qint16 v : views) p->AddCurve(trace, v, colour(trace, v));
    };
    for (std::size_t j = 0; j < design.size(); ++j) {
        ResultPlot* d = design[j];
        // Trace 0 is the only one that also goes to the measurement plots.
        if (f.NewIr) {
            if (j < measure.size()) add(measure[j], 0, {0, 1, 2, 4, 3});
            add(d, 0, {0, 1, 2, 4, 3});
        }
        if (f.NewIrCut) add(d, 1, {0, 1, 2, 4, 3});
        if (f.NewIrCutWin) add(d, 2, {0});
        // The smoothed cut fills trace 3 in every view but 0; that one comes with NewAeq below.
        if (f.NewIrCutSm) add(d, 3, {1, 2, 4, 3});
        if (f.NewTarget) add(d, 4, {1});
        if (f.NewPostEq) add(d, 7, {1});
        if (f.NewTargetPostEq) add(d, 8, {1});
        // Trace 4 is split in the same way: view 1 comes with NewTarget, the other views with a
        // new correction.
        if (f.NewAeq) {
            add(d, 3, {0});
            add(d, 4, {0});
            for (qint16 t : {5, 6, 9}) add(d, t, {1});
            for (qint16 v : {2, 4, 3})
                for (qint16 t : {4, 5, 6}) add(d, t, {v});
        }
    }
    // The sections are listed only when the correction and its IIR part are both new, and while
    // the plots are still switched off.
    if (f.NewAeq && f.NewIir) ShowIirResult();
    // f refers to Pending itself, so this clears the member; a flag left set would add its curves
    // again at the next refresh.
    f = {};
    for (std::size_t k = 0; k < design.size(); ++k) {
        if (!design[k]->PlotEnabled()) design[k]->PlotEnabled(true);
        if (k < measure.size() && !measure[k]->PlotEnabled()) measure[k]->PlotEnabled(true);
    }
    m_designInDevice = false;  // a new design is not the one in the device
    // From here on PointerTracker tests the plots and panels; before the first refresh it only
    // records the position.
    PlotsReadoutReady = true;
    ++PlotRefreshes;
}

void ResultIntake::ShowIirResult() {
    if (!m_page) return;
    // The result keeps the values the grid shows (held to the section limits).
    m_page->Iir.ShowIirSections(LatestResult.Iir);
    // Set before the signal, so that a slot called directly by it already reads the new state.
    IirNoHelpShown = LatestResult.IirCannotHelp();
    emit IirListed();  // a result that cannot help says so under the grid
}

void ResultIntake::ShowAutoCutWindow() {
    if (m_page) m_page->IrCut.ShowIrCutWindow(true);
}

}  // namespace eqwizard
