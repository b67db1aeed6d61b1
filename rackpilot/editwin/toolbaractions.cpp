// The edit window's toolbar (whole-device dialogs, locks, login, factory recall) and its
// identify, standby and power-save controls.
#include "rackpilot/editwin/toolbaractions.h"

#include <optional>

#include "common/widgets/flatpushbutton.h"
#include "common/widgets/uilayout.h"
#include "platform/color.h"
#include "platform/msgbox.h"
#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/editwin/edithandlers.h"
#include "rackpilot/editwin/editpopulation.h"
#include "rackpilot/editwin/editscope.h"
#include "rackpilot/editwin/editwindowcontrols.h"
#include "rackpilot/editwin/pictureclick.h"
#include "rackpilot/editwin/plotdock.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/devicememory.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/factorydefaults.h"
#include "rackpilot/link/hooks.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/lockrules.h"
#include "rackpilot/link/sharedwindowstate.h"
#include "rackpilot/link/slotcaptions.h"
#include "rackpilot/link/tileset.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/mainwin/mainstate.h"
#include "rackpilot/plots/channelplotwindow.h"

namespace {
namespace PF = DeviceTables::ProgramField;
namespace SF = DeviceTables::SettingsField;

// Carries out the clicks on the edit window's toolbar and on its identify, standby and power-save
// controls. The controls, language table, dialog hooks and slot state come through m_c;
// ConnectToolbarControls wires them, and ToolbarImage_Click picks the action by EditToolbar index
// for the current slot. Dialogs run with DeviceLink::Busy set. Some leave their result in
// DeviceTables, to be read once they close, while the export dialog returns its answer directly. A
// login, logout, changed interface lock or factory recall ends by applying model and lock state to
// the controls again.
constexpr quint32 kOrange = 0x80FF, kSilver = 0xC0C0C0;
constexpr int kStoreLock = 8, kFactoryLock = 9, kExportLock = 12;  // locked-function numbers
constexpr qint16 kBusyPointer = 11, kHandPointer = 99;
constexpr quint8 kSerialLink = 0, kLanLink = 2;
// Firmware updates run over the serial/USB link (set so at start-up), not over LAN.
constexpr bool kFwUpdateViaUsb = true;

// Takes keys, not finished texts: message and title are both looked up in the given table.
void Warn(const LanguageTable::Table& table, const char* text, const char* title,
          Platform::MsgIcon icon = Platform::MsgIcon::Exclamation) {
    Platform::MsgBox(table.Text(text), Platform::MsgButtons::Ok, icon, table.Text(title));
}

bool Admin(qint16 d) { return DeviceTables::ProgramLists[d].AdminState != 0; }
bool Offline(qint16 d) { return DeviceTables::DeviceTable[d].Connected == 0; }

// DeviceLink::Busy -1 for the scope, 0 after it.
struct BusyScope {
    // The flag goes to 0 at the end and not back to an earlier value, so these scopes must not be
    // nested. Early returns are covered too, as in FactoryRecall.
    BusyScope() { DeviceLink::Busy = -1; }
    ~BusyScope() { DeviceLink::Busy = 0; }
};

// Opens a dialog of another subsystem through its hook, busy around it. A hook its subsystem
// has not filled yet says the function is not available; nothing else happens then.
template <class R, class... P, class... A>
bool Dialog(const LanguageTable::Table& table, const std::function<R(P...)>& hook, const char* name,
            A... args) {
    // The caller learns from the result whether to go on: false when the hook is not filled or is
    // a bool hook that answered false, true when any other hook has run. Arguments are deduced
    // apart from the hook's parameters, so a plain 0 or 10 converts at the call.
    if (!hook) {
        Hooks::ReportUnset(name);
        Warn(table, "StrNotAvailable", "StrERROR", Platform::MsgIcon::Information);
        return false;
    }
    const BusyScope busy;
    if constexpr (std::is_same_v<R, bool>)
        return hook(args...);
    else
        hook(args...);
    return true;
}

// Like Dialog, for a hook that answers: nothing when it is not filled.
template <class R, class... P, class... A>
std::optional<R> Answer(const LanguageTable::Table& table, const std::function<R(P...)>& hook,
                        const char* name, A... args) {
    // The empty optional keeps a hook that is not filled apart from one that ran and gave an
    // answer, whatever that answer holds.
    if (!hook) {
        Hooks::ReportUnset(name);
        Warn(table, "StrNotAvailable", "StrERROR", Platform::MsgIcon::Information);
        return std::nullopt;
    }
    const BusyScope busy;
    return hook(args...);
}

// The device's tile among views' (made when it has none) marks the device while identify is held.
void ShowTilePresence(DeviceSlots::DeviceViews* views, qint16 d, bool held) {
    // The views pointer may be null, and the release handler passes the current slot unchecked;
    // both are caught here.
    if (!views || !DeviceTables::IsValidSlot(d)) return;
    if (DeviceSlots::DeviceTile* tile = views->Tiles().Get(d)) tile->ShowPresence(held);
}
}  // namespace

