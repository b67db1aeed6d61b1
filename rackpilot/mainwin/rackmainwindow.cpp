/*
 * Runs the main window from start-up to exit and gives the device layer its view of the tiles. The
 * constructor makes widgets, menus and timer connections but starts no timer; Form_Load then loads
 * the language, starts the bridge server and the links, restores the session and starts the
 * timers. closeEvent goes through Form_QueryUnload, which stops discovery and timers, clears group
 * bits, releases devices, closes links and saves the session, in that order. Other subsystems are
 * reached through the hooks in Services and Dialogs, so the discovery hook has to be filled before
 * Form_Load calls it.
 */
#include "rackpilot/mainwin/rackmainwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "platform/color.h"
#include "platform/dspmath.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "platform/windowplacement.h"
#include "rackpilot/dspmath/dspengine.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/grouprecord.h"
#include "rackpilot/link/hooks.h"
#include "rackpilot/link/installpaths.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/levelunits.h"
#include "rackpilot/link/projectslot.h"
#include "rackpilot/link/sessionfiles.h"
#include "rackpilot/link/tilegrid.h"
#include "rackpilot/mainwin/devicetilewidget.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/mainwin/mainstate.h"
#include "rackpilot/mainwin/meterpoll.h"

namespace {
constexpr int kToolbarHeight = 720;  // twips
constexpr int kLanguageFrameMinLeft = 13000;
constexpr int kDiscoveryDelayMs = 1000;
constexpr int kMeterIntervalMs = 100;
constexpr int kDeviceSlots = 32;
const QColor kCurrentUnit{255, 0, 0};
const QColor kOtherUnit{150, 150, 150};  // dimmer than the current unit, readable on the bar
constexpr const char* kButtonTexts[10] = {"LOAD", "SAVE", "NEW",   "FIND", "ADD",
                                          "CONN", "DISC", "GROUP", "ON",   "STBY"};

int Px(double twips) { return Platform::TwipsToPx(twips); }
double Twips(int px) { return Platform::PxToTwips(px); }

QLabel* ToolLabel(QWidget* parent, const QString& text, int left, int top, int width, int height) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(Px(left), Px(top), Px(width), Px(height));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QWidget* ToolFrame(QWidget* parent, int width) {
    auto* f = new QWidget(parent);
    f->resize(Px(width), Px(kToolbarHeight));
    return f;
}

void SetTextColor(QLabel* l, const QColor& c) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}
}  // namespace

RackMainWindow::RackMainWindow(const InstallPaths::Folders& folders, QWidget* parent)
    : QMainWindow(parent), m_folders(folders) {
    // A default that the owner may replace; closeEvent calls whatever is stored here when the exit
    // is granted.
    EndProgram = [](int code) { QCoreApplication::exit(code); };
    BuildControls();
    BuildMenus();
    TimerDiscovery.setSingleShot(true);
    connect(&TimerDiscovery, &QTimer::timeout, this, [this] { TimerDiscovery_Timer(); });
    // The hook is looked up at each tick, not here, so it can be filled after the window is
    // constructed.
    connect(&TimerVuMeter, &QTimer::timeout, this,
            [this] { Hooks::Call(Services.MeterTick, "MainWindowState::Services.MeterTick"); });
}

// The timers stop first so that no tick meets a half-destroyed window. The tiles go before the
// members do, because they hold Language.Texts by reference.
RackMainWindow::~RackMainWindow() {
    TimerDiscovery.stop();
    TimerVuMeter.stop();
    // Cleared only while it still points here: another window may have registered itself since,
    // and its entry must stay.
    if (DeviceSlots::Views == this) DeviceSlots::Views = nullptr;
    m_tiles.Clear();
    // A removed tile waits for its deferred delete; it goes now, while this window still is one.
    for (DeviceTileWidget* tile : findChildren<DeviceTileWidget*>()) delete tile;
}

