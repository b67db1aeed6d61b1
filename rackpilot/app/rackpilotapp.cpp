/*
 * Builds the program's windows and joins them through tables of function hooks, so that the main
 * window, the edit window, the group windows, the dialogs and the block routines can call each
 * other without being tied together themselves. The constructor creates the objects, then the Wire
 * methods fill the tables; OnLoaded adds what has to wait for the main window's load. The hooks
 * hold references into these objects, so the destructor empties the tables before it deletes what
 * they point to. The namespace at the end names the hooks that are still empty.
 */
#include "rackpilot/app/rackpilotapp.h"

#include <QAction>
#include <QApplication>
#include <algorithm>
#include <cstring>

#include "common/widgets/uilayout.h"
#include "platform/filedialog.h"
#include "platform/windowplacement.h"
#include "rackpilot/app/appliveviews.h"
#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/blockcmd/editviews.h"
#include "rackpilot/chanfiles/chanfilehooks.h"
#include "rackpilot/chanfiles/chnpreset.h"
#include "rackpilot/chanfiles/peqfile.h"
#include "rackpilot/copych/copychanneldialog.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/editwin/channelfileactions.h"
#include "rackpilot/editwin/crossovereditor.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/editdeviceviews.h"
#include "rackpilot/editwin/editliveviews.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/editwin/eqeditor.h"
#include "rackpilot/editwin/highlowpasseditor.h"
#include "rackpilot/editwin/linkeditor.h"
#include "rackpilot/editwin/pagenavigator.h"
#include "rackpilot/editwin/plotdock.h"
#include "rackpilot/editwin/routingeditor.h"
#include "rackpilot/groups/grouping.h"
#include "rackpilot/groups/groupwindow.h"
#include "rackpilot/groups/groupwindows.h"
#include "rackpilot/link/backupfile.h"
#include "rackpilot/link/connectsequence.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/exchangeoutcome.h"
#include "rackpilot/link/failurenotice.h"
#include "rackpilot/link/grouprecord.h"
#include "rackpilot/link/groupservices.h"
#include "rackpilot/link/hooks.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/lockrules.h"
#include "rackpilot/link/projectslot.h"
#include "rackpilot/link/sharedwindowstate.h"
#include "rackpilot/mainwin/adddevicedialog.h"
#include "rackpilot/mainwin/autoupdates.h"
#include "rackpilot/mainwin/connectdialog.h"
#include "rackpilot/mainwin/connectionmodedialog.h"
#include "rackpilot/mainwin/devicetilewidget.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/mainwin/discovery.h"
#include "rackpilot/mainwin/lostreplywatch.h"
#include "rackpilot/mainwin/mainactionswiring.h"
#include "rackpilot/mainwin/mainmenus.h"
#include "rackpilot/mainwin/mainstate.h"
#include "rackpilot/mainwin/meterpoll.h"
#include "rackpilot/mainwin/rackmainwindow.h"
#include "rackpilot/mainwin/searchdialog.h"
#include "rackpilot/mainwin/toolbridge.h"
#include "rackpilot/plots/channelplotwindow.h"
#include "rackpilot/plots/plotdocking.h"
#include "rackpilot/plots/responseplot.h"
#include "rackpilot/programs/backupdialog.h"
#include "rackpilot/programs/exportprogramdialog.h"
#include "rackpilot/programs/programfile.h"
#include "rackpilot/programs/programmemorydialog.h"
#include "rackpilot/programs/programpassworddialog.h"
#include "rackpilot/programs/restoredialog.h"
#include "rackpilot/settings/aboutdialog.h"
#include "rackpilot/settings/dspwritewindow.h"
#include "rackpilot/settings/firmwareloader.h"
#include "rackpilot/settings/formtestread.h"
#include "rackpilot/settings/fwupdatedemo.h"
#include "rackpilot/settings/passworddialog.h"
#include "rackpilot/settings/settingsdialog.h"
#include "rackpilot/widgets/editpagebar.h"

namespace {
// The slot operations' views with the group windows' members served by the group windows.
class GroupDeviceViews : public EditDeviceViews {
public:
    // Only the two group members are answered here, the rest stays with EditDeviceViews. The group
    // windows are held by reference and have to outlive this object.
    GroupDeviceViews(DeviceSlots::DeviceViews& next, EditWindowHost& host, GroupWindowSet& groups)
        : EditDeviceViews(next, host), m_groups(groups) {}
    void RefreshGroupMemberNames() override { m_groups.RefreshMemberNames(); }
    void SetGroupWindowsEnabled(bool enabled) override { m_groups.SetEnabled(enabled); }

private:
    GroupWindowSet& m_groups;
};
}  // namespace