// To be called once per window, since a second round would connect the button lambdas again and
// double their clicks. Each picture's lambda holds its own copy of the index, which becomes the
// EditToolbar value of the click.
void ToolbarActions::ConnectToolbarControls() {
    for (int i = 0; i < int(m_c.ToolbarImages.size()); ++i)
        if (m_c.ToolbarImages[i])
            PictureClick::OnClick(m_c.ToolbarImages[i],
                                  [this, i] { ToolbarImage_Click(qint16(i)); });
    PictureClick::OnPressRelease(
        m_c.ImageButtonIdentify, [this] { ImageButtonIdentify_Press(); },
        [this] { ImageButtonIdentify_Release(); });
    // The standby picture sits beside the identify button, on the fixed strip itself: standby
    // hides the toolbar, and the picture must stay there to wake the amplifier.
    m_c.ImageStandby->setParent(m_c.Header);
    // Placed after the move to Header, because a position counts from the parent. The identify
    // button's x is in pixels within its frame, so it is turned into twips before the frame's left
    // edge and the 900 gap are added.
    UiLayout::Place(
        m_c.ImageStandby,
        UiLayout::Left(m_c.FrameBtnIcon) + UiLayout::Twips(m_c.ImageButtonIdentify->x()) + 900,
        UiLayout::Top(m_c.FrameBtnIcon) + 15, 405, 300);
    m_c.ImageStandby->setAlignment(Qt::AlignCenter);
    m_c.ImageStandby->setCursor(UiLayout::PointerCursor(kHandPointer));
    // Changing the parent hides a widget in Qt, so the picture needs this call to appear at all.
    m_c.ImageStandby->show();
    m_c.ImageStandby->raise();
    PictureClick::OnClick(m_c.ImageStandby, [this] { ImageStandby_Click(); });
    PictureClick::OnClick(m_c.StandbyCaption, [this] { Wake_Click(); });
    // With m_c.Window as context, Qt drops the connection when the window is destroyed. The lambda
    // holds this, so the ToolbarActions object must live as long as such clicks can arrive.
    QObject::connect(m_c.BtnWake, &FlatPushButton::Click, m_c.Window, [this] { Wake_Click(); });
    PictureClick::OnClick(m_c.LabelTestWrite, [this] { LabelTestWrite_Click(); });
    PictureClick::OnClick(m_c.LabelTestRead, [this] { LabelTestRead_Click(); });
    for (FlatPushButton* b : m_c.BtnPowerSave)
        QObject::connect(b, &FlatPushButton::Click, m_c.Window, [this] { BtnPowerSave_Click(); });
}