// Positions and sizes are given in twips and pass through Px, so the bar keeps its proportions at
// other resolutions. The labels are children of the toolbar or its frames, and Qt deletes them
// with it.
void RackMainWindow::BuildControls() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MainToolbar = new QWidget(central);
    MainToolbar->setFixedHeight(Px(kToolbarHeight));
    MainToolbar->setAutoFillBackground(true);
    QPalette tp = MainToolbar->palette();
    tp.setColor(QPalette::Window, QColor(48, 48, 52));
    tp.setColor(QPalette::WindowText, QColor(224, 224, 224));
    MainToolbar->setPalette(tp);
    m_area = new QMdiArea(central);
    m_area->setBackground(QColor(24, 24, 26));
    // The grid's last column lies beyond a window of 1280 pixels: the area scrolls to it.
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(MainToolbar);
    layout->addWidget(m_area, 1);
    setCentralWidget(central);

    // A pitch of 780 with a width of 720 leaves gaps of 60. The last button starts at 120 + 780 *
    // 9 = 7140 and ends at 7860, just short of the label at 8000; a wider button or an eleventh
    // one would run into it.
    for (int i = 0; i < 10; ++i) {
        ImageButton[i] =
            ToolLabel(MainToolbar, QLatin1String(kButtonTexts[i]), 120 + 780 * i, 150, 720, 420);
        ImageButton[i]->setFrameShape(QFrame::StyledPanel);
    }
    LabelAutoUpdate = ToolLabel(MainToolbar, QString(), 8000, 150, 1800, 420);
    LabelGuiUpdating = ToolLabel(MainToolbar, QStringLiteral("..."), 9900, 150, 900, 420);
    FrameToolAEQ = ToolFrame(MainToolbar, 1200);
    FrameToolAEQ->move(Px(10900), 0);

    // These three frames get no position here: Form_Resize lines them up from the right edge,
    // which depends on the window's width.
    FrameToolSpacer = ToolFrame(MainToolbar, 1500);
    FrameUnit = ToolFrame(MainToolbar, 2400);
    FrameButtonLanguage = ToolFrame(MainToolbar, 1300);
    ImageBtnUnit = ToolLabel(FrameUnit, QStringLiteral("UNIT"), 60, 150, 600, 420);
    ImageBtnUnit->setFrameShape(QFrame::StyledPanel);
    // The middle label stays empty until Form_Load writes its text. The order matches the units 2,
    // 3 and 5 in ShowOutputUnit, so a change here needs the same change there.
    const char* const units[3] = {"Vrms", "", "dBu"};
    for (int i = 0; i < 3; ++i)
        LabelOutUnit[i] =
            ToolLabel(FrameUnit, QLatin1String(units[i]), 720 + 540 * i, 150, 520, 420);
    LabelButtonLanguage = ToolLabel(FrameButtonLanguage, QString(), 60, 150, 1180, 420);
    LabelButtonLanguage->setFrameShape(QFrame::StyledPanel);
    resize(1280, 800);
}

// Each item list starts with a single action; Form_Load tops the lists up to their full size. The
// range captions follow from k: k = 4 gives "Program 41 - 50".
void RackMainWindow::BuildMenus() {
    DevGroupMenu = new QMenu(this);
    GenericMenu = new QMenu(this);
    SmoothingMenu = new QMenu(this);
    PresetMenu = new QMenu(this);
    DevGroupMenuItem.push_back(DevGroupMenu->addAction(QString()));
    GenericMenuItem.push_back(GenericMenu->addAction(QString()));
    for (int k = 0; k < 5; ++k) {
        PresetRangeMenu[k] =
            PresetMenu->addMenu(QStringLiteral("Program %1 - %2").arg(10 * k + 1).arg(10 * k + 10));
        PresetMenuItem[k].push_back(PresetRangeMenu[k]->addAction(QString()));
    }
}

// Returns false in every case, so Form_Load can show the message and give up in one return
// statement.
bool RackMainWindow::StartupFails(const QString& text, const QString& title) {
    Platform::MsgBox(text, Platform::MsgButtons::Ok, Platform::MsgIcon::Critical, title);
    return false;
}