// The order of creation matters. The edit window and the group windows are given state of the main
// window, the live views need all three, and the Wire methods bind the object behind
// m_editLiveViews by reference, so it must exist before the first of them runs.
RackpilotApp::RackpilotApp()
    : m_main(std::make_unique<RackMainWindow>(m_folders)),
      m_searchRange(SearchDialog::kDefaultRange) {
    // Every window the program shows starts whole on the screen.
    m_screenGuard = std::make_unique<Platform::ScreenGuard>();
    // Needs the application object, so QApplication has to be created before this class.
    qApp->installEventFilter(m_screenGuard.get());
    // A save asks before it replaces a file, in the language shown.
    Platform::SetReplaceQuestion([&table = m_main->Language.Texts.Table](const QString& fileName) {
        // The file name stands on its own line above the question. The text is looked up each time
        // the question is asked, not once when it is set.
        return fileName + QStringLiteral("\r\n") + table.Text("StrReplaceFile");
    });
    // A function that makes loaders, not a loader: it is called each time the firmware window
    // opens, so each window gets its own and a replaced function counts from the next opening.
    FirmwareLoaders = [] { return std::make_unique<Platform::UnavailableFirmwareLoader>(); };
    // The hook tables passed here are still empty; the Wire methods below fill them.
    m_edit = std::make_unique<EditWindowHost>(
        std::make_unique<DeviceEditWindow>(m_main->Shared(), m_main->Slots(), m_folders, m_locale,
                                           m_main->Tool, m_main->Curves, m_channelFiles,
                                           m_plotServices, m_blockServices, m_main->Services,
                                           m_main->Dialogs, m_main->Language.Texts),
        m_main.get());
    // The two functions are the group windows' way back into the program: one opens a member's
    // channel in the edit window, the other marks the member's tile while its row is pressed.
    m_groups = std::make_unique<GroupWindowSet>(
        m_main.get(), m_main->Groups, m_main->Curves, m_blockServices, m_main->Dialogs,
        m_main->Language.Texts,
        [this](qint16 device, qint16 channel) { OpenGroupMember(device, channel); },
        [this](qint16 device, bool shown) { HighlightGroupMemberTile(device, shown); });
    m_liveViews = std::make_unique<AppLiveViews>(*m_main, *m_groups);
    // Joins the main window's views with the edit window. From here on this object is the one
    // handed out, so the edit window, the group windows and the hooks share the same views.
    m_editLiveViews = std::make_unique<EditLiveViews>(*m_liveViews, m_edit->Window());
    m_edit->Window().Live = m_editLiveViews.get();
    m_groups->SetLiveViews(*m_editLiveViews);
    WireMainWindow();
    WireEditWindow();
    WireGroups();
    WireDialogs();
    WirePrograms();
    WireProcessing();
    // Made after the wiring because WireMainWindow assigns DeviceHooks as a whole: anything put
    // into that table earlier would be lost.
    m_lostReplyWatch = std::make_unique<LostReplyWatch>(
        m_main->Shared(), m_main->Curves.DeviceHooks, *m_editLiveViews);
    // Only stored here; it runs when the main window calls it.
    m_main->Loaded = [this] { OnLoaded(); };
}

// Takes the program apart from the users down to what they use: first the watch and the group
// windows, then the hook tables and views, then the edit window, and the main window last, because
// the others were given references to its state.
RackpilotApp::~RackpilotApp() {
    m_lostReplyWatch.reset();
    FailureNotice::Clear();
    BlockCommands::ForgetUnfinishedLoads();
    // These hooks refer to the group windows deleted on the next line, so a call after that would
    // reach a destroyed object.
    m_main->GroupServices = {};
    m_groups.reset();
    m_testWindow.reset();
    m_testReadWindow.reset();
    m_edit->Shutdown();
    // The pointer is global and may have been set to something else since; it goes back to the
    // main window only while it equals the views object held here.
    if (DeviceSlots::Views == m_editDeviceViews.get()) DeviceSlots::Views = m_main.get();
    m_edit->Window().SlotViews = nullptr;
    // The bridge was given the main window's server and curves and the live views, so it goes
    // while these still exist.
    m_bridge.reset();
    m_main->Services = {};
    m_main->Dialogs = {};
    m_blockServices = {};
    m_main->Curves.Services = {};
    m_main->GroupServices = {};
    m_plotServices = {};
    m_channelFiles = {};
    // The question refers to the text table inside the main window and must not stay set once that
    // is deleted.
    Platform::SetReplaceQuestion(nullptr);
    m_main->Curves.DeviceHooks = {};
    // Cleared before the live views are deleted on the next line, so the edit window is not left
    // pointing at them.
    m_edit->Window().Live = nullptr;
    m_editLiveViews.reset();
    m_edit.reset();
    m_main.reset();
}

void RackpilotApp::OnLoaded() {
    // The main window's load made itself the slot operations' views; the edit window joins.
    m_editDeviceViews = std::make_unique<GroupDeviceViews>(*m_main, *m_edit, *m_groups);
    // Has to come after the main window has set this pointer to itself, or that assignment would
    // replace this one. The edit window gets the same object, so both work on the same views.
    DeviceSlots::Views = m_editDeviceViews.get();
    m_edit->Window().SlotViews = m_editDeviceViews.get();
    // The load completes the menus and starts the bridge server.
    InstallMainActions(*m_main);
    // Without a server no bridge is made, and WireTool then returns without doing anything.
    if (m_main->Server)
        m_bridge = std::make_unique<ToolBridge>(*m_main->Server, m_main->Tool, m_folders,
                                                m_main->Curves, m_main->Slots(), m_blockServices,
                                                *m_editLiveViews, m_main->Language.Table());
    WireTool();
}

// Main window, discovery, tiles ---------------------------------------------------------

