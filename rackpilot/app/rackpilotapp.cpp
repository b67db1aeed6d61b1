#include "rackpilot/app/rackpilotapp.h"

#include <algorithm>
#include <cstring>

#include "rackpilot/app/appliveviews.h"
#include "rackpilot/blockcmd/editviews.h"
#include "rackpilot/blockcmd/modeditdevice.h"
#include "rackpilot/dspmath/modgraph.h"
#include "rackpilot/dspmath/modimportfdt.h"
#include "rackpilot/editwin/editdeviceviews.h"
#include "rackpilot/editwin/editliveviews.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/editwin/frmeditdevice.h"
#include "rackpilot/link/connectsequence.h"
#include "rackpilot/link/grouprecord.h"
#include "rackpilot/link/groupservices.h"
#include "rackpilot/link/hooks.h"
#include "rackpilot/link/modcommon.h"
#include "rackpilot/link/moddevice.h"
#include "rackpilot/link/modlanguage.h"
#include "rackpilot/link/modlanguagestrings.h"
#include "rackpilot/link/modvar.h"
#include "rackpilot/link/projectslot.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/mainwin/discovery.h"
#include "rackpilot/mainwin/frmchangeip.h"
#include "rackpilot/mainwin/frmconnect.h"
#include "rackpilot/mainwin/frmdevice.h"
#include "rackpilot/mainwin/frmsearch.h"
#include "rackpilot/mainwin/mainactionswiring.h"
#include "rackpilot/mainwin/mainstate.h"
#include "rackpilot/mainwin/mdifrmmain.h"
#include "rackpilot/mainwin/meterpoll.h"
#include "rackpilot/mainwin/modaeqtorack.h"
#include "rackpilot/mainwin/modautoupdate.h"
#include "rackpilot/mainwin/toolbridge.h"
#include "rackpilot/plots/frmplotedit.h"
#include "rackpilot/plots/modexpandewin.h"
#include "rackpilot/widgets/uilayout.h"

RackpilotApp::RackpilotApp() : m_main(std::make_unique<MDIFrmMain>()) {
    m_liveViews = std::make_unique<AppLiveViews>(*m_main);
    m_edit = std::make_unique<EditWindowHost>([this] { return UiLayout::Twips(m_main->width()); });
    m_editLiveViews = std::make_unique<EditLiveViews>(*m_liveViews, m_edit->Window());
    ModAutoUpdate::Views = m_editLiveViews.get();
    WireMainWindow();
    WireEditWindow();
    WireDialogs();
    WireProcessing();
    m_main->Loaded = [this] { OnLoaded(); };
}

RackpilotApp::~RackpilotApp() {
    m_edit->Shutdown();
    if (ModDevice::Views == m_editDeviceViews.get()) ModDevice::Views = m_main.get();
    if (ModEditDevice::Views == &m_edit->Window()) ModEditDevice::Views = nullptr;
    m_bridge.reset();
    ModMainWin::Services = {};
    ModMainWin::Dialogs = {};
    ModAeqToRack::ResetState();
    ModEditDevice::Services = {};
    ModGraph::Services = {};
    ModGroup::GroupServices = {};
    ModImportFdt::PrintExtIR = nullptr;
    ModExpandeWin::Services = {};
    if (ModAutoUpdate::Views == m_editLiveViews.get()) ModAutoUpdate::Views = nullptr;
    m_editLiveViews.reset();
    m_edit.reset();
    m_main.reset();
}

void RackpilotApp::OnLoaded() {
    // The main window's load made itself the slot operations' views; the edit window joins.
    m_editDeviceViews = std::make_unique<EditDeviceViews>(*m_main, *m_edit);
    ModDevice::Views = m_editDeviceViews.get();
    // The load completes the menus and starts the bridge server.
    InstallMainActions(*m_main);
    if (m_main->Server) m_bridge = std::make_unique<ToolBridge>(*m_main->Server);
    WireTool();
}

// Main window, discovery, tiles ---------------------------------------------------------