// The language is loaded first and the steps that can fail come next. A failure therefore returns
// before this window is registered in DeviceSlots::Views and before a timer runs.
bool RackMainWindow::Form_Load() {
    // Start values.
    m_shared.TestFormShown = 0;
    FrameToolAEQ->hide();
    Tool.AeqLockState = 0;

    // Language.
    // The language button only while the Chinese texts are usable.
    LabelButtonLanguage->setEnabled(
        Language.Load(m_folders.DataPath, DeviceSlots::ReadSessionLanguage(m_folders.AppPath)));
    LabelButtonLanguage->setText(Language.Table().Language == 0 ? QStringLiteral("English")
                                                                : QStringLiteral("中文"));
    LabelGuiUpdating->hide();
    for (qint16 slot = 1; slot < DeviceTables::kSlotCount; ++slot) m_slots.EditChannel[slot] = 9;

    // Bridge server.
    Tool.ClientFlags.fill(0);
    Server = std::make_unique<Platform::BridgeServer>();
    // Port 0 means that the server did not start; any other value is kept in the tool session.
    Tool.BridgePort = Server->Start(Handover::MaxClients);
    if (Tool.BridgePort == 0)
        return StartupFails(QStringLiteral("The bridge server for the AEQ tool could not start."),
                            QStringLiteral("rackpilot"));

    // DSP objects and links.
    if (DeviceLink::TcpLink.Init(DeviceTables::kSlotCount) != 0)
        return StartupFails(QStringLiteral("Wrong TCP initialization!"),
                            QStringLiteral("NetLinkTool"));
    // An installation without a readable system data file of this version is not whole.
    if (Platform::DspEngine().LoadSysData(m_folders.DataPath +
                                          QStringLiteral("/data/sysdata.bin")) != 0)
        return StartupFails(QStringLiteral("File not found. Please reinstall the sw"),
                            QStringLiteral(" "));

    // Tables, menus and units.
    DevGroupMenu->menuAction()->setVisible(false);
    // The loops count what is already there, so BuildMenus' first item is included and running the
    // load again adds no duplicates.
    while (DevGroupMenuItem.size() < 132)
        DevGroupMenuItem.push_back(DevGroupMenu->addAction(QString()));
    GenericMenu->menuAction()->setVisible(false);
    while (GenericMenuItem.size() < 33)
        GenericMenuItem.push_back(GenericMenu->addAction(QString()));
    SmoothingMenu->menuAction()->setVisible(false);
    PresetMenu->menuAction()->setVisible(false);
    for (int k = 0; k < 5; ++k)
        while (PresetMenuItem[k].size() < 10)
            PresetMenuItem[k].push_back(PresetRangeMenu[k]->addAction(QString()));
    // Unit 5 is the third label, dBu, which ShowOutputUnit then marks as current. The value has to
    // be set before that call, as it is used there to index the unit names.
    m_shared.OutputUnit = 5;
    LabelOutUnit[1]->setText(QStringLiteral("Watt"));
    ShowOutputUnit();

    RebuildTexts();
    Curves.Reset();

    Grouping::ResetAllGroups(Groups);

    // Session.
    DeviceSlots::Views = this;
    // Comes after the curves and groups were reset, since a later reset would wipe what the
    // session restores. It also needs Views set, so that tiles made while loading have a window to
    // go to.
    DeviceSlots::LoadSession(m_folders.AppPath, Groups, Curves.DeviceHooks, m_lastPath,
                             Language.Table());

    Hooks::Call(Services.CreateDiscovery, "MainWindowState::Services.CreateDiscovery");
    // One empty entry per slot, so both lists can be indexed by slot number; entries from an
    // earlier load are dropped.
    Discovery.LanUdidList.assign(DeviceTables::kSlotCount, {});
    Discovery.RemovedUdidList.assign(DeviceTables::kSlotCount, {});
    // Discovery was created above but starts only when this delay has run out and the event loop
    // is turning.
    TimerDiscovery.start(kDiscoveryDelayMs);
    TimerVuMeter.start(kMeterIntervalMs);
    if (Loaded) Loaded();
    return true;
}

