// The edit window: its parts, load and re-target to a device, size and place on the screen, model
// frames, close, title and lock indications.
#include "rackpilot/editwin/deviceeditwindow.h"

#include <QCloseEvent>
#include <QSplitter>
#include <QStyle>
#include <algorithm>

#include "common/widgets/uilayout.h"
#include "platform/color.h"
#include "platform/windowplacement.h"
#include "rackpilot/dynamics/peaklimiterpanel.h"
#include "rackpilot/dynamics/rmscompressorpanel.h"
#include "rackpilot/editwin/channelfileactions.h"
#include "rackpilot/editwin/crossovereditor.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/editwin/dynamicseditor.h"
#include "rackpilot/editwin/edithandlers.h"
#include "rackpilot/editwin/editpopulation.h"
#include "rackpilot/editwin/editwindowdesign.h"
#include "rackpilot/editwin/eqeditor.h"
#include "rackpilot/editwin/highlowpasseditor.h"
#include "rackpilot/editwin/hostedcontrolsetup.h"
#include "rackpilot/editwin/leveleditor.h"
#include "rackpilot/editwin/linkeditor.h"
#include "rackpilot/editwin/pagenavigator.h"
#include "rackpilot/editwin/plotdock.h"
#include "rackpilot/editwin/routingeditor.h"
#include "rackpilot/editwin/toolbaractions.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/factorydefaults.h"
#include "rackpilot/link/installpaths.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/slotcaptions.h"
#include "rackpilot/link/tileset.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/mainwin/mainstate.h"
#include "rackpilot/plots/channelplotwindow.h"
#include "rackpilot/plots/plotdocking.h"
#include "rackpilot/widgets/editpagebar.h"

namespace {
// Red sits in the low byte of these values: 0x80FF is red 255, green 128, blue 0.
// ShowLockIndications paints a caption orange while its lock or login is active and silver
// otherwise.
constexpr quint32 kOrange = 0x80FF;
constexpr quint32 kSilver = 0xC0C0C0;
// Stands in an entry's EditWindow once its window has closed, in place of the window id that
// Form_Load and InitGUI store there.
constexpr qint32 kNoWindow = 255;
using EditDesign::kPageHeight;
using EditDesign::kPageTop;
using EditDesign::kPlotHeight;
using EditDesign::kPlotLeastPx;
using EditDesign::kWindowWidth;

}  // namespace

// The parts keep to the header's member order whatever the order of this list: the controls base
// comes first because the parts are handed it, m_dock before the parts that take it, and
// m_crossover before m_channelFiles. Destruction runs backwards, so a part goes before the dock it
// works with. Moving a member in the header changes both orders.
DeviceEditWindow::DeviceEditWindow(
    SharedWindowState& shared, DeviceSlots::SlotState& slotState,
    const InstallPaths::Folders& folders, const LocaleFacts::Facts& locale, ToolSession& tool,
    PlotCurves::CurveStore& curves, const BlockCommands::ChannelFileHooks& channelFiles,
    const PlotDocking::ServiceHooks& plotServices, const BlockCommands::ServiceHooks& blockServices,
    const MainWindowState::ServiceHooks& mainServices, const MainWindowState::DialogHooks& dialogs,
    const LanguageTexts& texts, QWidget* parent)
    : QWidget(parent, Qt::Window),
      EditWindowControls(this, slotState, curves, blockServices, *this, dialogs, texts),
      m_shared(shared),
      m_mainServices(mainServices),
      m_locale(locale),
      m_dock(std::make_unique<PlotDock>(*this, folders, plotServices)),
      m_pages(std::make_unique<PageNavigator>(*this, *m_dock)),
      m_crossover(std::make_unique<CrossoverEditor>(*this, *m_dock)),
      m_highLowPass(std::make_unique<HighLowPassEditor>(*this, *m_dock)),
      m_toolbar(std::make_unique<ToolbarActions>(*this, *m_dock, shared, mainServices)),
      m_channelFiles(std::make_unique<ChannelFileActions>(*this, *m_dock, *m_crossover, folders,
                                                          tool, channelFiles)),
      m_levels(std::make_unique<LevelEditor>(*this, *m_dock, locale)),
      m_eq(std::make_unique<EqEditor>(*this, *m_dock)),
      m_dynamics(std::make_unique<DynamicsEditor>(*this, *m_dock)),
      m_routing(std::make_unique<RoutingEditor>(*this)),
      m_links(std::make_unique<LinkEditor>(*this)) {
    // Lets code that holds just the controls turn the page without knowing the navigator. The
    // lambda captures this, so it must not be called after the window is gone.
    ChangePages = [this](qint16 device, qint16 nPg) { m_pages->ChangePages(device, nPg); };
    setObjectName("DeviceEditWindow");
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, EditDesign::kWindowBack);
    setPalette(p);
    // The design has to be built before ConnectHandlers, since the parts connect to the controls
    // it creates. The builder is a temporary; Form_Load makes another one for the focus boxes.
    EditWindowDesign(*this, *m_dock, m_shared.OutputUnit, locale).Build();
    ConnectHandlers();
}