void RackpilotApp::WireMainWindow() {
    RackMainWindow& w = *m_main;
    AnnounceServices announce;
    // Reads DeviceHooks when a device is announced, not now: the table is assigned only further
    // down.
    announce.InitNewDevice = [&w](qint16 slot) {
        DeviceSlots::InitNewDevice(w.Curves.DeviceHooks, slot);
    };
    announce.AeqConnected = [&w] { return w.Tool.AeqConnected == -1; };
    const DiscoveryControl discovery = MakeDiscovery(
        w, w.Shared(), w.Discovery, w.Services, w.Curves.DeviceHooks, w.Language.Table(), announce);

    // Replaces the whole table, so hooks added to it singly have to be set after this line.
    w.Curves.DeviceHooks = PlotCurves::StoreHooks(w.Curves);

    auto& s = m_main->Services;
    // The local discovery object ends with this method; the functions copied into Services are
    // what remains of it.
    s.CreateDiscovery = discovery.Create;
    s.StartDiscovery = discovery.Start;
    s.StopDiscovery = discovery.Stop;
    AutoUpdates::LiveViews& live = *m_editLiveViews;
    // The live views are bound as an object, not through the smart pointer. They therefore have to
    // exist when this method runs, and Services has to be emptied before they are deleted.
    s.MeterTick = [this, &w, &live] {
        MeterPoll::TimerVuMeter_Timer(w.Curves, m_blockServices, live, &w.TimerVuMeter);
    };
    // The owner number given when a popup opens selects the handler for its choice. A handler gets
    // the chosen item and the popup's argument; the argument has no name where it is not needed.
    w.Dialogs.PopupHandlers[RackMainWindow::kUnitPopupOwner] = [&w, &live](qint16 i, qint16) {
        w.UnitOutAmpItemSelected(i, live);
    };
    w.Dialogs.PopupHandlers[MainActions::kOwnerAddDevice] = [](qint16 i, qint16) {
        AddDeviceDialog::PopupItemSelected(i);
    };
    // The dialog lives on the stack and exec returns only when it is closed, so the references
    // passed to it need to last no longer than this call.
    s.ShowConnectDialog = [&w](qint16 slot) {
        ConnectDialog dialog(w.Discovery, w.Groups, w.GroupServices, w.Dialogs, w.Curves, slot,
                             w.Language.Table(), &w);
        dialog.exec();
    };
    s.ShowChangeIpDialog = [&w](qint16 slot) {
        ConnectionModeDialog dialog(slot, w.Groups, w.Tiles(), w.Dialogs, w.Language.Table(), &w);
        dialog.exec();
    };
    s.SendMute = [this](qint16 slot, qint16 channel) {
        BlockCommands::SendMute(m_blockServices, &m_edit->Window(), slot, channel);
    };
    s.SendStandby = [](qint16 slot) { BlockCommands::SendStandby(slot); };
    // One engineering window at a time; each opening starts it afresh.
    s.ShowTestWindow = [this] {
        // An existing window is raised only while the shared flag is set as well. With the flag
        // back at 0 the old object is replaced by a new window.
        if (m_main->Shared().TestFormShown != 0 && m_testWindow) {
            m_testWindow->raise();
            m_testWindow->activateWindow();
            return;
        }
        m_testWindow = std::make_unique<DspWriteWindow>(m_main->Shared(), m_main->Slots());
        m_testWindow->resize(UiLayout::Px(4395), UiLayout::Px(6405));
        // The two windows have different types, so one side is cast to give the choice a common
        // pointer type.
        QWidget* owner = m_edit->IsOpen() ? static_cast<QWidget*>(&m_edit->Window()) : m_main.get();
        // Comes after the resize, because placing cuts and moves the size it finds, and before the
        // show, because the screen guard centres a window nobody has placed.
        Platform::PlaceBeside(m_testWindow.get(), owner);
        m_testWindow->show();
        // Set last, once the new window is on screen and the old one, if there was one, has been
        // deleted by the assignment above.
        m_main->Shared().TestFormShown = -1;
    };
    // The read-back window, opened the same way; it polls while open, so it never outlives
    // the edit window it was opened from.
    s.ShowTestReadWindow = [this] {
        // Goes by visibility, not by a shared flag: a window that was closed still exists as an
        // object but is not visible, and is then replaced.
        if (m_testReadWindow && m_testReadWindow->isVisible()) {
            m_testReadWindow->raise();
            m_testReadWindow->activateWindow();
            return;
        }
        m_testReadWindow = std::make_unique<FormTestRead>(m_main->Slots());
        QWidget* owner = m_edit->IsOpen() ? static_cast<QWidget*>(&m_edit->Window()) : m_main.get();
        Platform::PlaceBeside(m_testReadWindow.get(), owner);
        m_testReadWindow->show();
    };
    // Serves both windows. The flag is cleared even if no window exists, so the next
    // ShowTestWindow starts with a new one.
    s.UnloadTestWindow = [this] {
        if (m_testWindow) m_testWindow->close();
        m_testWindow.reset();
        m_main->Shared().TestFormShown = 0;
        m_testReadWindow.reset();
    };
}

void RackpilotApp::WireDialogs() {
    RackMainWindow& w = *m_main;
    auto& d = w.Dialogs;
    d.PopupGenericMenu = [&w](int x, int y, qint16 owner, qint16 arg,
                              const MainWindowState::GenericMenuItems& items) {
        ShowGenericMenu(w, x, y, owner, arg, items);
    };
    d.RefreshTileLanguage = [&w](qint16 slot) {
        DeviceTileWidget* tile = w.Tile(slot);
        if (!tile) return;
        tile->RefreshLanguage(slot);
        // Runs after the language refresh, so the current status has the last word on what the
        // tile shows.
        DeviceSlots::RefreshTileStatus(slot);
    };
    // Tells two outcomes apart: no value means that no search was run, while a search that found
    // nothing still returns its results.
    d.ShowSearchDialog = [this, &w]() -> std::optional<DeviceTables::SearchResults> {
        SearchDialog dialog(m_searchRange, w.Language.Table(), &w);
        dialog.exec();
        if (!dialog.Searched()) return std::nullopt;
        return dialog.Results();
    };
}

