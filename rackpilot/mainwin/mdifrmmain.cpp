/*
 * Runs the main window from start to exit. The constructor builds the toolbar, tile area and
 * menus; ShowMain then runs Form_Load, which sets up links, tables and the last session, and shows
 * the window only if that worked. Form_Load registers the window as ModDevice::Views, so that
 * device code can create and update tiles through the overrides at the end. Two timers start
 * discovery and poll the meters. Closing goes through Form_QueryUnload, which asks first, then
 * releases devices while their links are still open and saves the session. Shared flags such as
 * Busy use -1 for set.
 */
#include "rackpilot/mainwin/mdifrmmain.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "platform/color.h"
#include "platform/dspmath.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "platform/windowplacement.h"
#include "rackpilot/dspmath/dspengines.h"
#include "rackpilot/dspmath/modgraph.h"
#include "rackpilot/link/grouprecord.h"
#include "rackpilot/link/hooks.h"
#include "rackpilot/link/installpaths.h"
#include "rackpilot/link/modcommon.h"
#include "rackpilot/link/moddevice.h"
#include "rackpilot/link/modgriglia.h"
#include "rackpilot/link/modlanguage.h"
#include "rackpilot/link/modlanguagestrings.h"
#include "rackpilot/link/modrxtx.h"
#include "rackpilot/link/modvar.h"
#include "rackpilot/link/projectslot.h"
#include "rackpilot/link/sessionfiles.h"
#include "rackpilot/mainwin/frmdevice.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/mainwin/mainstate.h"
#include "rackpilot/mainwin/meterpoll.h"

namespace {
// Red sits in the lowest byte: 250 + 160 * 256 + 28 * 65536 = 1876218.
constexpr qint32 kSelectedColor = 1876218;  // red 250, green 160, blue 28
constexpr int kToolbarHeight = 720;         // twips
constexpr int kLanguageFrameMinLeft = 13000;
constexpr int kDiscoveryDelayMs = 1000;
constexpr int kMeterIntervalMs = 100;
// Slots count from 1, so the loops that use this bound include it.
constexpr int kDeviceSlots = 32;
const QColor kCurrentUnit{255, 0, 0};
const QColor kOtherUnit{64, 64, 64};
constexpr const char* kButtonTexts[10] = {"LOAD", "SAVE", "NEW",   "FIND", "ADD",
                                          "CONN", "DISC", "GROUP", "ON",   "STBY"};

int Px(double twips) { return Platform::TwipsToPx(twips); }
double Twips(int px) { return Platform::PxToTwips(px); }

// Position and size are in twips and relative to parent; the parent owns the label.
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

// Works on a copy of the label's palette, so its other colours stay as they were.
void SetTextColor(QLabel* l, const QColor& c) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}
}  // namespace

MDIFrmMain::MDIFrmMain(QWidget* parent) : QMainWindow(parent) {
    // closeEvent calls this once the exit is confirmed and the session has been saved.
    EndProgram = [](int code) { QCoreApplication::exit(code); };
    BuildControls();
    BuildMenus();
    TimerDiscovery.setSingleShot(true);
    connect(&TimerDiscovery, &QTimer::timeout, this, [this] { TimerDiscovery_Timer(); });
    connect(&TimerVuMeter, &QTimer::timeout, this,
            [] { Hooks::Call(ModMainWin::Services.MeterTick, "ModMainWin::Services.MeterTick"); });
}

// The tiles must go before the QWidget destructor runs: their frames would otherwise delete them
// as children while ModDevice::Tiles still held them. Their popup callback also captures this
// window.
MDIFrmMain::~MDIFrmMain() {
    TimerDiscovery.stop();
    TimerVuMeter.stop();
    // Cleared only if it still points here, so another registered view is left alone.
    if (ModDevice::Views == this) ModDevice::Views = nullptr;
    for (auto& t : ModDevice::Tiles)
        if (dynamic_cast<FrmDevice*>(t.get())) t.reset();
    // A removed tile waits for its deferred delete; it goes now, while this window still is one.
    for (FrmDevice* tile : findChildren<FrmDevice*>()) delete tile;
}

