// rackpilot/editwin/deviceeditwindow_load.cpp — DeviceEditWindow's construction (pages, toolbar and
// handler wiring), its load and the fill of the window for one device.
#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <algorithm>

#include "common/widgets/uilayout.h"
#include "platform/windowplacement.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/editpopulation.h"
#include "rackpilot/link/commonhelpers.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/widgets/editpagebar.h"

namespace {
using EditDesign::kPageHeight;
using EditDesign::kPageTop;
using EditDesign::kWindowWidth;
constexpr double kPlotHeight = 5100;
constexpr double kWindowHeight = kPageTop + kPageHeight + kPlotHeight;

// Holds CommDisabled at -1 for a scope and puts back what it found: a fill of the window must
// never reach the device, also through the routines it calls.
class NoSend {
public:
    NoSend() : m_saved(DeviceLink::CommDisabled) { DeviceLink::CommDisabled = -1; }
    ~NoSend() { DeviceLink::CommDisabled = m_saved; }

private:
    qint16 m_saved;
};
}  // namespace

DeviceEditWindow::DeviceEditWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("DeviceEditWindow");
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, EditDesign::kWindowBack);
    setPalette(p);
    Body = Platform::ScrollingBody(this,
                                   QSize(UiLayout::Px(kWindowWidth), UiLayout::Px(kWindowHeight)));
    for (int i = 0; i < 4; ++i)
        FramePage[i] = EditDesign::MakeFrame(Body, 0, kPageTop, kWindowWidth, kPageHeight);
    BuildToolbar();
    BuildChannelPage();
    BuildLevelPage();
    BuildRoutingPage();
    FramePage[3]->hide();
    FrameParPlot =
        EditDesign::MakeFrame(Body, 0, kPageTop + kPageHeight, kWindowWidth, kPlotHeight);
    FrameParPlot->installEventFilter(this);
    TextFocus[0] = new QLineEdit(Body);
    UiLayout::Place(TextFocus[0], -600, -600, 300, 285);
    ConnectHandlers();
}

void DeviceEditWindow::Form_Load() {
    DeviceSlots::CurrentDevice = DeviceSlots::EditOpener;
    const qint16 d = DeviceSlots::CurrentDevice;
    DeviceTables::DeviceTable[d].EditWindow = qint32(winId() & 0x7FFFFFFF);
    const bool test = CommonHelpers::TestMode == -1;
    for (QLabel* engineering : {LabelTestWrite, LabelTestRead}) {
        engineering->setVisible(test);
        engineering->setEnabled(test);
    }
    UiLayout::SetTop(Frameparam[30], 420);
    for (int k = 31; k <= 34; ++k)
        UiLayout::SetTop(Frameparam[k], UiLayout::Top(Frameparam[k - 1]) +
                                            UiLayout::Height(Frameparam[k - 1]) + 75);
    ShowModelFrames(DeviceTables::DeviceTable[d].ModelCode);
    InitHostedControls();
    LoadFocusBoxes();
    m_loaded = true;
    qint16 opener = DeviceSlots::EditOpener;
    InitGUI(opener);
    PlaceOnScreen();
}

// Centred across the owner, 400 twips below its top, and whole on the screen. Where the screen
// is lower than the design, the window takes the screen's height: the docked plot keeps its
// place whole at the window's foot and the pages scroll above it, the window wider by the scroll
// bar so that no horizontal one is needed.
void DeviceEditWindow::PlaceOnScreen() {
    const QRect area = Platform::FreeScreenArea(Owner ? Owner.data() : this);
    const QMargins frame = Platform::FrameMarginsOf(this, Owner);
    const QSize design(UiLayout::Px(kWindowWidth), UiLayout::Px(kWindowHeight));
    PinPlotFrame(!area.isEmpty() && design.height() + frame.top() + frame.bottom() > area.height());
    const QSize size = Platform::ScrollingSize(this, design, area, frame);
    resize(size);
    QPoint at(area.x() + (area.width() - size.width()) / 2, area.y() + UiLayout::Px(400));
    if (Owner && Owner->isVisible()) {
        const QRect owner = Owner->frameGeometry();
        at = QPoint(owner.x() + (owner.width() - size.width() - frame.left() - frame.right()) / 2,
                    owner.y() + UiLayout::Px(400));
    }
    Platform::PlaceAt(this, at, Owner);
    if (PlotFramePinned()) return;  // the window's width is the plot's
    // On a screen narrower than the window the docked plot keeps to the width in sight; the
    // other controls scroll sideways into view.
    int inSight = Body->width();
    if (!area.isEmpty())
        inSight = std::min(
            inSight, area.width() - frame.left() - frame.right() - (size.width() - Body->width()));
    if (inSight > 0 && FrameParPlot->width() != inSight)
        FrameParPlot->resize(inSight, FrameParPlot->height());
}

void DeviceEditWindow::PinPlotFrame(bool pinned) {
    if (pinned == PlotFramePinned()) return;
    const int pagesBottom = UiLayout::Px(kPageTop + kPageHeight);
    const int plotHeight = UiLayout::Px(kPlotHeight);
    if (pinned) {
        FrameParPlot->setParent(this);
        FrameParPlot->setFixedHeight(plotHeight);
        layout()->addWidget(FrameParPlot);
        Body->resize(Body->width(), pagesBottom);
    } else {
        layout()->removeWidget(FrameParPlot);
        FrameParPlot->setParent(Body);
        FrameParPlot->setGeometry(0, pagesBottom, Body->width(), plotHeight);
        Body->resize(Body->width(), pagesBottom + plotHeight);
    }
    FrameParPlot->setVisible(
        !PlotFramePinned() ||
        !FrameParPlot->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty());
}

// The docked plot fills its frame whatever size the frame takes; a pinned frame gives its room
// to the pages while the plot floats.
bool DeviceEditWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != FrameParPlot) return QWidget::eventFilter(watched, event);
    const auto docked = FrameParPlot->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    switch (event->type()) {
        case QEvent::Resize:
            for (QWidget* w : docked) w->resize(FrameParPlot->size());
            break;
        case QEvent::ChildAdded:
        case QEvent::ChildRemoved:
            if (PlotFramePinned()) FrameParPlot->setVisible(!docked.isEmpty());
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void DeviceEditWindow::InitGUI(qint16& device) {
    if (!DeviceTables::IsValidSlot(device)) return;
    const NoSend quiet;
    DeviceSlots::CurrentDevice = device;
    const qint16 d = DeviceSlots::CurrentDevice;
    DeviceEntry& entry = DeviceTables::DeviceTable[d];
    entry.EditWindow = qint32(winId() & 0x7FFFFFFF);
    ArrangeModelLayout(d);
    ShowModelFrames(entry.ModelCode);
    InitModelDynamics(d);
    entry.EditOpen = -1;  // the refresh runs under the guard above
    BlockCommands::RefreshDeviceView(*this, d);
    ChangePages(d, DeviceSlots::EditChannel[d]);
    PageBar->Upload(DeviceSlots::EditChannel[d], 0);
    PageBar->ChangeLanguage(LanguageTable::Language);
    ShowLockIndications(d);
    BlockCommands::ApplyModelAndLockState(*this, d);
    BuildTitle(d);
    qint16 current = DeviceSlots::CurrentDevice;
    RefreshLanguageGUI(current);
}