// Program memories, program files, locks and program passwords. Each dialog runs with the meter
// poll and the announce handling held off.

namespace {
// Marks the link busy for the length of a block and then restores the value found, not 0. Scopes
// can therefore be nested: with Busy already at -1 an inner scope stores -1 and puts -1 back, and
// the link stays busy until the outer one ends. Early returns are covered too.
class BusyScope {
public:
    BusyScope() : m_before(DeviceLink::Busy) { DeviceLink::Busy = -1; }
    ~BusyScope() { DeviceLink::Busy = m_before; }

private:
    qint16 m_before;
};
}  // namespace

void RackpilotApp::WirePrograms() {
    RackMainWindow& w = *m_main;
    auto& d = m_main->Dialogs;
    d.ShowStoreDialog = [this, &w](qint16 dev, bool store) {
        // Tested before the busy mark is set, so a wrong slot leaves the link as it was and opens
        // nothing.
        if (!DeviceTables::IsValidSlot(dev)) return;
        const BusyScope busy;
        ProgramMemoryDialog dialog(dev, store, {w.PresetMenu, &w.PresetMenuItem}, *m_editLiveViews,
                                   w.Curves, w.Language.Texts, &w);
        // The main window's program-number items choose a memory of the open dialog.
        for (int k = 0; k < 5; ++k)
            for (std::size_t i = 0; i < w.PresetMenuItem[k].size(); ++i)
                QObject::connect(w.PresetMenuItem[k][i], &QAction::triggered, &dialog,
                                 [&dialog, k, i] { dialog.PresetMenuItemSelected(qint16(10 * k + i)); });
        // The items connected above send ten times the menu number plus the row: row 3 of menu 2
        // arrives as 23. The dialog is also the context of these connections, so Qt ends them when
        // it is destroyed and a later click cannot reach it.
        dialog.exec();
    };
    // An invalid slot gives a default answer. After a dialog the first field is true however it
    // was closed, so the caller has to look at the choice itself.
    d.ShowExportProgram = [&w](qint16 dev) -> MainWindowState::ExportAnswer {
        if (!DeviceTables::IsValidSlot(dev)) return {};
        ExportProgramDialog dialog(dev, w.Language.Texts, &w);
        dialog.exec();
        return {true, dialog.Choice()};
    };
    // Takes no slot: the device is the one current at the moment of opening.
    d.ShowProgramPasswordDialog = [&w] {
        ProgramPasswordDialog dialog(w.Slots().CurrentDevice, w.Language.Table(), &w);
        dialog.exec();
    };
    d.SaveProgramFile = [this, &w](qint16 dev,
                                   const std::optional<MainWindowState::ExportChoice>& choice) {
        // The result is formed before this scope ends, so the whole save, including any question
        // it asks, runs with the link busy.
        const BusyScope busy;
        return BlockCommands::SaveProgramFile(m_folders.AppPath, dev, choice, w.Language.Table());
    };
    d.LoadProgramFile = [this, &w](qint16 dev) {
        const BusyScope busy;
        return BlockCommands::LoadProgramFile(w.Curves, m_folders.AppPath, dev, *m_editLiveViews);
    };
    // Needs nothing of the program's state, so it captures nothing; the program image is changed
    // in place.
    d.SaveRecallKeepValues = [](qint16 dev, DeviceTables::ProgramImage& program) {
        BlockCommands::SaveRecallKeepValues(dev, program);
    };
    // Channel presets and PEQ/target files of the edit window's channel; its buttons hold the
    // link busy around them.
    auto& f = m_channelFiles;
    f.SaveChannelPreset = [this, &w](qint16 dev, qint16 ch) {
        return ChannelPresets::SaveChannelPreset(m_folders.AppPath, dev, ch, w.Language.Table());
    };
    f.LoadChannelPreset = [this, &w](qint16 dev, qint16 ch) {
        return ChannelPresets::LoadChannelPreset(w.Curves, m_folders.AppPath, dev, ch,
                                                 *m_editLiveViews);
    };
    f.SavePeqFile = [this, &w](qint16 dev, qint16 ch, qint16 kind) {
        return BlockCommands::SavePeqFile(m_folders.AppPath, dev, ch, kind, w.Language.Table());
    };
    f.LoadPeqFile = [this, &w](qint16 dev, qint16 ch, qint16 kind) {
        return BlockCommands::LoadPeqFile(w.Curves, m_blockServices, &m_edit->Window(),
                                          m_folders.AppPath, dev, ch, kind, w.Language.Table());
    };
    // The device number is not used. The backup lies in the shared window state, where the backup
    // and restore dialogs below find it.
    d.ChooseBackupFile = [this, &w](qint16) {
        return DeviceSlots::SaveBackup(w.Shared().Backup, m_folders.AppPath, w.Language.Table());
    };
    d.ShowBackupDialog = [&w](qint16 dev) {
        if (!DeviceTables::IsValidSlot(dev)) return;
        const BusyScope busy;
        BackupDialog dialog(dev, w.Shared().Backup, w.Language.Table(), &w);
        dialog.exec();
    };
    d.ShowRestoreDialog = [this, &w](qint16 dev) {
        if (!DeviceTables::IsValidSlot(dev)) return;
        const BusyScope busy;
        RestoreDialog dialog(m_folders.AppPath, dev, *m_editLiveViews, w.Curves, w.Shared().Backup,
                             &w);
        dialog.exec();
    };
    // Modal over the edit window it is opened from; the toolbar holds the link busy.
    d.ShowCopyChannelDialog = [this, &w](qint16 dev) {
        if (!DeviceTables::IsValidSlot(dev)) return;
        // Chosen at each call, because the edit window may have been opened or closed since the
        // wiring.
        QWidget* parent = m_edit->IsOpen() ? static_cast<QWidget*>(&m_edit->Window()) : &w;
        CopyChannelDialog dialog(dev, *m_editLiveViews, w.Curves, m_main->Language.Texts, parent);
        dialog.exec();
    };
}