void MDIFrmMain::BuildControls() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Toolbar1 = new QWidget(central);
    Toolbar1->setFixedHeight(Px(kToolbarHeight));
    // Without this a plain child widget does not paint its palette's Window colour.
    Toolbar1->setAutoFillBackground(true);
    QPalette tp = Toolbar1->palette();
    tp.setColor(QPalette::Window, QColor(48, 48, 52));
    tp.setColor(QPalette::WindowText, QColor(224, 224, 224));
    Toolbar1->setPalette(tp);
    m_area = new QMdiArea(central);
    m_area->setBackground(QColor(24, 24, 26));
    // The grid's last column lies beyond a window of 1280 pixels: the area scrolls to it.
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(Toolbar1);
    layout->addWidget(m_area, 1);
    setCentralWidget(central);

    // Each button is 720 twips wide on a pitch of 780, which leaves a gap of 60. The last one
    // starts at 120 + 780 * 9 = 7140 and ends at 7860, just before LabelAutoUpdate at 8000.
    for (int i = 0; i < 10; ++i) {
        ImageButton[i] =
            ToolLabel(Toolbar1, QLatin1String(kButtonTexts[i]), 120 + 780 * i, 150, 720, 420);
        ImageButton[i]->setFrameShape(QFrame::StyledPanel);
    }
    LabelAutoUpdate = ToolLabel(Toolbar1, QString(), 8000, 150, 1800, 420);
    LabelGuiUpdating = ToolLabel(Toolbar1, QStringLiteral("..."), 9900, 150, 900, 420);
    FrameToolAEQ = ToolFrame(Toolbar1, 1200);
    FrameToolAEQ->move(Px(10900), 0);

    // These three frames get no position here; Form_Resize lines them up from the right edge.
    Frame4 = ToolFrame(Toolbar1, 1500);
    Frame6 = ToolFrame(Toolbar1, 2400);
    FrameButtonLanguage = ToolFrame(Toolbar1, 1300);
    ImageBtnUnit = ToolLabel(Frame6, QStringLiteral("UNIT"), 60, 150, 600, 420);
    ImageBtnUnit->setFrameShape(QFrame::StyledPanel);
    const char* const units[3] = {"Vrms", "", "dBu"};
    for (int i = 0; i < 3; ++i)
        LabelOutUnit[i] = ToolLabel(Frame6, QLatin1String(units[i]), 720 + 540 * i, 150, 520, 420);
    LabelButtonLanguage = ToolLabel(FrameButtonLanguage, QString(), 60, 150, 1180, 420);
    LabelButtonLanguage->setFrameShape(QFrame::StyledPanel);
    resize(1280, 800);
}

// Makes one blank action per list as a seed; Form_Load grows the lists to their full size. For k =
// 4 the range caption reads "Program 41 - 50".
void MDIFrmMain::BuildMenus() {
    DevGroupMenu = new QMenu(this);
    GenericMenu = new QMenu(this);
    SmoothingMenu = new QMenu(this);
    PresetMenu = new QMenu(this);
    DevGroupMenuItem.push_back(DevGroupMenu->addAction(QString()));
    GenericMenuItem.push_back(GenericMenu->addAction(QString()));
    for (int k = 0; k < 5; ++k) {
        PresetRangeMenu[k] = PresetMenu->addMenu(
            QStringLiteral("Program %1 - %2").arg(10 * k + 1).arg(10 * k + 10));
        PresetMenuItem[k].push_back(PresetRangeMenu[k]->addAction(QString()));
    }
}

