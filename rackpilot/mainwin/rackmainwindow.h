// rackpilot/mainwin/rackmainwindow.h — RackMainWindow: the main window. Its load handler is the
// program's start-up, its close request the only orderly exit; it hosts the device tiles.
#pragma once
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "common/bridge/bridgeserver.h"
#include "rackpilot/dspmath/curvestore.h"
#include "rackpilot/link/deviceviews.h"
#include "rackpilot/link/grouprecord.h"
#include "rackpilot/link/groupservices.h"
#include "rackpilot/link/installpaths.h"
#include "rackpilot/link/languagestate.h"
#include "rackpilot/link/sharedwindowstate.h"
#include "rackpilot/link/slotstate.h"
#include "rackpilot/link/tileset.h"
#include "rackpilot/link/toolsession.h"
#include "rackpilot/mainwin/adddevicedialog.h"
#include "rackpilot/mainwin/devicetilewidget.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/mainwin/discoverylists.h"
#include "rackpilot/mainwin/mainstate.h"

namespace AutoUpdates {
class LiveViews;
}

class RackMainWindow : public QMainWindow, public DeviceSlots::DeviceViews {
    Q_OBJECT
public:
    // folders: the program's folders, owned by the caller and filled in at start-up before
    // Form_Load; read at each use.
    explicit RackMainWindow(const InstallPaths::Folders& folders, QWidget* parent = nullptr);
    ~RackMainWindow() override;  // drops every tile first

    // The start-up sequence. False when the program must end: the bridge server or the TCP
    // link did not start, or data/sysdata.bin is missing or not ours (a message was shown
    // then). Nothing is written on any of these paths.
    bool Form_Load();
    // Load, then show the window when it succeeded.
    bool ShowMain();
    // The exit question and, after Yes, the shut-down: stop discovery, clear the group bits on
    // the devices, release every connected device, close the links, save the session. True
    // when the program may end; any other answer than Yes changes nothing and gives false.
    bool Form_QueryUnload();
    void Form_Resize();
    void TimerDiscovery_Timer();
    // Rebuilds the texts in the language shown and redraws this window and tiles.
    void ApplyLanguage();
    // Click of the unit button or a unit label: the unit choices in the shared popup (owner
    // kUnitPopupOwner), below the unit button.
    void ShowUnitMenu();
    // Unit choice index of the popup (0 Vrms, 1 watts, 3 dBu): the output meters' unit, this
    // window's unit labels and the output scales views show (the edit window's).
    void UnitOutAmpItemSelected(qint16 index, AutoUpdates::LiveViews& views);
    static constexpr qint16 kUnitPopupOwner = 19;
    static constexpr qint16 kTextPopupOwner = 99;  // PopupGenericMenu's texts: no handler

    QMdiArea* ClientArea() const { return m_area; }
    // The test flags and the connect dialogs' guard this window shares with its parts.
    SharedWindowState& Shared() { return m_shared; }
    // The slot the edit window shows and the page each slot shows there, handed to the edit
    // window and the windows opened for it.
    DeviceSlots::SlotState& Slots() override { return m_slots; }
    // The program's folders: the user's files, the shipped data, the hand-over file, the tool.
    const InstallPaths::Folders& Folders() const { return m_folders; }
    // The last folder chosen in a file dialog: restored with the session, saved with it at exit.
    const QString& LastPath() const { return m_lastPath; }
    // The slot's tile; nullptr when the slot has none.
    DeviceTileWidget* Tile(qint16 slot) const {
        return dynamic_cast<DeviceTileWidget*>(m_tiles.Find(slot));
    }
    // Shows texts as the six items of GenericMenu at pos (global); the other items hide.
    void PopupGenericMenu(const QStringList& texts, const QPoint& pos);

    // Ends the program; by default QCoreApplication::exit(code).
    std::function<void(int code)> EndProgram;
    // The group records, where their windows stand and the members' marks: read with the session
    // and projects, written back with them.
    Grouping::GroupState Groups;
    // What the main window's actions, the connect dialog and the start-up call of the group code;
    // the composition root fills it.
    Grouping::GroupServiceHooks GroupServices;
    // The response curves of every slot and group the plots draw, laid out anew at each load, the
    // services their sums call (Curves.Services) and the hooks the device layer is handed
    // (Curves.DeviceHooks), which the composition root fills.
    PlotCurves::CurveStore Curves;
    // What the add-device dialog opens with: the model and link chosen there last.
    AddDeviceChoice AddDevice;
    // What this window, its tiles and the edit window call of other subsystems; the composition
    // root fills it, and empties it before the windows it points at go.
    MainWindowState::ServiceHooks Services;
    // What this window, its menus and dialogs, the edit window and the plots call of the dialogs
    // and popup owners built elsewhere; filled and emptied like Services.
    MainWindowState::DialogHooks Dialogs;