// The one device edit window: opened by a tile's EDIT, re-targeted by the connect dialog and
// the language switch, the block routines' views.

void RackpilotApp::WireEditWindow() {
    // The host exists for the whole run while its window opens and closes. The hooks keep the host
    // and ask for the window's state at each call, so they can be set once, before anything is
    // open.
    EditWindowHost& host = *m_edit;
    auto& s = m_main->Services;
    // The opener docks the plot window: back from floating before the edit window changes
    // device, and into the plot frame when it is not shown yet.
    s.ShowEditWindow = [this](qint16 slot) { ShowEditWindowDocked(slot); };
    s.BringEditWindowToFront = [&host](qint16 slot) { host.BringToFront(slot); };
    auto& d = m_main->Dialogs;
    // Shows the window directly, without the docking steps that ShowEditWindow takes.
    d.InitEditGui = [&host](qint16 slot) { host.Show(slot); };
    // The one window shows one device. A title for another slot is dropped, otherwise the window
    // would carry the name of a device it does not show.
    d.SetEditTitle = [&host](qint16 slot, const QString& title) {
        if (host.IsOpen() && slot == host.Window().Slots.CurrentDevice)
            host.Window().setWindowTitle(title);
    };

    // The channel response window lives as long as the edit window; it is created on first use.
    auto& x = m_plotServices;
    // A closed edit window has no frame to offer, so the answer is null and the caller must be
    // ready for it.
    x.FrameParPlot = [&host]() -> QWidget* {
        return host.IsOpen() ? host.Window().FrameParPlot : nullptr;
    };
    x.MainWindow = [this]() -> QWidget* { return m_main.get(); };
    x.PlotClickView = [&host] {
        if (host.IsOpen()) host.Window().Dock().PlotClickView();
    };
    x.ReceivePEQFromPlot = [&host](qint16 band, qint16 freq, qint16 gain, qint16 flag) {
        if (host.IsOpen()) host.Window().Eq().ReceivePEQFromPlot(band, freq, gain, flag);
    };
    x.ReceivePEQFromPlotQ = [&host](qint16 band, qint16 q, qint16 flag) {
        if (host.IsOpen()) host.Window().Eq().ReceivePEQFromPlotQ(band, q, flag);
    };
    // Either lock is enough to hold the handles.
    x.HandlesLocked = [&host] {
        return host.Window().PlotHandleUiLock || host.Window().PlotHandleEqLock;
    };
    auto& e = m_blockServices;
    // The plot window is created on first use; until then the pointer is null and there is no
    // cursor to set.
    e.SetLabelCursor = [&host](qint16 flag) {
        if (ChannelPlotWindow* plot = host.Window().PlotWindow()) plot->SetLabelCursor(flag);
    };
    e.SetAllPosCursor = [&host](qint16 device, qint16 channel) {
        if (ChannelPlotWindow* plot = host.Window().PlotWindow())
            plot->SetAllPosCursor(device, channel);
    };
    m_main->Curves.Services.RefreshPlotEditor = [&host](qint16 device, qint16 channel) {
        host.Window().PlotEditor()->RefreshPlot(device, channel);
    };
    // The plot-type selectors of the edit window's, the view-all and the group windows' plots.
    for (qint16 owner : {ResponsePlot::kOwnerEditPlot, ResponsePlot::kOwnerViewAll,
                         ResponsePlot::kOwnerGroupPlot})
        d.PopupHandlers[owner] = [](qint16 i, qint16) { ResponsePlot::PopupItemSelected(i); };
    // The crossover section's popups: mode, FIR window, the six slope selectors.
    DeviceEditWindow& w = host.Window();
    // The number must equal the owner given when the popup is opened, else the choice goes to
    // another handler or to none.
    d.PopupHandlers[4] = [&w](qint16 i, qint16) { w.Crossover().XoverModeSelectedItem(i); };
    d.PopupHandlers[5] = [&w](qint16 i, qint16) { w.Crossover().WinTypeSelectedItem(i); };
    // The owner is captured by value, since the loop variable changes and is gone afterwards. It
    // is passed on because it tells the six selectors apart.
    for (qint16 owner = 8; owner <= 13; ++owner)
        d.PopupHandlers[owner] = [&w, owner](qint16 i, qint16) {
            w.HighLowPass().HpLpItemSelected(owner, i);
        };
    // The EQ mode, routing source, speaker drive and input source popups.
    d.PopupHandlers[DeviceEditWindow::kOwnerEqMode] = [&w](qint16 i, qint16) {
        w.Eq().EqModeSelectedItem(i);
    };
    // The order turns round here: the handler receives the item first, while the routing editor
    // takes the source first. The speaker drive and input source handlers below do the same.
    d.PopupHandlers[DeviceEditWindow::kOwnerRoutingSource] = [&w](qint16 i, qint16 source) {
        w.Routing().SrcRoutSelectedItem(source, i);
    };
    d.PopupHandlers[DeviceEditWindow::kOwnerSpeakerDrive] = [&w](qint16 i, qint16 output) {
        w.Links().SpeakerDriveSelectedItem(output, i);
    };
    d.PopupHandlers[DeviceEditWindow::kOwnerInputSource] = [&w](qint16 i, qint16 pair) {
        w.Routing().InpSrcSelectedItem(pair, i);
    };
    // Modal over the edit window it is opened from (the main window when none is open).
    d.ShowSettingsDialog = [this, &host](qint16 device, bool powerSavePage) {
        QWidget* parent = host.IsOpen() ? static_cast<QWidget*>(&host.Window()) : m_main.get();
        SettingsDialog dialog(device, powerSavePage, m_main->Groups, m_main->Dialogs,
                              m_main->Curves.DeviceHooks, *m_editLiveViews, m_main->Language.Texts,
                              parent);
        dialog.exec();
    };
    // Modal with the link marked busy.
    d.ShowPasswordDialog = [this, &host](qint16 device, int mode) {
        QWidget* parent = host.IsOpen() ? static_cast<QWidget*>(&host.Window()) : m_main.get();
        // The inner block destroys the dialog before Busy goes back to 0, so its clean-up still
        // runs with the link marked. The firmware and version windows below follow the same
        // pattern.
        DeviceLink::Busy = -1;
        {
            PasswordDialog dialog(device, qint16(mode), m_main->Curves.DeviceHooks,
                                  *m_editLiveViews, m_main->Language.Table(), parent);
            // Below the toolbar, at the button that opened it.
            const int button = mode == 0    ? EditToolbar::UiLock
                               : mode == 1  ? EditToolbar::Login
                               : mode == 10 ? EditToolbar::FrontPanelLock
                                            : -1;
            // Modes other than 0, 1 and 10 give -1 and leave the dialog unplaced, as does a closed
            // edit window or a missing caption. The test for -1 comes before the array is indexed.
            if (host.IsOpen() && button >= 0 && host.Window().ToolbarCaptions[button])
                dialog.PlaceBelowToolbar(host.Window().ToolbarCaptions[button]);
            dialog.exec();
        }
        DeviceLink::Busy = 0;  // the toolbar button that opened it shows the new state
    };
    // Modal with the link busy and its own failure boxes held back. A loader that can flash
    // leaves the device off-line (released for the load); one that cannot leaves it connected.
    d.ShowFirmwareUpdate = [this, &host](qint16 device) {
        QWidget* parent = host.IsOpen() ? static_cast<QWidget*>(&host.Window()) : m_main.get();
        DeviceLink::Busy = -1;
        {
            // Declared before the window and so destroyed after it: failures while the window
            // closes are still held back.
            const ExchangeOutcome::Quiet quiet;
            FwUpdateDemo window(device, FirmwareLoaders(), m_main->Language.Table(), parent);
            window.exec();
        }
        DeviceLink::Busy = 0;
    };
    d.ShowVersionDialog = [this, &host](qint16 device) {
        QWidget* parent = host.IsOpen() ? static_cast<QWidget*>(&host.Window()) : m_main.get();
        DeviceLink::Busy = -1;
        {
            AboutDialog dialog(device, m_main->Language.Table(), parent);
            dialog.exec();
        }
        DeviceLink::Busy = 0;
    };
}