void ToolbarActions::ToolbarImage_Click(qint16 index) {
    // S(key) gives the text for a key, and S.Of is the table itself, which Warn takes.
    const LanguageTable::TextOf S{m_c.Language.Table};
    m_dock.Plot()->ResetCursorBig();
    // Copied once, so that everything below acts on the same device even if the current slot
    // changes while a dialog is open.
    const qint16 d = m_c.Slots.CurrentDevice;
    if (!DeviceTables::IsValidSlot(d)) return;
    const auto& dialogs = m_c.Dialogs;
    // Bound by reference so that the lock cases see the bytes a dialog has just written.
    DeviceTables::SettingsBlock& settings = DeviceTables::DeviceSettings[d];
    switch (index) {
        // The braces end the edit scope at the break, before Busy is cleared after the switch.
        case EditToolbar::Load: {
            // The load keeps what the amplifier took of it; a lost answer is settled here.
            const EditHandlers::EditScope scope(
                m_c, EditHandlers::EditScope::Unreachable::KeepConfirmed);
            Dialog(m_c.Language.Table, dialogs.LoadProgramFile,
                   "MainWindowState::Dialogs.LoadProgramFile", d);
            break;
        }
        case EditToolbar::Save:
            if (Admin(d)) {
                // CANCEL only drops the export choices: the save still runs, with the
                // program's own password and locks.
                const auto answer = Answer(m_c.Language.Table, dialogs.ShowExportProgram,
                                           "MainWindowState::Dialogs.ShowExportProgram", d);
                // Nothing is saved when the hook is not filled, which leaves the answer empty, or
                // when Ran is false. Otherwise the export choice travels with the save call as an
                // argument.
                if (answer && answer->Ran)
                    Dialog(m_c.Language.Table, dialogs.SaveProgramFile,
                           "MainWindowState::Dialogs.SaveProgramFile", d, answer->Choice);
            } else if (LockRules::IsLockedAny(d, kExportLock) == 1) {
                Warn(S.Of, "StrThecurrentprogramcantbeexported", "strSavelc");
            } else {
                // Without an administrator login there are no export choices to make, so an empty
                // optional goes in their place.
                Dialog(m_c.Language.Table, dialogs.SaveProgramFile,
                       "MainWindowState::Dialogs.SaveProgramFile", d,
                       std::optional<MainWindowState::ExportChoice>());
            }
            break;
        // An administrator may store in spite of lock 8. The password question follows only a
        // store dialog that answered true.
        case EditToolbar::Store:
            if (LockRules::IsFunctionLocked(d, kStoreLock) == 1 && !Admin(d)) {
                Warn(S.Of, "StrFunctionLoackedlc", "StrStoreProgram");
            } else if (Dialog(m_c.Language.Table, dialogs.ShowStoreDialog,
                              "MainWindowState::Dialogs.ShowStoreDialog", d, true)) {
                ProgramPasswordPrompt(d);
            }
            break;
        case EditToolbar::Recall:
            Dialog(m_c.Language.Table, dialogs.ShowStoreDialog,
                   "MainWindowState::Dialogs.ShowStoreDialog", d, false);
            break;
        case EditToolbar::UiLock: {
            // A copy taken before the dialog, to tell a real change from a dialog that was closed
            // without one. Only a change repaints the caption and runs the costlier pass over all
            // locks.
            const quint8 before = settings[SF::kUiLock];
            Dialog(m_c.Language.Table, dialogs.ShowPasswordDialog,
                   "MainWindowState::Dialogs.ShowPasswordDialog", d, 0);
            if (settings[SF::kUiLock] != before) {
                const bool locked = settings[SF::kUiLock] == 1;
                EditDesign::SetTextColor(m_c.ToolbarCaptions[EditToolbar::UiLock],
                                         Platform::ColorFromVb(locked ? kOrange : kSilver));
                BlockCommands::ApplyModelAndLockState(m_c, d);
                m_c.ToolbarImages[EditToolbar::UiLock]->setToolTip(
                    S(locked ? "StrUnLockGUI" : "StrLockGUI"));
            }
            break;
        }
        case EditToolbar::Login:
            AdminLogin(d);
            break;
        case EditToolbar::Version:
            Dialog(m_c.Language.Table, dialogs.ShowVersionDialog,
                   "MainWindowState::Dialogs.ShowVersionDialog", d);
            break;
        // As kFwUpdateViaUsb is true, the device's Link must be 0 for the dialog to open; Link 2
        // gets the USB notice. FwUpdateActive brackets only the dialog call.
        case EditToolbar::FirmwareUpdate: {
            const quint8 link = quint8(DeviceTables::DeviceTable[d].Link);
            if (kFwUpdateViaUsb && link != kSerialLink) {
                Warn(S.Of, "StrFunctionavailableinUSBmodeonly", "StrFirmwareUpdate",
                     Platform::MsgIcon::Information);
            } else if (!kFwUpdateViaUsb && link != kLanLink) {
                Warn(S.Of, "StrFunctionavailableinTCPIPmodeonly", "StrFirmwareUpdate",
                     Platform::MsgIcon::Information);
            } else {
                m_shared.FwUpdateActive = -1;
                Dialog(m_c.Language.Table, dialogs.ShowFirmwareUpdate,
                       "MainWindowState::Dialogs.ShowFirmwareUpdate", d);
                m_shared.FwUpdateActive = 0;
            }
            break;
        }
        case EditToolbar::Settings:
            Dialog(m_c.Language.Table, dialogs.ShowSettingsDialog,
                   "MainWindowState::Dialogs.ShowSettingsDialog", d, false);
            break;
        case EditToolbar::FactoryRecall:
            FactoryRecall(d);
            break;
        case EditToolbar::FrontPanelLock: {
            Dialog(m_c.Language.Table, dialogs.ShowPasswordDialog,
                   "MainWindowState::Dialogs.ShowPasswordDialog", d, 10);
            // Read after the dialog and shown without comparing: if nothing changed, the caption
            // and tooltip simply get the same values again.
            const bool locked = settings[SF::kFrontPanelLock] == 1;
            EditDesign::SetTextColor(m_c.ToolbarCaptions[EditToolbar::FrontPanelLock],
                                     Platform::ColorFromVb(locked ? kOrange : kSilver));
            m_c.ToolbarImages[EditToolbar::FrontPanelLock]->setToolTip(
                S(locked ? "StrunLockPanel" : "StrLockPanel"));
            break;
        }
        case EditToolbar::CopyChannels:
            Dialog(m_c.Language.Table, dialogs.ShowCopyChannelDialog,
                   "MainWindowState::Dialogs.ShowCopyChannelDialog", d);
            break;
        case EditToolbar::Restore:
            if (Offline(d)) {
                Warn(S.Of, "StrCantrestoreDeviceoffline", "StrRestorelc");
            } else {
                const DeviceSlots::BackupBusyScope busy(m_shared.Backup);
                Dialog(m_c.Language.Table, dialogs.ShowRestoreDialog,
                       "MainWindowState::Dialogs.ShowRestoreDialog", d);
            }
            break;
        // Three gates come in order: the device must be online, the export lock must be off or an
        // administrator logged in, and a file must be chosen. Only then does the backup flag go
        // up, and it falls when the block ends.
        case EditToolbar::Backup:
            if (Offline(d)) {
                Warn(S.Of, "StrCantbackupdeviceoffline", "StrBackuplc");
            } else if (!Admin(d) && LockRules::IsFunctionLocked(d, kExportLock) == 1) {
                Warn(S.Of, "StrCantBackuplockedfunction", "StrBackuplc");
            } else if (Dialog(m_c.Language.Table, dialogs.ChooseBackupFile,
                              "MainWindowState::Dialogs.ChooseBackupFile", d)) {
                const DeviceSlots::BackupBusyScope busy(m_shared.Backup);
                Dialog(m_c.Language.Table, dialogs.ShowBackupDialog,
                       "MainWindowState::Dialogs.ShowBackupDialog", d);
            }
            break;
        default:
            break;
    }
    // All cases break to here, also an index without an action, so Busy is 0 once a click on a
    // valid slot is done.
    DeviceLink::Busy = 0;
}