// Defined here because the header only forward-declares most parts, and unique_ptr needs their
// complete types to delete them.
DeviceEditWindow::~DeviceEditWindow() = default;

void DeviceEditWindow::ConnectHandlers() {
    m_pages->ConnectPageControls();
    m_crossover->ConnectCrossoverControls();
    m_highLowPass->ConnectHighLowPassControls();
    m_channelFiles->ConnectFileControls();
    m_toolbar->ConnectToolbarControls();
    m_levels->ConnectLevelControls();
    m_eq->ConnectEqControls();
    m_dynamics->ConnectDynamicsControls();
    m_routing->ConnectRoutingControls();
    m_links->ConnectLinkControls();
}

// Sets up what is needed once per window, then leaves the filling to InitGUI, which can run again
// for another device. FormLoaded is set before InitGUI because Form_QueryUnload ignores a window
// that is not loaded.
void DeviceEditWindow::Form_Load(qint16 opener) {
    Slots.CurrentDevice = opener;
    const qint16 d = Slots.CurrentDevice;
    // The mask clears the top bit, so the id fits a qint32 as a non-negative number. Asking for
    // winId makes Qt create the native window if there is none yet.
    DeviceTables::DeviceTable[d].EditWindow = qint32(winId() & 0x7FFFFFFF);
    const bool test = m_shared.TestMode == -1;
    for (QLabel* engineering : {LabelTestWrite, LabelTestRead}) {
        engineering->setVisible(test);
        engineering->setEnabled(test);
    }
    // Stacks the status panels with gaps of 75 twips. The order must ascend because each top is
    // read from the panel before: with design heights of 1100, panel 31 lands at 420 + 1100 + 75 =
    // 1595 and panel 32 at 2770. Visibility is not considered, so a hidden panel keeps its place.
    UiLayout::SetTop(Frameparam[30], 420);
    for (int k = 31; k <= 34; ++k)
        UiLayout::SetTop(Frameparam[k], UiLayout::Top(Frameparam[k - 1]) +
                                            UiLayout::Height(Frameparam[k - 1]) + 75);
    ShowModelFrames(DeviceTables::DeviceTable[d].ModelCode);
    HostedControlSetup(*this, *m_dock).InitHostedControls();
    EditWindowDesign(*this, *m_dock, m_shared.OutputUnit, m_locale).LoadFocusBoxes();
    FormLoaded = true;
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
    // An empty area gives no limit, and the design height stands. The frame margins come off
    // because resize sets the size without the frame.
    if (!area.isEmpty()) height = std::min(height, area.height() - frame.top() - frame.bottom());
    const int room = height - header - handle;
    // With 15 twips a pixel, a 5 pixel handle and 900 pixels of usable height: room is 900 - 88 -
    // 5 = 807, room less the pages' 640 is 167, so the plot is raised to 240 and the pages show
    // 567. std::clamp needs kPlotLeastPx not to exceed the design height in pixels, here 340.
    const int plot = std::clamp(room - pages, kPlotLeastPx, UiLayout::Px(kPlotHeight));
    const int shown = room - plot;
    int width = UiLayout::Px(kWindowWidth);
    // Pages cut short need a vertical scroll bar; the extra width keeps it from taking space from
    // the page.
    if (shown < pages) width += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    resize(width, height);
    m_dock->SetShare(plot);
    // isHidden tells whether the frame itself was hidden. isVisible would also be false while the
    // window has not been shown yet, and the split would then be skipped.
    if (!FrameParPlot->isHidden()) PlotSplit->setSizes({shown, plot});
    QPoint at(area.x() + (area.width() - width) / 2, area.y() + UiLayout::Px(400));
    if (Owner && Owner->isVisible()) {
        const QRect owner = Owner->frameGeometry();
        // The owner's rectangle includes its frame, so this window's side margins count too: an
        // owner at x 100, 1600 wide, and a window of 1340 with margins of 8 give 100 + (1600 -
        // 1356) / 2 = 222.
        at = QPoint(owner.x() + (owner.width() - width - frame.left() - frame.right()) / 2,
                    owner.y() + UiLayout::Px(400));
    }
    Platform::PlaceAt(this, at, Owner);
}

// An invalid slot returns before anything changes, so the window keeps its device. Otherwise the
// quiet guard lives to the end of the method, and every fill below runs under it. Keep new fill
// steps inside its scope, or setting a control could send a command to the device.
void DeviceEditWindow::InitGUI(qint16& device) {
    if (!DeviceTables::IsValidSlot(device)) return;
    const DeviceLink::NoSend quiet;
    Slots.CurrentDevice = device;
    const qint16 d = Slots.CurrentDevice;
    DeviceEntry& entry = DeviceTables::DeviceTable[d];
    entry.EditWindow = qint32(winId() & 0x7FFFFFFF);
    BlockCommands::ArrangeModelLayout(*this, d);
    ShowModelFrames(entry.ModelCode);
    InitModelDynamics(d);
    // Flags here are -1 for set and 0 for clear; Form_QueryUnload puts this one back to 0.
    entry.EditOpen = -1;  // the refresh runs under the guard above
    BlockCommands::RefreshDeviceView(*this, d);
    m_pages->ChangePages(d, Slots.EditChannel[d]);
    PageBar->Upload(Slots.EditChannel[d], 0);
    PageBar->ChangeLanguage(Language.Table.Language);
    ShowLockIndications(d);
    BlockCommands::ApplyModelAndLockState(*this, d);
    BuildTitle(d);
    BlockCommands::RefreshLanguageGUI(*this, Slots.CurrentDevice);
}