// Group records and plot services of the block routines ---------------------------------

void RackpilotApp::WireProcessing() {
    const Grouping::GroupState& groupState = m_main->Groups;
    auto& e = m_blockServices;
    e.GroupHasMember = [&groupState](qint16 g, qint16 device, qint16 input) {
        // The input is checked on its own because the member number alone would hide a wrong one:
        // input 5 of device 1 gives 1 * 4 + 5 = 9, which is input 1 of device 2. The device needs
        // no check of its own, as a wrong one puts the member number outside the table.
        if (g < 0 || g >= Grouping::kGroupCount || input < 0 || input > 3) return false;
        const GroupRecord& r = groupState.GroupTable[g];
        const int m = device * 4 + input;
        return r.InUse == -1 && m >= 0 && m < GroupRecord::kMembers && r.Members[m] == -1;
    };
    e.GroupPeqCount = [&groupState](qint16 g) {
        return g >= 0 && g < Grouping::kGroupCount ? groupState.GroupTable[g].PeqCount : qint16(0);
    };

    // WireEditWindow and WireGroups put hooks into this table too. Fields are set one by one,
    // since assigning the whole table here would drop theirs.
    auto& gr = m_main->Curves.Services;
    gr.IsAdminEditAllowed = [](qint16 device) { return LockRules::IsAdminEditAllowed(device); };
    gr.IsLockedAny = [](qint16 device, qint16 n) { return LockRules::IsLockedAny(device, n); };
    // A device or channel outside the tables counts as not shown.
    gr.IrShownFlag = [](qint16 device, qint16 channel) -> qint16 {
        if (device < 0 || device >= DeviceTables::kSlotCount) return 0;
        const auto& shown = DeviceTables::ChannelIrRecords[std::size_t(device)].Shown;
        return channel >= 0 && channel < qint16(shown.size()) ? shown[channel] : qint16(0);
    };
    // The bytes come in a fixed order: type, high and low frequency byte, Q, gain. A wrong group
    // or band gives five zeros.
    gr.GroupPeqBand = [&groupState](qint16 g, qint16 b) -> std::array<quint8, 5> {
        if (g < 0 || g >= Grouping::kGroupCount || b < 0 || b >= GroupRecord::kBands) return {};
        const GroupRecord& r = groupState.GroupTable[g];
        return {r.PeqType[b], r.PeqFreqHigh[b], r.PeqFreqLow[b], r.PeqQ[b], r.PeqGain[b]};
    };
    // Unlike the other fallbacks this one is 1, so a group outside the table reads as bypassed.
    gr.GroupPeqBypass = [&groupState](qint16 g) -> quint8 {
        return g >= 0 && g < Grouping::kGroupCount ? groupState.GroupTable[g].PeqBypass : 1;
    };
}