// Reports a fatal start error and sets the flag ShowMain cleared. The result is always false, so
// Form_Load can return it directly.
bool MDIFrmMain::StartupFails(const QString& text, const QString& title) {
    Platform::MsgBox(text, Platform::MsgButtons::Ok, Platform::MsgIcon::Critical, title);
    ModCommon::StartupFailed = -1;
    return false;
}

// Start sequence, run by ShowMain before the window is visible. Each failing return comes before
// Views is set and the timers start, so a failed start leaves neither a registered window nor
// running polls.
bool MDIFrmMain::Form_Load() {
    // Start values.
    ModCommon::TestFormShown = 0;
    ModCommon::SelectedColor = kSelectedColor;
    FrameToolAEQ->hide();
    ModDevice::AeqLockState = 0;

    // Language.
    ModLanguage::Language = ModDevice::ReadSessionLanguage();
    ModLanguage::LoadLanguageFile();
    LabelButtonLanguage->setText(ModLanguage::Language == 0 ? QStringLiteral("English")
                                                            : QStringLiteral("中文"));
    LabelGuiUpdating->hide();
    for (qint16 slot = 1; slot < ModVar::kSlotCount; ++slot) ModDevice::EditChannel[slot] = 9;

    // Bridge server.
    ModInterproc::ClientFlags.fill(0);
    // Both client tables are cleared before the server starts, so that no client can connect to
    // stale entries.
    ModInterproc::ClientTimes.fill(0);
    Server = std::make_unique<Platform::BridgeServer>();
    // Port 0 means the server did not start.
    ModInterproc::BridgePort = Server->Start(ModInterproc::MaxClients);
    if (ModInterproc::BridgePort == 0)
        return StartupFails(QStringLiteral("The bridge server for the AEQ tool could not start."),
                            QStringLiteral("rackpilot"));

    // DSP objects and links.
    ModRxTx::DspEngine1.SetSampleRate(ModRxTx::kEngineSampleRate);
    if (ModRxTx::TcpLink.Init(ModVar::kSlotCount) != 0)
        return StartupFails(QStringLiteral("Wrong TCP initialization!"),
                            QStringLiteral("NetLinkTool"));
    ModRxTx::SysDataEngine.SetSampleRate(ModRxTx::kEngineSampleRate);
    if (ModRxTx::SysDataEngine.LoadSysData(ModCommon::DataPath +
                                            QStringLiteral("/data/sysdata.bin")) != 0)
        return StartupFails(QStringLiteral("File not found. Please reinstall the sw"),
                            QStringLiteral(" "));
    Platform::DspMathLibInit();

    // Tables, menus and units.
    ModVar::ModelListLow = 0;
    ModVar::ModelListHigh = 0;
    // The menus serve as popups only, so their own menu entries are hidden. The loops below count
    // the action made in BuildMenus, and running them again would add nothing.
    DevGroupMenu->menuAction()->setVisible(false);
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
    // Unit 5 is the third label, "dBu", in ShowOutputUnit. The middle label was built empty and
    // gets its text here.
    ModCommon::OutputUnit = 5;
    LabelOutUnit[1]->setText(QStringLiteral("Watt"));
    ShowOutputUnit();

    ModLanguageStrings::SetLanguageTexts();
    ModGraph::InitGraphArrays();

    ModVar::InitSettingsLayout();
    ModVar::InitProgramLayout();
    ModGriglia::InitGrid();
    ModGroup::ResetAllGroups();

    // Session.
    ModDevice::Views = this;
    // Views has to be set before this call, so that tiles for the loaded devices can be created in
    // this window.
    ModCommon::LastResult = ModDevice::LoadSession();

    Hooks::Call(ModMainWin::Services.CreateDiscovery, "ModMainWin::Services.CreateDiscovery");
    ModRxTx::LanUdidList.assign(ModVar::kSlotCount, {});
    ModRxTx::RemovedUdidList.assign(ModVar::kSlotCount, {});
    // The listener made above stays idle until this single shot fires a second later; the two
    // lists are sized before that.
    TimerDiscovery.start(kDiscoveryDelayMs);
    TimerVuMeter.start(kMeterIntervalMs);
    if (Loaded) Loaded();
    return true;
}