void RackpilotApp::WireMainWindow() {
    MDIFrmMain& w = *m_main;
    AnnounceServices announce;
    announce.InitNewDevice = [](qint16 slot) { ModDevice::InitNewDevice(slot); };
    announce.AeqConnected = [] { return ModDevice::AeqConnected == -1; };
    const DiscoveryControl discovery = MakeDiscovery(w, announce);

    auto& s = ModMainWin::Services;
    s.CreateDiscovery = discovery.Create;
    s.StartDiscovery = discovery.Start;
    s.StopDiscovery = discovery.Stop;
    s.MeterTick = [&w] { MeterPoll::TimerVuMeter_Timer(&w.TimerVuMeter); };
    s.ShowConnectDialog = [&w] {
        FrmConnect dialog(&w);
        dialog.exec();
    };
    s.ShowChangeIpDialog = [&w] {
        FrmChangeIP dialog(&w);
        dialog.exec();
    };
    s.SendMute = [](qint16 slot, qint16 channel) { ModEditDevice::SendMute(slot, channel); };
    s.SendStandby = [](qint16 slot) { ModEditDevice::SendStandby(slot); };
}

void RackpilotApp::WireDialogs() {
    MDIFrmMain& w = *m_main;
    auto& d = ModMainWin::Dialogs;
    d.PopupGenericMenu = [&w](int x, int y) { ShowGenericMenu(w, x, y); };
    d.RefreshTileLanguage = [&w](qint16 slot) {
        FrmDevice* tile = w.Tile(slot);
        if (!tile) return;
        tile->RefreshLanguage(slot);
        ModDevice::RefreshTileStatus(slot);
    };
    d.ShowSearchDialog = [&w] {
        FrmSearch dialog(&w);
        dialog.exec();
    };
}

// The one device edit window: opened by a tile's EDIT, re-targeted by the connect dialog and
// the language switch, the block routines' views.

void RackpilotApp::WireEditWindow() {
    EditWindowHost& host = *m_edit;
    ModEditDevice::Views = &host.Window();
    auto& s = ModMainWin::Services;
    // The opener docks the plot window: back from floating before the edit window changes
    // device, and into the plot frame when it is not shown yet.
    s.ShowEditWindow = [&host](qint16 slot) {
        FrmPlotEdit* plot = host.Window().PlotWindow();
        if (plot && host.IsOpen() && ModExpandeWin::DockState == 2) plot->Expander();
        host.Show(slot);
        plot = host.Window().PlotWindow();
        if (plot && !plot->isVisible())
            ModExpandeWin::DockWindow(plot, host.IsOpen() ? host.Window().FrameParPlot : nullptr);
    };
    s.BringEditWindowToFront = [&host](qint16 slot) { host.BringToFront(slot); };
    auto& d = ModMainWin::Dialogs;
    d.InitEditGui = [&host](qint16 slot) { host.Show(slot); };
    d.SetEditTitle = [&host](qint16 slot, const QString& title) {
        if (host.IsOpen() && slot == ModDevice::CurrentDevice) host.Window().setWindowTitle(title);
    };

    // The channel response window lives as long as the edit window; it is created on first use.
    auto& x = ModExpandeWin::Services;
    x.FrameParPlot = [&host]() -> QWidget* {
        return host.IsOpen() ? host.Window().FrameParPlot : nullptr;
    };
    x.MainWindow = [this]() -> QWidget* { return m_main.get(); };
    x.PlotClickView = [&host] {
        if (host.IsOpen()) host.Window().PlotClickView();
    };
    x.ReceivePEQFromPlot = [&host](qint16 band, qint16 freq, qint16 gain, qint16 flag) {
        if (host.IsOpen()) host.Window().ReceivePEQFromPlot(band, freq, gain, flag);
    };
    x.ReceivePEQFromPlotQ = [&host](qint16 band, qint16 q, qint16 flag) {
        if (host.IsOpen()) host.Window().ReceivePEQFromPlotQ(band, q, flag);
    };
    auto& e = ModEditDevice::Services;
    e.SetLabelCursor = [&host](qint16 flag) {
        if (FrmPlotEdit* plot = host.Window().PlotWindow()) plot->SetLabelCursor(flag);
    };
    e.SetAllPosCursor = [&host](qint16 device, qint16 channel) {
        if (FrmPlotEdit* plot = host.Window().PlotWindow()) plot->SetAllPosCursor(device, channel);
    };
    ModGraph::Services.RefreshPlotEditor = [&host](qint16 device, qint16 channel) {
        host.Window().PlotEditor()->RefreshPlot(device, channel);
    };
    ModImportFdt::PrintExtIR = [&host](qint16 device, qint16 channel) {
        if (FrmPlotEdit* plot = host.Window().PlotWindow()) plot->PrintExtIR(device, channel);
    };
}

