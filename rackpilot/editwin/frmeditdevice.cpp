// The edit window's frame: model frames, close, title, lock indications and the plot window.
#include "rackpilot/editwin/frmeditdevice.h"

#include <QCloseEvent>

#include "common/widgets/uilayout.h"
#include "platform/color.h"
#include "rackpilot/dynamics/ucpeaklimiter.h"
#include "rackpilot/dynamics/ucrmscmp.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/editwin/editpopulation.h"
#include "rackpilot/link/factorydefaults.h"
#include "rackpilot/link/installpaths.h"
#include "rackpilot/link/moddevice.h"
#include "rackpilot/link/modlanguage.h"
#include "rackpilot/link/modrxtx.h"
#include "rackpilot/link/modvar.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/mainwin/mainstate.h"
#include "rackpilot/plots/frmplotedit.h"
#include "rackpilot/plots/modexpandewin.h"
#include "rackpilot/widgets/ucbtnpage.h"

namespace {
// Colours are in VB order, blue-green-red from the high byte down: 0x80FF is red 255, green 128,
// blue 0.
constexpr quint32 kOrange = 0x80FF;
constexpr quint32 kSilver = 0xC0C0C0;
constexpr qint32 kNoWindow = 255;

QString S(const char* key) { return ModLanguage::GetString(QString::fromLatin1(key)); }
}  // namespace

// The plot window is held by a QPointer, which turns null when the window is deleted elsewhere, so
// the test prevents a second delete after Form_QueryUnload has already removed it.
FrmEditDevice::~FrmEditDevice() {
    if (m_plot) delete m_plot.data();
}

void FrmEditDevice::ShowModelFrames(qint16 model) {
    const bool shown = model == 0 || model == 3 || model == 6 || model == 7 || model == 8;
    Frameparam[30]->setVisible(shown);
    Frameparam[34]->setVisible(shown);
}

// Placeholders until a channel fill loads the shown output's bytes: the threshold the model's
// range ends at, and neutral ratio, times and makeup.
void FrmEditDevice::InitModelDynamics(qint16 d) {
    qint16 model = ModVar::DeviceTable[d].ModelCode;
    // The same threshold byte goes to the compressor and the peak limiter, so both start at one
    // level: 150 for models 2 and 5, 155 for the others.
    const quint8 t = (model == 2 || model == 5) ? 150 : 155;
    UCOutRmsCmp->Inizialize(0, 0, model);
    UCOutRmsCmp->Upload(d, 4, t, 30, 0, 10, 10, 0, 0);
    UCOutRmsCmp->VuMeter(0, 0);
    UCOutPeakLimiter->Inizialize(0, 0, model);
    UCOutPeakLimiter->Upload(d, 4, t, 10, 10);
    UCOutPeakLimiter->VuMeter(0, 0);
}

void FrmEditDevice::ShowLockIndications(qint16 d) {
    const ModVar::SettingsBlock& s = ModVar::DeviceSettings[d];
    // The two lock bytes count as locked only at exactly 1, while any nonzero AdminState counts as
    // logged in. ShowLockToolTips must test the same way, or colour and tip would disagree.
    const bool panel = s[ModVar::SettingsField::kFrontPanelLock] == 1;
    EditDesign::SetTextColor(LblBtn[15], Platform::ColorFromVb(panel ? kOrange : kSilver));
    const bool admin = ModVar::ProgramLists[d].AdminState != 0;
    EditDesign::SetTextColor(LblBtn[5], Platform::ColorFromVb(admin ? kOrange : kSilver));
    LblBtn[5]->setText(S(admin ? "StrLogoutlc" : "StrLoginlc"));
    const bool gui = s[ModVar::SettingsField::kUiLock] == 1;
    EditDesign::SetTextColor(LblBtn[4], Platform::ColorFromVb(gui ? kOrange : kSilver));
    ShowLockToolTips(d);
}

// The three tool tips name what a click does in the present state; the language refresh
// writes them through here too, so they never fall back to a fixed text.
void FrmEditDevice::ShowLockToolTips(qint16 d) {
    const ModVar::SettingsBlock& s = ModVar::DeviceSettings[d];
    ImageBtn[15]->setToolTip(
        S(s[ModVar::SettingsField::kFrontPanelLock] == 1 ? "StrunLockPanel" : "StrLockPanel"));
    ImageBtn[5]->setToolTip(
        S(ModVar::ProgramLists[d].AdminState == 0 ? "StrLoginasAdmin" : "StrAdminLogout"));
    ImageBtn[4]->setToolTip(
        S(s[ModVar::SettingsField::kUiLock] == 1 ? "StrUnLockGUI" : "StrLockGUI"));
}

void FrmEditDevice::BuildTitle(qint16 d) {
    const DeviceEntry& e = ModVar::DeviceTable[d];
    // Stays empty for a link type other than 0 or 2; the title then has nothing between its two
    // separators.
    QString address;
    if (e.Link == 0)
        address = QStringLiteral("USB");
    else if (e.Link == 2)
        address = QStringLiteral("IP:") + e.Address;
    ModCommon::LinkCaption[d] = address;
    // The low seven bits hold the program number counted from zero, and bit 7 is masked off: 130 &
    // 127 = 2, shown as P3.
    const int program =
        (ModVar::DeviceSettings[d][ModVar::SettingsField::kCurrentProgram] & 127) + 1;
    ModCommon::ProgramCaption[d] = QStringLiteral(" - P") + QString::number(program) +
                                   QStringLiteral(": ") + ModDevice::GetProgramName(d);
    setWindowTitle(e.Name + QStringLiteral(" - ") + ModCommon::LinkCaption[d] +
                   ModCommon::ProgramCaption[d]);
}

void FrmEditDevice::Form_QueryUnload() {
    // m_closing stops a nested call while the teardown runs, m_loaded a later one.
    if (!m_loaded || m_closing) return;
    m_closing = true;
    const qint16 d =
        ModDevice::ClosingEdit == -1 ? ModDevice::ClosingDevice : ModDevice::CurrentDevice;
    // An invalid slot skips only the table entry and tile; the window itself is still taken down.
    if (ModVar::IsValidSlot(d)) {
        DeviceEntry& e = ModVar::DeviceTable[d];
        e.EditOpen = 0;
        e.EditWindow = kNoWindow;
        auto& tile = ModDevice::Tiles[d];
        // Without Views no tile can be made, hence the second test before use.
        if (!tile && ModDevice::Views) tile = ModDevice::Views->CreateTile(d);
        if (tile) tile->ShowEditState(false);
    }
    // Raised only around the delete, so code run by the plot window's destruction can tell that it
    // is unloading.
    ModExpandeWin::PlotUnloading = -1;
    if (m_plot) delete m_plot.data();
    ModExpandeWin::PlotUnloading = 0;
    // Both engineering windows go with the edit window they were opened from.
    if (ModMainWin::Services.UnloadTestWindow) ModMainWin::Services.UnloadTestWindow();
    // Cleared before hide() and Closed, so a close request raised from either returns at once.
    m_loaded = false;
    hide();
    m_closing = false;
    // Comes last, with the state already settled, because the owner may drop the window here.
    if (Closed) Closed();
}

void FrmEditDevice::closeEvent(QCloseEvent* e) {
    Form_QueryUnload();
    e->accept();
}

void FrmEditDevice::EnsurePlotWindow() {
    // Created without a parent, so this class must delete it; after an unload the null pointer
    // makes the next call build a new one.
    if (!m_plot) m_plot = new FrmPlotEdit();
}

FrmPlotEdit* FrmEditDevice::PlotEditor() {
    EnsurePlotWindow();
    return m_plot;
}
