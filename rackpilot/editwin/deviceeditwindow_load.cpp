// rackpilot/editwin/deviceeditwindow_load.cpp — DeviceEditWindow's construction (pages, toolbar and
// handler wiring), its load and the fill of the window for one device.
#include <QEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "common/widgets/uilayout.h"
#include "platform/scrolledview.h"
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
constexpr double kPlotHeight = 5100;  // the docked plot's design height
constexpr int kPlotLeastPx = 240;     // below this the plot lays out no whole picture
constexpr int kPagesLeastPx = 120;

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
    BuildFrames();
    for (int i = 0; i < 4; ++i)
        FramePage[i] = EditDesign::MakeFrame(Body, 0, 0, kWindowWidth, kPageHeight);
    BuildToolbar();
    BuildChannelPage();
    BuildLevelPage();
    BuildRoutingPage();
    FramePage[3]->hide();
    TextFocus[0] = new QLineEdit(Body);
    UiLayout::Place(TextFocus[0], -600, -600, 300, 285);
    ConnectHandlers();
}

// The window from top to bottom: the fixed strip (toolbar, state, page bar), then a splitter
// between the scrolled pages and the docked plot's frame.
void DeviceEditWindow::BuildFrames() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    HeaderView = new QWidget(this);
    HeaderView->setFixedHeight(UiLayout::Px(kPageTop));
    Header = new QWidget(HeaderView);
    Header->resize(UiLayout::Px(kWindowWidth) +
                       style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this),
                   UiLayout::Px(kPageTop));
    layout->addWidget(HeaderView);

    PlotSplit = new QSplitter(Qt::Vertical, this);
    PlotSplit->setChildrenCollapsible(false);
    PlotSplit->setOpaqueResize(true);
    PlotSplit->setHandleWidth(6);
    PageArea = new QScrollArea(PlotSplit);
    PageArea->setFrameShape(QFrame::NoFrame);
    PageArea->setPalette(palette());
    PageArea->setMinimumHeight(kPagesLeastPx);
    Body = new QWidget;
    Body->setAutoFillBackground(true);
    Body->setPalette(palette());
    Body->resize(UiLayout::Px(kWindowWidth), UiLayout::Px(kPageHeight));
    PageArea->setWidget(Body);
    FrameParPlot = EditDesign::MakeFrame(PlotSplit, 0, 0, kWindowWidth, kPlotHeight);
    FrameParPlot->setMinimumHeight(kPlotLeastPx);
    FrameParPlot->installEventFilter(this);
    FrameParPlot->hide();  // until the plot docks
    PlotSplit->addWidget(PageArea);
    PlotSplit->addWidget(FrameParPlot);
    PlotSplit->setStretchFactor(0, 1);
    PlotSplit->setStretchFactor(1, 0);
    // The handle a user drags to share the height: a grey bar between the two dark parts.
    QSplitterHandle* grip = PlotSplit->handle(1);
    grip->setAutoFillBackground(true);
    QPalette g = grip->palette();
    g.setColor(QPalette::Window, QColor(80, 80, 80));
    grip->setPalette(g);
    grip->setCursor(Qt::SplitVCursor);
    layout->addWidget(PlotSplit, 1);
    m_plotShare = UiLayout::Px(kPlotHeight);

    QScrollBar* sideways = PageArea->horizontalScrollBar();
    connect(sideways, &QScrollBar::valueChanged, Header, [this](int x) { Header->move(-x, 0); });
    Platform::MarkScrolledView(HeaderView, sideways);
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

// Centred across the owner, 400 twips below its top, and whole on the screen. The window takes
// its design height where the screen has it, else the screen's height. The page keeps its whole
// height while the docked plot keeps at least its least readable height (up to its design
// height); on a lower screen the plot keeps that least height and the pages scroll above it.
void DeviceEditWindow::PlaceOnScreen() {
    const QRect area = Platform::FreeScreenArea(Owner ? Owner.data() : this);
    const QMargins frame = Platform::FrameMarginsOf(this, Owner);
    const int header = UiLayout::Px(kPageTop);
    const int pages = UiLayout::Px(kPageHeight);
    const int handle = PlotSplit->handleWidth();
    int height = header + pages + handle + UiLayout::Px(kPlotHeight);
    if (!area.isEmpty()) height = std::min(height, area.height() - frame.top() - frame.bottom());
    const int room = height - header - handle;
    const int plot = std::clamp(room - pages, kPlotLeastPx, UiLayout::Px(kPlotHeight));
    const int shown = room - plot;
    int width = UiLayout::Px(kWindowWidth);
    if (shown < pages) width += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    resize(width, height);
    m_plotShare = plot;
    if (!FrameParPlot->isHidden()) PlotSplit->setSizes({shown, plot});
    QPoint at(area.x() + (area.width() - width) / 2, area.y() + UiLayout::Px(400));
    if (Owner && Owner->isVisible()) {
        const QRect owner = Owner->frameGeometry();
        at = QPoint(owner.x() + (owner.width() - width - frame.left() - frame.right()) / 2,
                    owner.y() + UiLayout::Px(400));
    }
    Platform::PlaceAt(this, at, Owner);
}

// The plot frame shows while the plot is docked in it and the page shows a channel; on the
// level and routing pages, and while the plot floats, the pages take its room. Shown again, it
// takes back the height it had.
void DeviceEditWindow::UpdatePlotFrame() {
    if (!FrameParPlot) return;
    const bool docked = !FrameParPlot->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
    const qint16 d = DeviceSlots::CurrentDevice;
    const bool channelPage = DeviceTables::IsValidSlot(d) && DeviceSlots::EditChannel[d] >= 0 &&
                             DeviceSlots::EditChannel[d] <= 7;
    const bool show = docked && channelPage;
    if (show == !FrameParPlot->isHidden()) return;
    if (!show) {
        m_plotShare = FrameParPlot->height();
        FrameParPlot->hide();
        return;
    }
    const int total = PlotSplit->height() - PlotSplit->handleWidth();
    FrameParPlot->show();
    if (total > 0) {
        const int plot =
            std::clamp(m_plotShare, kPlotLeastPx, std::max(kPlotLeastPx, total - kPagesLeastPx));
        PlotSplit->setSizes({total - plot, plot});
    }
}

// The docked plot fills its frame whatever size the frame takes; the frame shows only while it
// holds the plot.
bool DeviceEditWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != FrameParPlot) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::Resize:
            for (QWidget* w : FrameParPlot->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                w->resize(FrameParPlot->size());
            break;
        case QEvent::ChildAdded:
        case QEvent::ChildRemoved:
            UpdatePlotFrame();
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