// Follows a login or a store. It asks only if AdminState is exactly 1, the administrator may not
// yet edit the program, and one of the two lock bytes is nonzero; bytes 0 and 1 ask, 0 and 0
// return at once. The password dialog opens on Yes, and No changes nothing.
void ToolbarActions::ProgramPasswordPrompt(qint16 d) {
    const LanguageTable::TextOf S{m_c.Language.Table};
    const DeviceTables::ProgramImage& image = DeviceTables::ProgramImages[d];
    if (DeviceTables::ProgramLists[d].AdminState != 1 || LockRules::IsAdminEditAllowed(d) ||
        (image[PF::kProgramLockBits] == 0 && image[PF::kProgramLockBits + 1] == 0))
        return;
    const auto answer = Platform::MsgBox(
        S("StrPleaseinserttheprogrampassword") + QStringLiteral("\n") + S("Strdoyouwanttocontinue"),
        Platform::MsgButtons::YesNo, Platform::MsgIcon::Exclamation, S("StrProgramLockedLc"));
    if (answer == Platform::MsgResult::Yes)
        Dialog(m_c.Language.Table, m_c.Dialogs.ShowProgramPasswordDialog,
               "MainWindowState::Dialogs.ShowProgramPasswordDialog");
}

// A toggle on AdminState: a nonzero state is logged out without a question, and zero opens the
// password dialog. The dialog gives its verdict by writing the state, which is why it is held by
// reference here.
void ToolbarActions::AdminLogin(qint16 d) {
    const LanguageTable::TextOf S{m_c.Language.Table};
    qint16& state = DeviceTables::ProgramLists[d].AdminState;
    auto loggedOut = [this, &S] {
        EditDesign::SetTextColor(m_c.ToolbarCaptions[EditToolbar::Login],
                                 Platform::ColorFromVb(kSilver));
        m_c.ToolbarCaptions[EditToolbar::Login]->setText(S("StrLoginlc"));
        m_c.ToolbarImages[EditToolbar::Login]->setToolTip(S("StrLoginasAdmin"));
    };
    if (state != 0) {
        state = 0;
        // The program password was typed as administrator: it ends with the login, so later
        // checks (backup marks, export locks) see the program locked again.
        DeviceTables::TypedProgramPwd[d].fill(0);
        loggedOut();
        BlockCommands::ApplyModelAndLockState(m_c, d);
        return;
    }
    // This is 0, since a nonzero state has returned above. If the dialog leaves it so, no login
    // took place, and the caption and locks stay as they were.
    const qint16 before = state;
    Dialog(m_c.Language.Table, m_c.Dialogs.ShowPasswordDialog,
           "MainWindowState::Dialogs.ShowPasswordDialog", d, 1);
    if (state == before) return;
    if (state != 1) {
        loggedOut();
        return;
    }
    // Comes before the lock refresh at the end, so that a program password entered now is in place
    // when the controls are enabled or disabled.
    ProgramPasswordPrompt(d);
    EditDesign::SetTextColor(m_c.ToolbarCaptions[EditToolbar::Login],
                             Platform::ColorFromVb(kOrange));
    m_c.ToolbarCaptions[EditToolbar::Login]->setText(S("StrLogoutlc"));
    m_c.ToolbarImages[EditToolbar::Login]->setToolTip(S("StrAdminLogout"));
    BlockCommands::ApplyModelAndLockState(m_c, d);
}