// The flag is cleared first because Form_Load sets it again on failure. The final Form_Resize
// places the right-hand frames for the size the window really got.
bool MDIFrmMain::ShowMain() {
    ModCommon::StartupFailed = 0;
    if (!Form_Load()) return false;
    Platform::PlaceCentred(this, nullptr);
    show();
    Form_Resize();
    return true;
}

void MDIFrmMain::SetLanguageButtonEnabled(bool on) { LabelButtonLanguage->setEnabled(on); }

void MDIFrmMain::ApplyCaptions(const ModLanguageStrings::MainWindowCaptions& c) {
    LabelButtonLanguage->setText(c.LanguageButton);
    setWindowTitle(c.Title);
    LabelAutoUpdate->setText(c.AutoUpdate);
    for (int i = 0; i < 10; ++i) ImageButton[i]->setToolTip(c.ToolTips[i]);
}

// Colours the label of the current unit red and the others grey, and puts the unit's name on all
// of them as a tooltip. Units start at 2, so OutputUnit 5 reads name 3; a value below 2 would
// index outside the names.
void MDIFrmMain::ShowOutputUnit() {
    const qint16 units[3] = {2, 3, 5};
    const QString tip = QString::fromLatin1(
        ModCommon::OutputUnitNames[std::size_t(ModCommon::OutputUnit - 2)].data());
    for (int i = 0; i < 3; ++i) {
        SetTextColor(LabelOutUnit[i],
                     units[i] == ModCommon::OutputUnit ? kCurrentUnit : kOtherUnit);
        LabelOutUnit[i]->setToolTip(tip);
    }
    ImageBtnUnit->setToolTip(tip);
}

// Fills the shared popup with the unit names. Every item is rewritten, those past the fourth as
// hidden, because another owner may have left its own entries there. With OutputUnit 5, item 3 is
// checked.
void MDIFrmMain::ShowUnitMenu() {
    auto& menu = ModMainWin::GenericMenu;
    for (int i = 0; i < ModMainWin::kGenericMenuItems; ++i) {
        const bool used = i < 4 && i != 2;  // item 2 repeats "Watt"
        menu[std::size_t(i)].Visible = used;
        menu[std::size_t(i)].Checked = used && i == ModCommon::OutputUnit - 2;
        if (i < 4) {
            const std::string_view name = ModCommon::OutputUnitNames[std::size_t(i)];
            menu[std::size_t(i)].Caption = QString::fromLatin1(name.data(), qsizetype(name.size()));
        }
    }
    // The owner must be set before the popup opens, since it tells whose choice the menu returns.
    ModCommon::PopupOwner = kUnitPopupOwner;
    const QPoint below = ImageBtnUnit->mapToGlobal(QPoint(0, ImageBtnUnit->height()));
    Hooks::Call(ModMainWin::Dialogs.PopupGenericMenu, "ModMainWin::Dialogs.PopupGenericMenu",
                below.x(), below.y());
}

// Reverses the mapping of ShowUnitMenu: item 0 gives unit 2 and item 3 gives unit 5. Other indices
// are ignored. The output scale of each slot is then set again for the new unit.
void MDIFrmMain::UnitOutAmpItemSelected(qint16 index) {
    if (index < 0 || index > 3) return;
    ModCommon::OutputUnit = qint16(index + 2);
    LabelOutUnit[1]->setText(QStringLiteral("Watt"));
    ShowOutputUnit();
    for (qint16 d = 1; d < ModVar::kSlotCount; ++d) MeterPoll::SetOutScale(d);
}