// A failed load leaves the window hidden, and the caller gets false. Form_Resize runs once more
// after show, when the window has its real width.
bool RackMainWindow::ShowMain() {
    if (!Form_Load()) return false;
    Platform::PlaceCentred(this, nullptr);
    show();
    Form_Resize();
    return true;
}

void RackMainWindow::RebuildTexts() {
    Language.Rebuild();
    ShowCaptions();
}

// Replaces the provisional text Form_Load gave the language button. It reads Language.Texts, so
// Language.Rebuild has to run first, as RebuildTexts does.
void RackMainWindow::ShowCaptions() {
    const MainWindowCaptions& c = Language.Texts.Main;
    LabelButtonLanguage->setText(c.LanguageButton);
    setWindowTitle(c.Title);
    LabelAutoUpdate->setText(c.AutoUpdate);
    for (int i = 0; i < 10; ++i) ImageButton[i]->setToolTip(c.ToolTips[i]);
}

// OutputUnit must lie between 2 and 5, because the value minus 2 picks the name: 5 picks name 3.
// The same tip goes on the three labels and the unit button.
void RackMainWindow::ShowOutputUnit() {
    const qint16 units[3] = {2, 3, 5};
    const QString tip = QString::fromLatin1(
        LevelUnits::OutputUnitNames[std::size_t(m_shared.OutputUnit - 2)].data());
    for (int i = 0; i < 3; ++i) {
        SetTextColor(LabelOutUnit[i],
                     units[i] == m_shared.OutputUnit ? kCurrentUnit : kOtherUnit);
        LabelOutUnit[i]->setToolTip(tip);
    }
    ImageBtnUnit->setToolTip(tip);
}

// Describes the items in a local menu and hands it to the popup hook with the owner number, by
// which the choice finds its way back. With OutputUnit 5, item 3 is checked; items from 4 on stay
// hidden.
void RackMainWindow::ShowUnitMenu() {
    MainWindowState::GenericMenuItems menu;
    for (int i = 0; i < MainWindowState::kGenericMenuItems; ++i) {
        const bool used = i < 4 && i != 2;  // item 2 repeats "Watt"
        menu[std::size_t(i)].Visible = used;
        menu[std::size_t(i)].Checked = used && i == m_shared.OutputUnit - 2;
        if (i < 4) {
            const std::string_view name = LevelUnits::OutputUnitNames[std::size_t(i)];
            menu[std::size_t(i)].Caption = QString::fromLatin1(name.data(), qsizetype(name.size()));
        }
    }
    // The popup hook takes screen coordinates, here the lower left corner of the button.
    const QPoint below = ImageBtnUnit->mapToGlobal(QPoint(0, ImageBtnUnit->height()));
    Hooks::Call(Dialogs.PopupGenericMenu, "MainWindowState::Dialogs.PopupGenericMenu", below.x(),
                below.y(), kUnitPopupOwner, qint16(0), menu);
}

// Item 3 gives unit 5. Refusing an index outside 0 to 3 keeps OutputUnit within the names
// ShowOutputUnit looks up. The meter scales follow last, since they depend on the new unit.
void RackMainWindow::UnitOutAmpItemSelected(qint16 index, AutoUpdates::LiveViews& views) {
    if (index < 0 || index > 3) return;
    m_shared.OutputUnit = qint16(index + 2);
    LabelOutUnit[1]->setText(QStringLiteral("Watt"));
    ShowOutputUnit();
    for (qint16 d = 1; d < DeviceTables::kSlotCount; ++d) MeterPoll::SetOutScale(views, d);
}

// The texts are rebuilt first because the tiles refer to Language.Texts and would otherwise redraw
// in the old language. Slots without a tile are skipped.
void RackMainWindow::ApplyLanguage() {
    RebuildTexts();
    for (qint16 slot = 1; slot < DeviceTables::kSlotCount; ++slot) {
        DeviceTileWidget* tile = Tile(slot);
        if (!tile) continue;
        tile->RefreshLanguage(slot);
        DeviceSlots::RefreshTileStatus(slot);
    }
}