// Online, the amplifier recalls its own factory program and the tables are read back from it;
// offline, the tables are filled from the preset for the slot's model. The steps after the branch
// are the same for both and depend on the tables being up to date by then.
void ToolbarActions::FactoryRecall(qint16 d) {
    const LanguageTable::TextOf S{m_c.Language.Table};
    if (LockRules::IsFunctionLocked(d, kFactoryLock) == 1 && !Admin(d)) {
        Warn(S.Of, "StrFunctionLoackedlc", "StrRecallFactoryProgramlc");
        return;
    }
    const auto answer =
        Platform::MsgBox(S("StrThesystemwilloverwritethecurrentsettings") + QStringLiteral(", ") +
                             S("Strdoyouwanttocontinue"),
                         Platform::MsgButtons::YesNo, Platform::MsgIcon::Exclamation,
                         S("StrRecallFactoryProgramlc"));
    if (answer != Platform::MsgResult::Yes) return;
    const BusyScope busy;
    if (Offline(d)) {
        // The recalled program keeps what the recall-mode bits protect; without that step the
        // recall would lose them, so it waits for its subsystem.
        const auto& keep = m_c.Dialogs.SaveRecallKeepValues;
        if (!keep) {
            Hooks::ReportUnset("MainWindowState::Dialogs.SaveRecallKeepValues");
            Warn(S.Of, "StrNotAvailable", "StrRecallFactoryProgramlc",
                 Platform::MsgIcon::Information);
            return;
        }
        // The preset is built in a local image, so keep can work on it while ProgramImages still
        // holds the outgoing program. Storing it in the slot first would lose the values to be
        // kept.
        DeviceTables::ProgramImage program =
            DeviceSlots::FactoryPreset(d, quint8(DeviceTables::DeviceTable[d].ModelCode));
        keep(d, program);
        DeviceTables::ProgramImages[d] = program;
        // Channels 4 to 7 are the outputs; each has FIR taps to reset along with the program.
        for (qint16 ch = 4; ch < 8; ++ch)
            DeviceSlots::ResetFirToFlat(m_c.Curves.DeviceHooks, d, ch);
    } else {
        m_c.ToolbarImages[EditToolbar::FactoryRecall]->setCursor(
            UiLayout::PointerCursor(kBusyPointer));
        // The command goes out before the reads, which would otherwise fetch the program being
        // replaced.
        DeviceLink::SendCommand(d, DeviceLink::CmdRecallFactory, 0, 0, 0, 0, 0, 0, 0, 0);
        DeviceSlots::ReadProgramBlock(d);
        for (qint16 ch = 4; ch < 8; ++ch) DeviceSlots::ReadFirTaps(m_c.Curves.DeviceHooks, d, ch);
        DeviceSlots::RefreshTileName(d);
    }
    {
        // Refilling the controls must not send their values to the amplifier. The guard ends with
        // this block, before the lock state is applied.
        const DeviceLink::NoSend quiet;
        DeviceSlots::RefreshTileStatus(d);
        BlockCommands::RefreshDeviceView(m_c, d);
        // Only pages 0 to 7 show a single channel with a plot; the window on page 8 or above needs
        // no refill here.
        if (m_c.Slots.EditChannel[d] < 8) {
            BlockCommands::FillEditWindow(m_c, d);
            PlotCurves::RefreshChannelPlot(m_c.Curves, d, m_c.Slots.SelChannel[d]);
        }
    }
    // The recalled program carries lock bits of its own, so the controls' lock state is worked out
    // again.
    BlockCommands::ApplyModelAndLockState(m_c, d);
    DeviceEntry& e = DeviceTables::DeviceTable[d];
    // The caption is stored in the entry first, because EditTitle builds the window title from
    // that entry.
    e.ProgramCaption = SlotCaptions::ProgramText(d);
    m_c.Window->setWindowTitle(SlotCaptions::EditTitle(e));
    // The offline route passes here too, though its cursor was never changed. No return lies
    // between setting the busy pointer and this line, so it cannot stay behind.
    m_c.ToolbarImages[EditToolbar::FactoryRecall]->setCursor(UiLayout::PointerCursor(kHandPointer));
}

