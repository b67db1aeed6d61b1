/*
 * Creates three plots each for measuring, designing, listening and verifying on one canvas and
 * fills the window's arrays with pointers to them. Build has to come first: it makes the language
 * table and the point mapper that the plots borrow, and InitPlotControls then dereferences the
 * design, listen and verify entries. Release, which the destructor also runs, empties the arrays
 * again so that the window keeps no pointer to a deleted plot.
 */
#include "eqwizard/app/wizardplots.h"

#include <QWidget>
#include <utility>

#include "common/widgets/uilayout.h"
#include "eqwizard/app/designparams.h"
#include "eqwizard/listen/listenplot.h"
#include "eqwizard/measure/measureplot.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/plotlanguage.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/plotengine/tracepointmapper.h"
#include "eqwizard/results/resultplot.h"
#include "eqwizard/store/listenloader.h"
#include "eqwizard/verify/verifyplot.h"

namespace eqwizard {

namespace {

struct PlotStart {
    double Left, Top;
};
// Top-left corners in twips, one per row. The tops are 3900 apart and a plot is 3855 high, so 45
// stays free between rows: 810 + 3855 = 4665, and the next row starts at 4710.
constexpr PlotStart kPlotStart[3] = {{4380, 810}, {4410, 4710}, {4410, 8610}};
constexpr double kPlotWidth = 13095, kPlotHeight = 3855;

// Adapts a design plot to what the result refresh calls.
class DesignResultPlot : public ResultPlot {
public:
    explicit DesignResultPlot(DesignPlot* p) : m_p(p) {}
    bool PlotEnabled() const override { return m_p->PlotEnabled(); }
    void PlotEnabled(bool on) override { m_p->PlotEnabled(on); }
    void AddCurve(qint16 i, qint16 k, qint32 c) override { m_p->AddCurve(i, k, c); }
    void ReInitUndo() override { m_p->ReInitUndo(); }

private:
    // Borrowed: Release drops the adapters before it deletes the plots behind them.
    DesignPlot* m_p;
};

}  // namespace

// Arrays is a struct of references, so the copy kept here still writes into the window's own
// arrays. The context, views and listen state are held by reference and must outlive this object.
WizardPlots::WizardPlots(const ToolContext& context, Arrays plots, PlotViewState& views,
                         const ListenState& listen)
    : m_context(context), m_plots(plots), m_views(views), m_listen(listen) {}

// Members are destroyed after this body, so the plots are gone before m_mapper and m_plotLang go.
WizardPlots::~WizardPlots() { Release(); }

void WizardPlots::Build(QWidget* canvas) {
    m_plotLang = std::make_unique<PlotLanguage>();
    m_plotLang->LoadFile(m_context.BaseFolder + QStringLiteral("/RackLanguagesAeq.ini"));
    m_plotLang->Language = m_context.Language.Chinese() ? 1 : 0;
    m_plotLang->Decimal = m_context.DecimalSeparator();
    FillPlotTypeNames(*m_plotLang);
    PlotShared::InitTraceCatalog(m_views);
    m_mapper = std::make_unique<TracePointMapper>();
    const QString tmp = m_context.TmpFolder();
    Arrays& a = m_plots;
    for (int i = 0; i < 3; ++i) {
        const std::size_t k = std::size_t(i);
        auto* measure = new MeasurePlot(*m_plotLang, *m_mapper, m_views, canvas);
        measure->setObjectName(QStringLiteral("MeasurePlots(%1)").arg(i));
        measure->PlotIndex(qint16(i));
        // Only the measure plots are set up here; the other three sorts wait for InitPlotControls.
        measure->InitCurve(0, 0, 0, 0, 0);
        measure->InitPlot(qint16(i), qint16(i), false);
        measure->PlotTypeIndex(qint16(i));
        a.Measure[k] = measure;
        a.MeasureResults[k] = measure;
        auto* design = new DesignPlot(*m_plotLang, *m_mapper, m_views, canvas);
        design->SetTraceStateFolder(tmp);
        a.Design[k] = design;
        m_designResults.push_back(std::make_unique<DesignResultPlot>(design));
        // The vector owns the adapter on the heap, so this raw pointer stays valid when the vector
        // grows.
        a.DesignResults[k] = m_designResults.back().get();
        a.Listen[k] =
            new ListenPlot(*m_plotLang, *m_mapper, m_views, m_listen.ListenResults, canvas);
        a.Listen[k]->SetTraceStateFolder(tmp);
        a.Verify[k] = new VerifyPlot(*m_plotLang, *m_mapper, m_views, m_listen.ListenResults,
                                     m_listen.VerifyResults, canvas);
        QWidget* all[4] = {a.Measure[k], a.Design[k], a.Listen[k], a.Verify[k]};
        for (QWidget* w : all) {
            // The third measure plot is 30 twips taller than the others and ends at 8610 + 3885 =
            // 12495.
            const double h = (w == a.Measure[k] && i == 2) ? 3885 : kPlotHeight;
            UiLayout::Place(w, kPlotStart[i].Left, kPlotStart[i].Top, kPlotWidth, h);
            // Four plots share each rectangle, so they all start hidden.
            w->hide();
        }
    }
}

// The members the plots borrow go before the Qt children do, and a window destroyed while
// shown still sends its plots focus-out and hide events as it closes.
void WizardPlots::Release() {
    Arrays& a = m_plots;
    // These entries point at the same objects as Measure, so they are cleared and not deleted,
    // which would free each plot twice.
    a.MeasureResults = {};
    a.DesignResults = {};
    m_designResults.clear();
    for (int i = 0; i < 3; ++i) {
        const std::size_t k = std::size_t(i);
        // The entry is null before the destructor runs, so an event handled during the deletion
        // can't find a half-destroyed plot in the array. It also makes a second Release harmless.
        // The canvas must still be alive here, because it would delete its child plots itself.
        delete std::exchange(a.Measure[k], nullptr);
        delete std::exchange(a.Design[k], nullptr);
        delete std::exchange(a.Listen[k], nullptr);
        delete std::exchange(a.Verify[k], nullptr);
    }
}

void WizardPlots::InitPlotControls() {
    Arrays& a = m_plots;
    for (int i = 0; i < 3; ++i) {
        const std::size_t k = std::size_t(i);
        const qint16 idx = qint16(i);
        a.Design[k]->PlotIndex(idx);
        a.Design[k]->InitCurve(4, 9, 6, 6, 6);
        a.Design[k]->PlotTypeIndex(3);
        a.Design[k]->InitPlot(idx, 0, false);
        a.Listen[k]->PlotIndex(idx);
        a.Listen[k]->InitCurve(2, 7, 4, 4, 4);
        a.Listen[k]->PlotTypeIndex(3);
        a.Listen[k]->InitPlot(idx, 0, false);
        a.Verify[k]->PlotIndex(idx);
        a.Verify[k]->InitCurve(2, 5, 5, 5, 5);
        a.Verify[k]->PlotTypeIndex(3);
        a.Verify[k]->InitPlot(idx, 0, false);
    }
    // A second pass, after each InitPlot has run with kind 3, gives row i the kind i that the
    // measure plots already got in Build.
    for (int i = 0; i < 3; ++i) {
        a.Design[std::size_t(i)]->PlotTypeIndex(qint16(i));
        a.Listen[std::size_t(i)]->PlotTypeIndex(qint16(i));
        a.Verify[std::size_t(i)]->PlotTypeIndex(qint16(i));
    }
    PlotShared::InitReviewRanges(m_views);
}

}  // namespace eqwizard