// Exit ----------------------------------------------------------------------------------

bool RackMainWindow::Form_QueryUnload() {
    // Set while the question is open. Any answer but Yes puts it back to 0; after Yes it stays -1
    // through the shut-down.
    DeviceLink::Busy = -1;
    if (Platform::MsgBox(Language.Texts.AreYouSure, Platform::MsgButtons::YesNo,
                         Platform::MsgIcon::Question,
                         Language.Table().Text("StrEXIT")) != Platform::MsgResult::Yes) {
        DeviceLink::Busy = 0;
        return false;
    }
    Hooks::Call(Services.StopDiscovery, "MainWindowState::Services.StopDiscovery");
    // Stopped before the links close, so that no later event processing, such as a message box,
    // can run a meter tick on a closed link.
    TimerDiscovery.stop();
    TimerVuMeter.stop();
    // Flags are -1 for true. A member index counts channels across devices, four to a slot: member
    // 6 is slot 1, bit 2.
    for (const GroupRecord& g : Groups.GroupTable) {
        if (g.InUse != -1) continue;
        for (int m = 0; m < GroupRecord::kMembers; ++m) {
            if (g.Members[m] != -1) continue;
            const qint16 d = qint16(m / 4);
            if (!DeviceTables::IsValidSlot(d)) continue;
            // A member whose input another controller held when it was read keeps that claim.
            if (Groups.ChannelConflict[m] == -1) continue;
            // Clears just this member's bit, leaving the device's other three channels as they
            // are. The stored byte changes before the send, which is given only the slot.
            BitBytes::SetBit(
                m % 4, 0,
                DeviceTables::DeviceSettings[d][DeviceTables::SettingsField::kDeviceGroupBits]);
            Grouping::SendDeviceGroupByte(d);
        }
    }
    // The release commands travel over the links, so this loop has to come before the closes
    // below.
    for (qint16 slot = 1; slot <= kDeviceSlots; ++slot)
        if (DeviceTables::DeviceTable[slot].Connected == -1)
            DeviceLink::SendCommand(slot, DeviceLink::CmdRelease, 0, 0, 0, 0, 0, 0, 0, 0);
    if (DeviceLink::SerialLink.IsOpen()) DeviceLink::SerialLink.Close();
    for (qint16 slot = 1; slot <= kDeviceSlots; ++slot)
        if (DeviceLink::TcpLink.IsConnected(slot)) DeviceLink::TcpLink.Close(slot);
    // Both engineering windows close before the session is saved: the read-back one polls.
    if (m_shared.TestFormShown == -1 || Services.UnloadTestWindow)
        Hooks::Call(Services.UnloadTestWindow, "MainWindowState::Services.UnloadTestWindow");
    const LanguageTable::Table& table = Language.Table();
    // Returns what could not be saved. A failure is reported but does not hold up the exit: the
    // devices are already released, so the method still gives true.
    const QStringList failed = DeviceSlots::SaveSession(
        m_folders.AppPath, Groups, Curves.DeviceHooks, m_lastPath, table.Language);
    if (!failed.isEmpty())
        Platform::MsgBox(table.Text("StrSessionNotSaved") + QStringLiteral(":\n") +
                             failed.join(QLatin1Char('\n')),
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                         table.Text("StrEXIT"));
    return true;
}

void RackMainWindow::closeEvent(QCloseEvent* e) {
    // A refused exit must ignore the event, or Qt would close the window although the program goes
    // on.
    if (!Form_QueryUnload()) {
        e->ignore();
        return;
    }
    e->accept();
    EndProgram(0);
}

// Layout --------------------------------------------------------------------------------

void RackMainWindow::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    Form_Resize();
}

// Places the frames from right to left, each against the one before. In a window 15000 twips wide
// the language frame, 1300 wide, sits at about 13700; at 14000 it would be 12700, so the minimum
// of 13000 holds and the frame runs past the edge rather than over the buttons.
void RackMainWindow::Form_Resize() {
    if (isMinimized()) return;
    const double x = Twips(width()) - Twips(FrameButtonLanguage->width());
    FrameButtonLanguage->move(Px(x > kLanguageFrameMinLeft ? x : kLanguageFrameMinLeft), 0);
    FrameUnit->move(FrameButtonLanguage->x() - FrameUnit->width(), 0);
    FrameToolSpacer->move(FrameUnit->x() - FrameToolSpacer->width(), 0);
}