// Opens the same dialog as the Settings picture, with the last argument true instead of false.
void ToolbarActions::BtnPowerSave_Click() {
    const qint16 d = m_c.Slots.CurrentDevice;
    if (!DeviceTables::IsValidSlot(d)) return;
    Dialog(m_c.Language.Table, m_c.Dialogs.ShowSettingsDialog,
           "MainWindowState::Dialogs.ShowSettingsDialog", d, true);
}

void ToolbarActions::ImageButtonIdentify_Press() {
    const qint16 d = m_c.Slots.CurrentDevice;
    if (!DeviceTables::IsValidSlot(d)) return;
    IdentifyHeld = -1;
    EditDesign::SetTextColor(m_c.LblButtonIdentify, Platform::ColorFromVb(kOrange));
    ShowTilePresence(m_c.SlotViews, d, true);
    DeviceLink::SendCommand(d, DeviceLink::CmdLocate, 0, 0, 0, 0, 0, 0, 0, 0);
}

// Needs no slot check of its own, as the caption belongs to the window and ShowTilePresence
// ignores an invalid slot. Only the press sends a command.
void ToolbarActions::ImageButtonIdentify_Release() {
    EditDesign::SetTextColor(m_c.LblButtonIdentify, Platform::ColorFromVb(kSilver));
    ShowTilePresence(m_c.SlotViews, m_c.Slots.CurrentDevice, false);
    IdentifyHeld = 0;
}

// The engineering test window; a second click only brings it to the front.
void ToolbarActions::LabelTestWrite_Click() {
    Hooks::Call(m_mainServices.ShowTestWindow, "MainWindowState::Services.ShowTestWindow");
}

// The engineering read-back window; a second click only brings it to the front.
void ToolbarActions::LabelTestRead_Click() {
    Hooks::Call(m_mainServices.ShowTestReadWindow, "MainWindowState::Services.ShowTestReadWindow");
}

void ToolbarActions::ImageStandby_Click() {
    const qint16 d = m_c.Slots.CurrentDevice;
    if (!DeviceTables::IsValidSlot(d)) return;
    // Written to the table first, since the two calls below receive no new value, only the slot. 1
    // turns into 0, anything else into 1.
    quint8& standby = DeviceTables::DeviceSettings[d][SF::kStandby];
    standby = standby == 1 ? 0 : 1;
    BlockCommands::ShowStandbyState(m_c.BlockViews, d);
    BlockCommands::SendStandby(d);
}

// The check for 1 makes this one-way: it ends standby through the toggle but cannot start it.
void ToolbarActions::Wake_Click() {
    const qint16 d = m_c.Slots.CurrentDevice;
    if (DeviceTables::IsValidSlot(d) && DeviceTables::DeviceSettings[d][SF::kStandby] == 1)
        ImageStandby_Click();
}