// Channel groups: the fan-out, the group windows and the add-group dialog -----------------

void RackpilotApp::WireGroups() {
    GroupWindowSet& groups = *m_groups;
    Grouping::GroupState& groupState = m_main->Groups;
    PlotCurves::CurveStore& curves = m_main->Curves;
    auto& gs = m_main->GroupServices;
    const BlockCommands::ServiceHooks& blockServices = m_blockServices;
    // A local pointer, so the hooks below capture it by value. The references beside it are safe
    // to capture by reference, because they stand for objects that outlive this method.
    BlockCommands::EditViews* const editViews = &m_edit->Window();
    // The hook takes only a group number; the group state, the services and the edit window's
    // views that the work needs are bound here. The sending hooks below are built the same way.
    gs.RemoveGroup = [&groupState, &blockServices, editViews](qint16 g) {
        Grouping::RemoveGroup(groupState, blockServices, editViews, g);
    };
    gs.UnloadGroupWindow = [&groups](qint16 g) { groups.UnloadGroupWindow(g); };
    gs.ShowGroupWindow = [&groups](qint16 g) { groups.ShowGroupWindow(g); };
    gs.InitGroupWindow = [&groups](qint16 g) { groups.InitGroupWindow(g); };
    gs.RefreshGroupList = [&groups](qint16 g, qint16 d) { groups.RefreshGroupList(g, d); };
    gs.SendChannelGain = [&groupState, editViews](qint16 g, qint16 s, qint16 i) {
        Grouping::SendChannelGain(groupState, editViews, g, s, i);
    };
    gs.SendChannelMute = [&groupState, &blockServices, editViews](qint16 g, qint16 s, qint16 i) {
        Grouping::SendChannelMute(groupState, blockServices, editViews, g, s, i);
    };
    gs.SendChannelPeqEnable = [&groupState, &curves, &blockServices, editViews](qint16 g, qint16 s,
                                                                                qint16 i) {
        Grouping::SendChannelPeqEnable(groupState, curves, blockServices, editViews, g, s, i);
    };
    gs.ApplyChannelPeqBand = [&groupState, &curves, editViews](qint16 g, qint16 s, qint16 i,
                                                               qint16 b) {
        Grouping::ApplyChannelPeqBand(groupState, curves, editViews, g, s, i, b);
    };
    // The main window's hook only refreshes the list of one device, the same call as
    // RefreshGroupList above.
    m_main->Services.RefreshGroupWindow = [&groups](qint16 g, qint16 d) {
        groups.RefreshGroupList(g, d);
    };
    auto& d = m_main->Dialogs;
    d.SetGroupMemberAddress = [&groups](qint16 g, qint16 m, const QString& address) {
        groups.SetMemberAddress(g, m, address);
    };
    d.ShowAddGroupDialog = [&groups] { groups.ShowAddGroupDialog(); };
    auto& e = m_blockServices;
    // Has the same name as the main window's hook but does something else: it takes just the group
    // and goes through Grouping, which gets the group state, the curves and the window set.
    e.RefreshGroupWindow = [&groupState, &curves, &groups](qint16 g) {
        Grouping::RefreshGroupWindow(groupState, curves, groups, g);
    };
    // Read at each call, so it tells whether a refresh is running at that moment.
    e.GroupRefreshActive = [&groups] { return groups.State().RefreshingGroupWindow; };
    curves.Services.RefreshGroupPlotWindow = [&groups](qint16 g) { groups.RefreshPlot(g); };
}

// The opener docks the plot window: back from floating before the edit window changes device,
// and into the plot frame when it is not shown yet.
void RackpilotApp::ShowEditWindowDocked(qint16 slot) {
    EditWindowHost& host = *m_edit;
    ChannelPlotWindow* plot = host.Window().PlotWindow();
    if (plot && host.IsOpen() && host.Window().Dock().State().DockState == 2) plot->Expander();
    host.Show(slot);
    // Fetched again because the plot window is created on first use: the pointer from before the
    // show may have been null.
    plot = host.Window().PlotWindow();
    // A plot that is already visible stays where it is. The frame is null if the edit window did
    // not open.
    if (plot && !plot->isVisible())
        PlotDocking::DockWindow(plot, host.IsOpen() ? host.Window().FrameParPlot : nullptr,
                                host.Window().Dock().State());
}