void RackMainWindow::TimerDiscovery_Timer() {
    TimerDiscovery.stop();
    Hooks::Call(Services.StartDiscovery, "MainWindowState::Services.StartDiscovery");
}

// Reuses the shared menu's actions: those beyond the list are hidden and emptied, so nothing of
// the previous popup shows. Texts beyond the number of actions are left out.
void RackMainWindow::PopupGenericMenu(const QStringList& texts, const QPoint& pos) {
    for (std::size_t i = 0; i < GenericMenuItem.size(); ++i) {
        QAction* a = GenericMenuItem[i];
        const bool used = i < std::size_t(texts.size());
        a->setVisible(used);
        a->setCheckable(false);
        a->setText(used ? texts[qsizetype(i)] : QString());
    }
    // Overwrites the previous popup's owner, so a click on one of these texts is not taken for a
    // choice in that menu.
    GenericMenuOwner = kTextPopupOwner;
    GenericMenuArg = 0;
    GenericMenu->popup(pos);
}

// DeviceViews ---------------------------------------------------------------------------

std::unique_ptr<DeviceSlots::DeviceTile> RackMainWindow::CreateTile(qint16 slot) {
    auto tile = std::make_unique<DeviceTileWidget>(
        slot, m_tiles, m_shared, Groups, Discovery, Services, Curves.DeviceHooks, Language.Texts,
        [this](const QStringList& texts, const QPoint& pos) { PopupGenericMenu(texts, pos); },
        m_nextHandle++);
    // The tile gets a Qt parent inside the area while the returned pointer owns it as well. It
    // must therefore be deleted through its owner before the area goes, as the destructor does.
    QMdiSubWindow* frame =
        m_area->addSubWindow(tile.get(), Qt::FramelessWindowHint | Qt::SubWindow);
    frame->resize(tile->size());
    return tile;
}

void RackMainWindow::PlaceTile(qint16 slot) { TileGrid::PlaceTile(m_tiles, slot); }
void RackMainWindow::UnloadEditWindow(qint16) {}
void RackMainWindow::SetEditOnline(qint16, const QString&, const QColor&) {}
void RackMainWindow::SetEditWindowEnabled(qint16, bool) {}

// Channel 9 is the one value that reaches the tile; other channels, and slots without a tile, are
// ignored.
void RackMainWindow::ShowMuteState(qint16 slot, qint16 channel, qint16 value) {
    if (DeviceTileWidget* tile = Tile(slot); tile && channel == 9) tile->ShowMuteState(value);
}

// Takes the state from DeviceSettings, so the caller has to store the new value there before
// calling.
void RackMainWindow::ShowStandbyState(qint16 slot) {
    if (DeviceTileWidget* tile = Tile(slot))
        tile->ShowStandbyState(
            DeviceTables::DeviceSettings[slot][DeviceTables::SettingsField::kStandby]);
}

void RackMainWindow::RefreshGroupMemberNames() {}
void RackMainWindow::SetGroupWindowsEnabled(bool) {}
// Disabling the bar disables the controls on it, while the tiles in the area stay usable. On
// enabling, Qt leaves a child disabled that was disabled by itself, as the language button is when
// Language.Load gives false.
void RackMainWindow::SetMainWindowLockControl(bool enabled) { MainToolbar->setEnabled(enabled); }
bool RackMainWindow::InputPeqEnabled(qint16) { return false; }
void RackMainWindow::SetInputPeqGrouped(qint16, bool) {}
void RackMainWindow::SetFirLatencyCaption(qint16, qint16, const QString&) {}
void RackMainWindow::SetFirTapsCaption(qint16, const QString&) {}
void RackMainWindow::SetFirNameCaption(qint16, const QString&) {}
