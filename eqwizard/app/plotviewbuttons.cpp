// eqwizard/app/plotviewbuttons.cpp — PlotViewButtons: the pictures and clicks of the plot-view
// buttons, and the layout and trace reload for the chosen view.
#include "eqwizard/app/plotviewbuttons.h"

#include <QEvent>
#include <QLabel>

#include "common/widgets/uilayout.h"
#include "eqwizard/app/designformstate.h"
#include "eqwizard/app/fixedlabels.h"
#include "eqwizard/app/plotviewpicture.h"
#include "eqwizard/app/statefilestore.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/shell/wizardnavigation.h"
#include "eqwizard/widgets/kitgeom.h"

namespace eqwizard {

namespace {
constexpr int kViews = 3;
// These match the page numbers kept in WizardNavigation; the welcome page, 0, has no plot view to
// lay out.
constexpr int kMeasurePage = 1, kDesignPage = 2, kListenPage = 3;
constexpr double kButtonTop = 120, kButtonSize = 495;  // twips

QString ViewButtonName(int i) { return QStringLiteral("ImagePlotView(%1)").arg(i); }
}  // namespace

void PlotViewButtons::ConnectPlotViewButtons() {
    for (int i = 0; i < kViews; ++i) {
        QLabel* image = m_labels.Image(ViewButtonName(i));
        if (!image) continue;
        // The left edge of 0 is provisional: the page layout later moves the buttons to their
        // place in the toolbar.
        UiLayout::Place(image, 0, kButtonTop, kButtonSize, kButtonSize);
        image->setAlignment(Qt::AlignCenter);
        image->setPixmap(PlotViewPicture(i + 1, false));
        // A QLabel has no click signal, so clicks are caught through the event filter.
        image->installEventFilter(this);
    }
}

// A release of any mouse button on one of the three images counts as a click and is consumed; all
// other events pass on to the image.
bool PlotViewButtons::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease) return false;
    for (int i = 0; i < kViews; ++i)
        if (watched == m_labels.Image(ViewButtonName(i))) {
            ImagePlotView_Click(qint16(i));
            return true;
        }
    return false;
}

void PlotViewButtons::ImagePlotView_Click(qint16 Index) {
    if (Index == m_views.PlotViewIndex) return;
    // Saved before the switch, because LoadnPlot may end by loading the stored traces, which would
    // replace unsaved changes.
    StateFileStore::SavePlotTracesAll({m_design, m_listen});
    LoadnPlot(Index);
}

// Skips the test for an unchanged view, so a page switch gets its layout and traces even when the
// view stays the same.
void PlotViewButtons::LoadCurrentView() { LoadnPlot(m_views.PlotViewIndex); }

void PlotViewButtons::LoadnPlot(qint16 Index) {
    if (Index < 0 || Index >= kViews) return;
    // The view is kept in two places, the plot state and the form state, and both must change
    // together.
    m_views.PlotViewIndex = Index;
    m_form.DeviceView.PlotView = Index;
    // Pictures count from 1 and views from 0: view 1 sets picture 2 as chosen and draws the other
    // two as not chosen.
    for (int i = 0; i < kViews; ++i)
        if (QLabel* image = m_labels.Image(ViewButtonName(i)))
            image->setPixmap(PlotViewPicture(i + 1, i == Index));
    const qint16 page = m_navigation.CurrentPage;
    if (page == kDesignPage) KitGeom::SetShown(m_design[0], true);
    // The layout is requested before the traces are loaded. On the welcome page neither happens;
    // only the index and the pictures change.
    if (page == kMeasurePage || page == kDesignPage || page == kListenPage) emit PageLayoutNeeded();
    if (page == kDesignPage || page == kListenPage)
        StateFileStore::LoadPlotTracesAll({m_design, m_listen});
}

}  // namespace eqwizard