    // DeviceViews
    const LanguageTexts& Texts() const override { return Language.Texts; }
    std::unique_ptr<DeviceSlots::DeviceTile> CreateTile(qint16 slot) override;
    DeviceSlots::TileSet& Tiles() override { return m_tiles; }
    void PlaceTile(qint16 slot) override;
    void UnloadEditWindow(qint16 slot) override;
    void SetEditOnline(qint16 slot, const QString& caption, const QColor& background) override;
    void SetEditWindowEnabled(qint16 slot, bool enabled) override;
    void ShowMuteState(qint16 slot, qint16 channel, qint16 value) override;
    void ShowStandbyState(qint16 slot) override;
    void RefreshGroupMemberNames() override;
    void SetGroupWindowsEnabled(bool enabled) override;
    void SetMainWindowLockControl(bool enabled) override;
    bool InputPeqEnabled(qint16 slot) override;
    void SetInputPeqGrouped(qint16 slot, bool grouped) override;
    void SetFirLatencyCaption(qint16 slot, qint16 index, const QString& caption) override;
    void SetFirTapsCaption(qint16 slot, const QString& caption) override;
    void SetFirNameCaption(qint16 slot, const QString& caption) override;

    // Controls of the window.
    QWidget* MainToolbar = nullptr;
    QWidget* FrameToolSpacer = nullptr;
    QWidget* FrameUnit = nullptr;
    QWidget* FrameButtonLanguage = nullptr;
    QWidget* FrameToolAEQ = nullptr;
    QLabel* LabelButtonLanguage = nullptr;
    QLabel* LabelGuiUpdating = nullptr;
    QLabel* LabelAutoUpdate = nullptr;
    QLabel* ImageBtnUnit = nullptr;
    std::array<QLabel*, 3> LabelOutUnit{};
    std::array<QLabel*, 10> ImageButton{};
    QMenu* DevGroupMenu = nullptr;
    QMenu* GenericMenu = nullptr;
    // The owner and argument of what GenericMenu shows now: its chosen item goes there.
    qint16 GenericMenuOwner = 0;
    qint16 GenericMenuArg = 0;
    QMenu* SmoothingMenu = nullptr;
    QMenu* PresetMenu = nullptr;
    std::vector<QAction*> DevGroupMenuItem, GenericMenuItem;
    // The program-number menu: sub-menus PresetMenuItem0110 .. PresetMenuItem4150
    // ("Program 1 - 10" .. "Program 41 - 50") holding the ten items of PresetMenuItem[k] each.
    std::array<QMenu*, 5> PresetRangeMenu{};
    std::array<std::vector<QAction*>, 5> PresetMenuItem;
    QTimer TimerDiscovery;
    QTimer TimerVuMeter;
    // The devices the user released or removed, which the announce handler leaves alone.
    DiscoveryLists Discovery;
    std::unique_ptr<Platform::BridgeServer> Server;
    // The eqwizard tool session: the bridge, the edit window and the live views share it.
    ToolSession Tool;
    // Runs at the end of a successful load, when the menus and the bridge server exist.
    std::function<void()> Loaded;
    // The texts of the language shown: the windows and parts hold Language.Texts by reference.
    LanguageState Language;
    // Rebuilds Language in its language and shows this window's captions from it.
    void RebuildTexts();
    // Shows this window's captions from Language (after the language menu rebuilt it).
    void ShowCaptions();

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void BuildControls();
    void BuildMenus();
    void ShowOutputUnit();
    bool StartupFails(const QString& text, const QString& title);

    QMdiArea* m_area = nullptr;
    qint32 m_nextHandle = 1000;
    SharedWindowState m_shared;
    DeviceSlots::SlotState m_slots;
    DeviceSlots::TileSet m_tiles{*this};  // the device tiles this window made
    const InstallPaths::Folders& m_folders;
    QString m_lastPath;
};
