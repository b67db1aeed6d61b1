// The edit window's frame: model frames, close, title, lock indications and the plot window.
#include "rackpilot/editwin/deviceeditwindow.h"

#include <QCloseEvent>

#include "common/widgets/uilayout.h"
#include "platform/color.h"
#include "rackpilot/dynamics/peaklimiterpanel.h"
#include "rackpilot/dynamics/rmscompressorpanel.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/editwin/editpopulation.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/factorydefaults.h"
#include "rackpilot/link/installpaths.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/mainwin/mainstate.h"
#include "rackpilot/plots/channelplotwindow.h"
#include "rackpilot/plots/plotdocking.h"
#include "rackpilot/widgets/editpagebar.h"

namespace {
constexpr quint32 kOrange = 0x80FF;
constexpr quint32 kSilver = 0xC0C0C0;
constexpr qint32 kNoWindow = 255;

QString S(const char* key) { return LanguageTable::GetString(QString::fromLatin1(key)); }
}  // namespace

DeviceEditWindow::~DeviceEditWindow() {
    if (m_plot) delete m_plot.data();
}

void DeviceEditWindow::ShowModelFrames(qint16 model) {
    const bool shown = model == 0 || model == 3 || model == 6 || model == 7 || model == 8;
    Frameparam[30]->setVisible(shown);
    Frameparam[34]->setVisible(shown);
}

// Placeholders until a channel fill loads the shown output's bytes: the threshold the model's
// range ends at, and neutral ratio, times and makeup.
void DeviceEditWindow::InitModelDynamics(qint16 d) {
    qint16 model = DeviceTables::DeviceTable[d].ModelCode;
    const quint8 t = (model == 2 || model == 5) ? 150 : 155;
    OutRmsCmp->Initialize(0, 0, model);
    OutRmsCmp->Upload(d, 4, t, 30, 0, 10, 10, 0, 0);
    OutRmsCmp->VuMeter(0, 0);
    OutPeakLimiter->Initialize(0, 0, model);
    OutPeakLimiter->Upload(d, 4, t, 10, 10);
    OutPeakLimiter->VuMeter(0, 0);
}

void DeviceEditWindow::ShowLockIndications(qint16 d) {
    const DeviceTables::SettingsBlock& s = DeviceTables::DeviceSettings[d];
    const bool panel = s[DeviceTables::SettingsField::kFrontPanelLock] == 1;
    EditDesign::SetTextColor(ToolbarCaptions[EditToolbar::FrontPanelLock],
                             Platform::ColorFromVb(panel ? kOrange : kSilver));
    const bool admin = DeviceTables::ProgramLists[d].AdminState != 0;
    EditDesign::SetTextColor(ToolbarCaptions[EditToolbar::Login],
                             Platform::ColorFromVb(admin ? kOrange : kSilver));
    ToolbarCaptions[EditToolbar::Login]->setText(S(admin ? "StrLogoutlc" : "StrLoginlc"));
    const bool gui = s[DeviceTables::SettingsField::kUiLock] == 1;
    EditDesign::SetTextColor(ToolbarCaptions[EditToolbar::UiLock],
                             Platform::ColorFromVb(gui ? kOrange : kSilver));
    ShowLockToolTips(d);
}

// The three tool tips name what a click does in the present state; the language refresh
// writes them through here too, so they never fall back to a fixed text.
void DeviceEditWindow::ShowLockToolTips(qint16 d) {
    const DeviceTables::SettingsBlock& s = DeviceTables::DeviceSettings[d];
    ToolbarImages[EditToolbar::FrontPanelLock]->setToolTip(S(
        s[DeviceTables::SettingsField::kFrontPanelLock] == 1 ? "StrunLockPanel" : "StrLockPanel"));
    ToolbarImages[EditToolbar::Login]->setToolTip(
        S(DeviceTables::ProgramLists[d].AdminState == 0 ? "StrLoginasAdmin" : "StrAdminLogout"));
    ToolbarImages[EditToolbar::UiLock]->setToolTip(
        S(s[DeviceTables::SettingsField::kUiLock] == 1 ? "StrUnLockGUI" : "StrLockGUI"));
}

void DeviceEditWindow::BuildTitle(qint16 d) {
    const DeviceEntry& e = DeviceTables::DeviceTable[d];
    QString address;
    if (e.Link == 0)
        address = QStringLiteral("USB");
    else if (e.Link == 2)
        address = QStringLiteral("IP:") + e.Address;
    CommonHelpers::LinkCaption[d] = address;
    const int program =
        (DeviceTables::DeviceSettings[d][DeviceTables::SettingsField::kCurrentProgram] & 127) + 1;
    CommonHelpers::ProgramCaption[d] = QStringLiteral(" - P") + QString::number(program) +
                                       QStringLiteral(": ") + DeviceSlots::GetProgramName(d);
    setWindowTitle(e.Name + QStringLiteral(" - ") + CommonHelpers::LinkCaption[d] +
                   CommonHelpers::ProgramCaption[d]);
}

void DeviceEditWindow::Form_QueryUnload() {
    if (!m_loaded || m_closing) return;
    m_closing = true;
    const qint16 d =
        DeviceSlots::ClosingEdit == -1 ? DeviceSlots::ClosingDevice : DeviceSlots::CurrentDevice;
    if (DeviceTables::IsValidSlot(d)) {
        DeviceEntry& e = DeviceTables::DeviceTable[d];
        e.EditOpen = 0;
        e.EditWindow = kNoWindow;
        auto& tile = DeviceSlots::Tiles[d];
        if (!tile && DeviceSlots::Views) tile = DeviceSlots::Views->CreateTile(d);
        if (tile) tile->ShowEditState(false);
    }
    PlotDocking::PlotUnloading = -1;
    if (m_plot) delete m_plot.data();
    PlotDocking::PlotUnloading = 0;
    // Both engineering windows go with the edit window they were opened from.
    if (MainWindowState::Services.UnloadTestWindow) MainWindowState::Services.UnloadTestWindow();
    m_loaded = false;
    hide();
    m_closing = false;
    if (Closed) Closed();
}

void DeviceEditWindow::closeEvent(QCloseEvent* e) {
    Form_QueryUnload();
    e->accept();
}

void DeviceEditWindow::EnsurePlotWindow() {
    if (!m_plot) m_plot = new ChannelPlotWindow();
}

ChannelPlotWindow* DeviceEditWindow::PlotEditor() {
    EnsurePlotWindow();
    return m_plot;
}