// Runs at load and again on each InitGUI, so a window moved to another model gets the right
// panels. It touches just the temperature panel (30) and the power save panel (34); the three
// between them are left as they are.
void DeviceEditWindow::ShowModelFrames(qint16 model) {
    const bool shown = model == 0 || model == 3 || model == 6 || model == 7 || model == 8;
    Frameparam[30]->setVisible(shown);
    Frameparam[34]->setVisible(shown);
}

// Placeholders until a channel fill loads the shown output's bytes: the threshold the model's
// range ends at, and neutral ratio, times and makeup.
void DeviceEditWindow::InitModelDynamics(qint16 d) {
    qint16 model = DeviceTables::DeviceTable[d].ModelCode;
    // Models 2 and 5 start at 150 and the others at 155; the same value goes to the compressor and
    // the limiter, both loaded for channel 4, the first output.
    const quint8 t = (model == 2 || model == 5) ? 150 : 155;
    OutRmsCmp->Initialize(0, 0, model);
    OutRmsCmp->Upload(d, 4, t, 30, 0, 10, 10, 0, 0);
    OutRmsCmp->VuMeter(0, 0);
    OutPeakLimiter->Initialize(0, 0, model);
    OutPeakLimiter->Upload(d, 4, t, 10, 10);
    OutPeakLimiter->VuMeter(0, 0);
}

void DeviceEditWindow::ShowLockIndications(qint16 d) {
    const LanguageTable::TextOf S{Language.Table};
    const DeviceTables::SettingsBlock& s = DeviceTables::DeviceSettings[d];
    const bool panel = s[DeviceTables::SettingsField::kFrontPanelLock] == 1;
    EditDesign::SetTextColor(ToolbarCaptions[EditToolbar::FrontPanelLock],
                             Platform::ColorFromVb(panel ? kOrange : kSilver));
    const bool admin = DeviceTables::ProgramLists[d].AdminState != 0;
    EditDesign::SetTextColor(ToolbarCaptions[EditToolbar::Login],
                             Platform::ColorFromVb(admin ? kOrange : kSilver));
    // The caption names what a click will do next, not the present state: logout while an admin is
    // logged in, login otherwise.
    ToolbarCaptions[EditToolbar::Login]->setText(S(admin ? "StrLogoutlc" : "StrLoginlc"));
    const bool gui = s[DeviceTables::SettingsField::kUiLock] == 1;
    EditDesign::SetTextColor(ToolbarCaptions[EditToolbar::UiLock],
                             Platform::ColorFromVb(gui ? kOrange : kSilver));
    BlockCommands::ShowLockToolTips(*this, d);
}

void DeviceEditWindow::BuildTitle(qint16 d) {
    DeviceEntry& e = DeviceTables::DeviceTable[d];
    // Both captions are refreshed in the entry before EditTitle gets it, so the title is made from
    // current values.
    e.LinkCaption = SlotCaptions::LinkText(e);
    e.ProgramCaption = SlotCaptions::ProgramText(d);
    setWindowTitle(SlotCaptions::EditTitle(e));
}

// m_closing stops a nested call made while the parts unload, and the cleared FormLoaded stops a
// later one. The entry is reset first, and a missing tile list or tile is skipped.
void DeviceEditWindow::Form_QueryUnload(std::optional<qint16> closing) {
    if (!FormLoaded || m_closing) return;
    m_closing = true;
    const qint16 d = closing.value_or(Slots.CurrentDevice);
    if (DeviceTables::IsValidSlot(d)) {
        DeviceEntry& e = DeviceTables::DeviceTable[d];
        e.EditOpen = 0;
        e.EditWindow = kNoWindow;
        if (DeviceSlots::DeviceTile* tile = SlotViews ? SlotViews->Tiles().Get(d) : nullptr)
            tile->ShowEditState(false);
    }
    m_dock->Unload();
    // Both engineering windows go with the edit window they were opened from.
    if (m_mainServices.UnloadTestWindow) m_mainServices.UnloadTestWindow();
    FormLoaded = false;
    hide();
    m_closing = false;
    // Must stay last: the owner may drop the window in this call, so no member may be used after
    // it.
    if (Closed) Closed();
}

void DeviceEditWindow::closeEvent(QCloseEvent* e) {
    Form_QueryUnload();
    e->accept();
}

ChannelPlotWindow* DeviceEditWindow::PlotWindow() const { return ChannelPlot; }

ChannelPlotWindow* DeviceEditWindow::PlotEditor() { return m_dock->Plot(); }