// Processing senders, plots and group records -------------------------------------------

void RackpilotApp::WireProcessing() {
    namespace E = ModEditDevice;
    auto& a = ModAeqToRack::Services;
    a.SendInputPeqBypass = E::SendInputPeqBypass;
    a.ApplyInputPeqBypassToLinkedChannels = E::ApplyInputPeqBypassToLinkedChannels;
    a.SendOutputPeqBypass = E::SendOutputPeqBypass;
    a.ApplyOutputPeqBypassToLinkedChannels = E::ApplyOutputPeqBypassToLinkedChannels;
    a.SendFirBypass = E::SendFirBypass;
    a.ApplyFirBypassToLinkedChannels = E::ApplyFirBypassToLinkedChannels;
    a.UpdateLatencyAlignment = E::UpdateLatencyAlignment;
    a.ShowInputPeqBand = E::ShowInputPeqBand;
    a.SendInputPeqBand = E::SendInputPeqBand;
    a.ApplyInputPeqBandToLinkedChannels = E::ApplyInputPeqBandToLinkedChannels;
    a.ShowOutputPeqBand = E::ShowOutputPeqBand;
    a.SendOutputPeqBand = E::SendOutputPeqBand;
    a.ApplyOutputPeqBandToLinkedChannels = E::ApplyOutputPeqBandToLinkedChannels;
    a.SetAllPosCursor = E::RefreshPlotCursors;
    // The edit window is an explicit state: without it there is nothing to show.
    a.InpPeqUploadEQByp = [](qint16 bit) {
        if (E::Views) E::Views->InpPeqUploadEQByp(bit);
    };
    a.OutPeqUploadEQByp = [](qint16 bit) {
        if (E::Views) E::Views->OutPeqUploadEQByp(bit);
    };
    a.OutPeqBypassStatus = [](qint16 state, qint16 entry) {
        if (E::Views)
            E::Views->ButtonStatus(E::EditButton::UCBtnOutPEQByp, 0, state,
                                   ModLanguageStrings::OffOnNames[entry == 0 ? 0 : 1]);  // off, on
    };

    auto& e = ModEditDevice::Services;
    e.GroupHasMember = [](qint16 g, qint16 device, qint16 input) {
        if (g < 0 || g >= ModGroup::kGroupCount || input < 0 || input > 3) return false;
        const GroupRecord& r = ModGroup::GroupTable[g];
        const int m = device * 4 + input;
        return r.InUse == -1 && m >= 0 && m < GroupRecord::kMembers && r.Members[m] == -1;
    };
    e.GroupPeqCount = [](qint16 g) {
        return g >= 0 && g < ModGroup::kGroupCount ? ModGroup::GroupTable[g].PeqCount : qint16(0);
    };

    auto& gr = ModGraph::Services;
    gr.IsAdminEditAllowed = [](qint16 device) { return ModCommon::IsAdminEditAllowed(device); };
    gr.IsLockedAny = [](qint16 device, qint16 n) { return ModCommon::IsLockedAny(device, n); };
    gr.IrShownFlag = [](qint16 device, qint16 channel) -> qint16 {
        if (device < 0 || device >= ModVar::kSlotCount) return 0;
        const auto& shown = ModVar::ChannelIrRecords[std::size_t(device)].Shown;
        return channel >= 0 && channel < qint16(shown.size()) ? shown[channel] : qint16(0);
    };
    gr.GroupPeqBand = [](qint16 g, qint16 b) -> std::array<quint8, 5> {
        if (g < 0 || g >= ModGroup::kGroupCount || b < 0 || b >= GroupRecord::kBands) return {};
        const GroupRecord& r = ModGroup::GroupTable[g];
        return {r.PeqType[b], r.PeqFreqHigh[b], r.PeqFreqLow[b], r.PeqQ[b], r.PeqGain[b]};
    };
    gr.GroupPeqBypass = [](qint16 g) -> quint8 {
        return g >= 0 && g < ModGroup::kGroupCount ? ModGroup::GroupTable[g].PeqBypass : 1;
    };
}

void RackpilotApp::WireTool() {
    // The edit window fills the tool button once it exists.
}

// Hook coverage -------------------------------------------------------------------------