// The shared texts are rebuilt first because the tiles take their captions from them. Slots
// without a tile are skipped.
void MDIFrmMain::ApplyLanguage() {
    ModLanguageStrings::SetLanguageTexts();
    for (qint16 slot = 1; slot < ModVar::kSlotCount; ++slot) {
        FrmDevice* tile = Tile(slot);
        if (!tile) continue;
        tile->RefreshLanguage(slot);
        ModDevice::RefreshTileStatus(slot);
    }
}

// Exit ----------------------------------------------------------------------------------

bool MDIFrmMain::Form_QueryUnload() {
    // Busy stays set after a Yes, through the whole shutdown; only a No clears it.
    ModRxTx::Busy = -1;
    if (Platform::MsgBox(ModLanguageStrings::AreYouSure, Platform::MsgButtons::YesNo,
                         Platform::MsgIcon::Question,
                         ModLanguage::GetString(QStringLiteral("StrEXIT"))) !=
        Platform::MsgResult::Yes) {
        ModRxTx::Busy = 0;
        return false;
    }
    // Discovery and both timers stop first, so that no poll or new device comes in between the
    // release commands.
    Hooks::Call(ModMainWin::Services.StopDiscovery, "ModMainWin::Services.StopDiscovery");
    TimerDiscovery.stop();
    TimerVuMeter.stop();
    for (const GroupRecord& g : ModGroup::GroupTable) {
        if (g.InUse != -1) continue;
        for (int m = 0; m < GroupRecord::kMembers; ++m) {
            if (g.Members[m] != -1) continue;
            // A member index packs slot and channel, four channels to a slot: m = 13 is slot 3,
            // bit 1.
            const qint16 d = qint16(m / 4);
            if (!ModVar::IsValidSlot(d)) continue;
            // A member whose input another controller held when it was read keeps that claim.
            if (ModGroup::ChannelConflict[m] == -1) continue;
            // Clears only this channel's bit and sends the byte at once, so a device with two
            // grouped channels gets two sends. This needs the link, which is closed further down.
            ModCommon::SetBit(m % 4, 0,
                              ModVar::DeviceSettings[d][ModVar::SettingsField::kDeviceGroupBits]);
            ModGroup::SendDeviceGroupByte(d);
        }
    }
    // Connected devices are told of the release before any link closes; afterwards the command
    // could not reach them.
    for (qint16 slot = 1; slot <= kDeviceSlots; ++slot)
        if (ModVar::DeviceTable[slot].Connected == -1)
            ModCommon::LastResult =
                ModRxTx::SendCommand(slot, ModRxTx::CmdRelease, 0, 0, 0, 0, 0, 0, 0, 0);
    if (ModRxTx::SerialLink.IsOpen()) ModRxTx::SerialLink.Close();
    for (qint16 slot = 1; slot <= kDeviceSlots; ++slot)
        if (ModRxTx::TcpLink.IsConnected(slot)) ModRxTx::TcpLink.Close(slot);
    // Both engineering windows close before the session is saved: the read-back one polls.
    if (ModCommon::TestFormShown == -1 || ModMainWin::Services.UnloadTestWindow)
        Hooks::Call(ModMainWin::Services.UnloadTestWindow, "ModMainWin::Services.UnloadTestWindow");
    const QStringList failed = ModDevice::SaveSession();
    // A failed save is reported with the names returned, but does not hold up the exit.
    if (!failed.isEmpty())
        Platform::MsgBox(ModLanguage::GetString(QStringLiteral("StrSessionNotSaved")) +
                             QStringLiteral(":\n") + failed.join(QLatin1Char('\n')),
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                         ModLanguage::GetString(QStringLiteral("StrEXIT")));
    return true;
}

// Ignoring the event keeps the window open after a No.
void MDIFrmMain::closeEvent(QCloseEvent* e) {
    if (!Form_QueryUnload()) {
        e->ignore();
        return;
    }
    e->accept();
    EndProgram(0);
}

// Layout --------------------------------------------------------------------------------

void MDIFrmMain::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    Form_Resize();
}