// A member channel into the edit window: the window serves one device, so another device's
// open edit state is closed first; an open window of the device only changes its page. A
// window opened here docks its plot and takes the focus, as EDIT opens it.
void RackpilotApp::OpenGroupMember(qint16 device, qint16 channel) {
    // Slot 0 is not accepted here, devices start at 1; channels run from 0 to 3. Anything else is
    // ignored.
    if (device < 1 || device >= DeviceTables::kSlotCount || channel < 0 || channel > 3) return;
    DeviceEntry& entry = DeviceTables::DeviceTable[device];
    if (entry.EditOpen == -1) {
        // The page changes only if another channel is shown, so pressing the member already open
        // just brings the window forward.
        if (m_main->Slots().EditChannel[device] != channel && m_edit->IsOpen()) {
            DeviceEditWindow& w = m_edit->Window();
            w.Pages().ChangePages(device, channel);
            // The channel is read back from the slot state, not taken from the argument, so the
            // bar follows what the page change left there.
            w.PageBar->Upload(m_main->Slots().EditChannel[device], 0);
        }
        m_edit->BringToFront(device);
        return;
    }
    // One edit window means at most one other open device, so the search stops at the first. Its
    // record and its tile are reset here because the window is about to serve another device.
    for (qint16 v = 1; v < DeviceTables::kSlotCount; ++v) {
        DeviceEntry& other = DeviceTables::DeviceTable[v];
        if (v == device || other.EditOpen != -1) continue;
        other.EditOpen = 0;
        other.EditWindow = 255;
        if (DeviceTileWidget* tile = m_main->Tile(v)) tile->ShowEditState(false);
        break;
    }
    // Stored before the window is shown, so the slot state already names the wanted channel while
    // it opens.
    m_main->Slots().EditChannel[device] = channel;
    ShowEditWindowDocked(device);
    // Marked open only after the window is shown. From then on a further call for this device
    // takes the short way at the top.
    entry.EditOpen = -1;
    if (DeviceTileWidget* tile = m_main->Tile(device)) tile->ShowEditState(true);
    m_edit->BringToFront(device);
}

// While a member row is pressed its device's tile shows a hatched mark over the whole tile.
void RackpilotApp::HighlightGroupMemberTile(qint16 device, bool shown) {
    if (device < 1 || device >= DeviceTables::kSlotCount) return;
    DeviceTileWidget* tile = m_main->Tile(device);
    if (!tile) return;
    // The mark is a direct child of the tile and is found by its name, so no pointer has to be
    // kept here. Children deeper in the tile are not searched.
    auto* shape = tile->findChild<ColorShape*>(kTileHighlightName, Qt::FindDirectChildrenOnly);
    // The mark is hidden, not deleted, and the next press uses it again. If none was ever made
    // there is nothing to do.
    if (!shown) {
        if (shape) {
            shape->SetHatched(false);
            shape->hide();
        }
        return;
    }
    if (!shape) {
        // The tile becomes the parent and deletes the mark with itself. Name and colours are
        // needed only once, at creation.
        shape = new ColorShape(tile);
        shape->setObjectName(kTileHighlightName);
        shape->SetColors(kSelectedColor, kSelectedColor);
    }
    // Set at every show, because the tile may have changed its size since the last one.
    shape->setGeometry(tile->rect());
    shape->SetHatched(true);
    shape->show();
    // Puts the mark above the tile's other children, which would otherwise cover parts of it.
    shape->raise();
}

void RackpilotApp::WireTool() {
    if (!m_bridge) return;
    DeviceEditWindow& w = m_edit->Window();
    // The button hooks belong to the bridge, which exists only after the load, so they are set
    // here and not in the constructor's wiring.
    m_bridge->Button.ToolStarted = [&w](qint16 slot) { w.ChannelFiles().AeqToolStarted(slot); };
    m_bridge->Button.Status = [&w](qint16 slot, qint16 state, const QString& caption) {
        w.ChannelFiles().AeqButtonStatus(slot, state, caption);
    };
}

// Hook coverage -------------------------------------------------------------------------

namespace AppHooks {

// Built at the first call and kept for the run. The list is empty, so IsAwaited answers false for
// every name.
const std::vector<Awaited>& AwaitedHooks() {
    static const std::vector<Awaited> kAwaited = {
    };
    return kAwaited;
}

bool IsAwaited(const std::string& name) {
    const auto& a = AwaitedHooks();
    return std::any_of(a.begin(), a.end(), [&name](const Awaited& h) { return name == h.Hook; });
}

// One collector visits each hook table in turn, so the names come out in the order of these calls.
// The result describes the moment of the call: before the main window's load the bridge's hooks
// are among the missing ones.
std::vector<std::string> UnsetHooks(RackpilotApp& app) {
    Hooks::Missing missing;
    MainWindowState::ForEachHook(app.MainWindow().Services, missing);
    MainWindowState::ForEachHook(app.MainWindow().Dialogs, missing);
    BlockCommands::ForEachHook(app.BlockServices(), missing);
    PlotCurves::ForEachHook(app.MainWindow().Curves.Services, missing);
    PlotDocking::ForEachHook(app.PlotServices(), missing);
    Grouping::ForEachHook(app.MainWindow().GroupServices, missing);
    DeviceSlots::ForEachHook(app.MainWindow().Curves.DeviceHooks, missing);
    BlockCommands::ForEachHook(app.ChannelFiles(), missing);
    // This question is not part of a table that could be visited, so its name is added by hand.
    if (!Platform::HasReplaceQuestion()) missing.Names.emplace_back("Platform::ReplaceQuestion");
    const ToolButtonHooks noBridge;  // before the load there is no bridge: its hooks count as empty
    ::ForEachHook(app.Bridge() ? app.Bridge()->Button : noBridge, missing);
    return missing.Names;
}

}  // namespace AppHooks