namespace AppHooks {

const std::vector<Awaited>& AwaitedHooks() {
    static const std::vector<Awaited> kAwaited = {
        {"ModAeqToRack::Services.SendFIR", "device edit window (FIR panel)"},
        {"ToolBridge::Button.ToolStarted", "device edit window (tool button)"},
        {"ToolBridge::Button.Status", "device edit window (tool button)"},
        {"ModMainWin::Dialogs.ShowProgramPasswordDialog", "program password dialog"},
        {"ModMainWin::Services.UnloadTestWindow", "test window"},
        {"ModMainWin::Services.RefreshGroupWindow", "group windows"},
        {"ModMainWin::Dialogs.SetGroupMemberAddress", "group windows"},
        {"ModMainWin::Dialogs.ShowAddGroupDialog", "group windows"},
        {"ModEditDevice::Services.RefreshGroupWindow", "group windows"},
        {"ModEditDevice::Services.GroupRefreshActive", "group windows"},
        {"ModGraph::Services.RefreshGroupPlotWindow", "group windows"},
        {"ModGroup::GroupServices.RemoveGroup", "group windows"},
        {"ModGroup::GroupServices.UnloadGroupWindow", "group windows"},
        {"ModGroup::GroupServices.ShowGroupWindow", "group windows"},
        {"ModGroup::GroupServices.InitFrmGroup", "group windows"},
        {"ModGroup::GroupServices.RefreshListFrmGroup", "group windows"},
        {"ModGroup::GroupServices.SendChannelGain", "group windows"},
        {"ModGroup::GroupServices.SendChannelMute", "group windows"},
        {"ModGroup::GroupServices.SendChannelPeqEnable", "group windows"},
        {"ModGroup::GroupServices.ApplyChannelPeqBand", "group windows"},
        {"ModMainWin::Dialogs.LoadProgramFile", "program files"},
        {"ModMainWin::Dialogs.SaveProgramFile", "program files"},
        {"ModMainWin::Dialogs.ShowExportProgram", "program files"},
        {"ModMainWin::Dialogs.ShowStoreDialog", "program memories"},
        {"ModMainWin::Dialogs.SaveRecallKeepValues", "program files"},
        {"ModMainWin::Dialogs.ShowCopyChannelDialog", "channel copy"},
        {"ModMainWin::Dialogs.ChooseBackupFile", "backup and restore"},
        {"ModMainWin::Dialogs.ShowBackupDialog", "backup and restore"},
        {"ModMainWin::Dialogs.ShowRestoreDialog", "backup and restore"},
        {"ModMainWin::Dialogs.ShowPasswordDialog", "password and lock dialog"},
        {"ModMainWin::Dialogs.ShowVersionDialog", "about box"},
        {"ModMainWin::Dialogs.ShowFirmwareUpdate", "firmware window"},
        {"ModMainWin::Dialogs.ShowSettingsDialog", "settings dialog"},
    };
    return kAwaited;
}

bool IsAwaited(const std::string& name) {
    const auto& a = AwaitedHooks();
    return std::any_of(a.begin(), a.end(), [&name](const Awaited& h) { return name == h.Hook; });
}

std::vector<std::string> UnsetHooks(RackpilotApp& app) {
    Hooks::Missing missing;
    ModMainWin::ForEachHook(ModMainWin::Services, missing);
    ModMainWin::ForEachHook(ModMainWin::Dialogs, missing);
    ModAeqToRack::ForEachHook(ModAeqToRack::Services, missing);
    ModEditDevice::ForEachHook(ModEditDevice::Services, missing);
    ModGraph::ForEachHook(ModGraph::Services, missing);
    ModExpandeWin::ForEachHook(ModExpandeWin::Services, missing);
    ModGroup::ForEachHook(ModGroup::GroupServices, missing);
    ModDevice::ForEachHook(ModDevice::CurveStore, missing);
    missing("ModImportFdt::PrintExtIR", ModImportFdt::PrintExtIR);
    missing("ModLanguage::LanguageButtonEnabled", ModLanguage::LanguageButtonEnabled);
    missing("ModLanguageStrings::ApplyMainWindowCaptions",
            ModLanguageStrings::ApplyMainWindowCaptions);
    const ToolButtonHooks noBridge;  // before the load there is no bridge: its hooks count as empty
    ::ForEachHook(app.Bridge() ? app.Bridge()->Button : noBridge, missing);
    return missing.Names;
}

}  // namespace AppHooks