// Lines the frames up from right to left: language, Frame6, Frame4. At 15 twips to the pixel, a
// 1280 pixel window is 19200 twips wide, so the language frame starts near 17900. In narrow
// windows it stops at 13000 and may run past the edge.
void MDIFrmMain::Form_Resize() {
    // A minimized window has no useful width, so the last layout is kept.
    if (isMinimized()) return;
    const double x = Twips(width()) - Twips(FrameButtonLanguage->width());
    FrameButtonLanguage->move(Px(x > kLanguageFrameMinLeft ? x : kLanguageFrameMinLeft), 0);
    Frame6->move(FrameButtonLanguage->x() - Frame6->width(), 0);
    Frame4->move(Frame6->x() - Frame4->width(), 0);
}

void MDIFrmMain::TimerDiscovery_Timer() {
    TimerDiscovery.stop();
    Hooks::Call(ModMainWin::Services.StartDiscovery, "ModMainWin::Services.StartDiscovery");
}

// Shows one action per text and hides the rest. Texts beyond the actions in GenericMenuItem are
// dropped, so Form_Load's 33 is the limit.
void MDIFrmMain::PopupGenericMenu(const QStringList& texts, const QPoint& pos) {
    for (std::size_t i = 0; i < GenericMenuItem.size(); ++i) {
        QAction* a = GenericMenuItem[i];
        const bool used = i < std::size_t(texts.size());
        a->setVisible(used);
        a->setCheckable(false);
        a->setText(used ? texts[qsizetype(i)] : QString());
    }
    GenericMenu->popup(pos);
}

// DeviceViews ---------------------------------------------------------------------------

std::unique_ptr<ModDevice::DeviceTile> MDIFrmMain::CreateTile(qint16 slot) {
    ModDevice::LastTile = slot;
    auto tile = std::make_unique<FrmDevice>(
        [this](const QStringList& texts, const QPoint& pos) { PopupGenericMenu(texts, pos); },
        m_nextHandle++);
    QMdiSubWindow* frame =
        m_area->addSubWindow(tile.get(), Qt::FramelessWindowHint | Qt::SubWindow);
    frame->resize(tile->size());
    return tile;
}

void MDIFrmMain::PlaceTile(qint16 slot) { ModGriglia::PlaceTile(slot); }
void MDIFrmMain::UnloadEditWindow(qint16) {}
void MDIFrmMain::SetEditOnline(qint16, const QString&, const QColor&) {}
void MDIFrmMain::SetEditWindowEnabled(qint16, bool) {}

// A tile shows only the state sent as channel 9; other channels are ignored here.
void MDIFrmMain::ShowMuteState(qint16 slot, qint16 channel, qint16 value) {
    if (FrmDevice* tile = Tile(slot); tile && channel == 9) tile->ShowMuteState(value);
}

// Reads the stored setting, so the caller has to update DeviceSettings before this call.
void MDIFrmMain::ShowStandbyState(qint16 slot) {
    if (FrmDevice* tile = Tile(slot))
        tile->ShowStandbyState(ModVar::DeviceSettings[slot][ModVar::SettingsField::kStandby]);
}

void MDIFrmMain::RefreshGroupMemberNames() {}
void MDIFrmMain::SetGroupWindowsEnabled(bool) {}
// Disabling the toolbar disables its buttons and frames too, but not the tiles. A language button
// switched off by SetLanguageButtonEnabled stays off when the toolbar is enabled again.
void MDIFrmMain::SetMainWindowLockControl(bool enabled) { Toolbar1->setEnabled(enabled); }
bool MDIFrmMain::InputPeqEnabled(qint16) { return false; }
void MDIFrmMain::SetInputPeqGrouped(qint16, bool) {}
void MDIFrmMain::SetFirLatencyCaption(qint16, qint16, const QString&) {}
void MDIFrmMain::SetFirTapsCaption(qint16, const QString&) {}
void MDIFrmMain::SetFirNameCaption(qint16, const QString&) {}
