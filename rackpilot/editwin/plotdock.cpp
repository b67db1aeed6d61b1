// The edit window's channel plot window and its docking frame.
#include "rackpilot/editwin/plotdock.h"

#include <QEvent>
#include <QSplitter>
#include <algorithm>

#include "common/widgets/uilayout.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/editwin/editwindowcontrols.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/plots/allchannelsplotdialog.h"
#include "rackpilot/plots/channelplotwindow.h"

// Keeps the edit window's channel plot behind one shared pointer, ChannelPlot in the window's
// controls, which the methods test before use because the plot is created only on demand and can
// be gone again. Children entering or leaving the frame lead through eventFilter to UpdateFrame,
// which decides whether the frame shows and parks its height in m_share while it is hidden. The
// folders and services are kept as references, so they must outlive the dock.
PlotDock::PlotDock(EditWindowControls& c, const InstallPaths::Folders& folders,
                   const PlotDocking::ServiceHooks& services)
    : QObject(c.Window),
      m_c(c),
      m_folders(folders),
      m_services(services),
      m_share(UiLayout::Px(EditDesign::kPlotHeight)) {}

PlotDock::~PlotDock() {
    if (m_c.ChannelPlot) delete m_c.ChannelPlot.data();
}

ChannelPlotWindow* PlotDock::Plot() {
    if (!m_c.ChannelPlot)
        m_c.ChannelPlot =
            new ChannelPlotWindow(m_state, m_c.Choices, m_folders, m_c.Curves, m_services,
                                  m_c.BlockViews, m_c.Dialogs, m_c.Language, m_c.Slots);
    return m_c.ChannelPlot;
}

ChannelPlotWindow* PlotDock::Existing() const { return m_c.ChannelPlot; }

void PlotDock::ResetCursor() {
    if (m_c.ChannelPlot) m_c.ChannelPlot->ResetCursorBig();
}

void PlotDock::Unload() {
    // The flag brackets the delete: whatever reads it through State() while the plot is being
    // destroyed sees an unload in progress, so the reset has to come after.
    m_state.PlotUnloading = -1;
    if (m_c.ChannelPlot) delete m_c.ChannelPlot.data();
    m_state.PlotUnloading = 0;
}

void PlotDock::UpdateFrame() {
    QWidget* frame = m_c.FrameParPlot;
    if (!frame) return;
    // Docking is read from the frame itself: a direct child widget counts as the plot, so nothing
    // else may be parented here.
    const bool docked = !frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
    const qint16 d = m_c.Slots.CurrentDevice;
    const bool channelPage = DeviceTables::IsValidSlot(d) && m_c.Slots.EditChannel[d] >= 0 &&
                             m_c.Slots.EditChannel[d] <= 7;
    const bool show = docked && channelPage;
    // isHidden reads the frame's own flag, so the test also holds while the whole window is not on
    // screen. Returning here also keeps m_share untouched when nothing changes.
    if (show == !frame->isHidden()) return;
    if (!show) {
        m_share = frame->height();
        frame->hide();
        return;
    }
    QSplitter* split = m_c.PlotSplit;
    const int total = split->height() - split->handleWidth();
    frame->show();
    if (total > 0) {
        const int least = EditDesign::kPlotLeastPx;
        // The inner max keeps the upper bound from falling below least, which std::clamp requires.
        // With too little room for both minimums the plot gets least and the pages the rest.
        const int plot =
            std::clamp(m_share, least, std::max(least, total - EditDesign::kPagesLeastPx));
        split->setSizes({total - plot, plot});
    }
}

// The docked plot fills its frame whatever size the frame takes; the frame shows only while it
// holds the plot.
bool PlotDock::eventFilter(QObject* watched, QEvent* event) {
    QWidget* frame = m_c.FrameParPlot;
    if (watched != frame) return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::Resize:
            for (QWidget* w : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                w->resize(frame->size());
            break;
        case QEvent::ChildAdded:
        case QEvent::ChildRemoved:
            UpdateFrame();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void PlotDock::PlotClickView() {
    DeviceLink::Busy = -1;
    {
        QPointer<AllChannelsPlotDialog> view =
            new AllChannelsPlotDialog(m_c.Curves, m_c.Dialogs, m_c.Language, m_c.Slots, m_c.Window);
        view->setAttribute(Qt::WA_DeleteOnClose);
        view->Form_Load();
        view->exec();
        // WA_DeleteOnClose may have destroyed the dialog already, which leaves the QPointer null,
        // or only queued the deletion; in that case the dialog goes here, before Busy drops.
        if (view) delete view.data();
    }
    DeviceLink::Busy = 0;
    qint16 d = m_c.Slots.CurrentDevice, ch = m_c.Slots.SelChannel[d];
    PlotCurves::RefreshChannelPlot(m_c.Curves, d, ch);
}
