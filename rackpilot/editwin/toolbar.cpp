// The edit window's toolbar (whole-device dialogs, locks, login, factory recall) and its
// identify, standby and power-save controls.
#include "common/widgets/ucbutton.h"
#include "common/widgets/uilayout.h"
#include "platform/color.h"
#include "platform/msgbox.h"
#include "rackpilot/blockcmd/modeditdevice.h"
#include "rackpilot/dspmath/modgraph.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/editwin/edithandlers.h"
#include "rackpilot/editwin/editpopulation.h"
#include "rackpilot/editwin/frmeditdevice.h"
#include "rackpilot/editwin/pictureclick.h"
#include "rackpilot/link/devicememory.h"
#include "rackpilot/link/factorydefaults.h"
#include "rackpilot/link/hooks.h"
#include "rackpilot/link/modcommon.h"
#include "rackpilot/link/moddevice.h"
#include "rackpilot/link/modlanguage.h"
#include "rackpilot/link/modrxtx.h"
#include "rackpilot/link/modvar.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/mainwin/mainstate.h"
#include "rackpilot/plots/frmplotedit.h"

namespace {
namespace PF = ModVar::ProgramField;
namespace SF = ModVar::SettingsField;

// Answers clicks on the edit window's toolbar and on its identify, standby and power-save
// controls. ConnectToolbarHandlers wires the pictures, and ImageBtn_Click then picks the action by
// button number for the slot in ModDevice::CurrentDevice. Dialogs are reached through hooks and
// run with ModRxTx::Busy set; several leave their result in the shared ModVar tables, which the
// handler reads once the dialog is closed. A login, logout, changed interface lock or factory
// recall finishes with ApplyModelAndLockState, which brings the controls in line.
constexpr quint32 kOrange = 0x80FF, kSilver = 0xC0C0C0;
constexpr int kStoreLock = 8, kFactoryLock = 9, kExportLock = 12;  // locked-function numbers
constexpr qint16 kBusyPointer = 11, kHandPointer = 99;
constexpr quint8 kSerialLink = 0, kLanLink = 2;
// Firmware updates run over the serial/USB link (set so at start-up), not over LAN.
constexpr bool kFwUpdateViaUsb = true;

QString S(const char* key) { return ModLanguage::GetString(QString::fromLatin1(key)); }

void Warn(const char* text, const char* title,
          Platform::MsgIcon icon = Platform::MsgIcon::Exclamation) {
    Platform::MsgBox(S(text), Platform::MsgButtons::Ok, icon, S(title));
}

bool Admin(qint16 d) { return ModVar::ProgramLists[d].AdminState != 0; }
bool Offline(qint16 d) { return ModVar::DeviceTable[d].Connected == 0; }

// ModRxTx::Busy -1 for the scope, 0 after it.
struct BusyScope {
    // The destructor writes 0, not an earlier value, so a scope opened inside another would end
    // the busy state for both. It also runs on the early returns in FactoryRecall.
    BusyScope() { ModRxTx::Busy = -1; }
    ~BusyScope() { ModRxTx::Busy = 0; }
};

// Opens a dialog of another subsystem through its hook, busy around it. A hook its subsystem
// has not filled yet says the function is not available; nothing else happens then.
template <class R, class... P, class... A>
bool Dialog(const std::function<R(P...)>& hook, const char* name, A... args) {
    // P and A are deduced apart, so a literal such as 0 may differ from the hook's parameter type
    // and converts at the call. A bool hook's own answer is passed on; for other hooks the result
    // is true once they have run. False therefore means either a false answer or a hook that is
    // not filled.
    if (!hook) {
        Hooks::ReportUnset(name);
        Warn("StrNotAvailable", "StrERROR", Platform::MsgIcon::Information);
        return false;
    }
    const BusyScope busy;
    if constexpr (std::is_same_v<R, bool>)
        return hook(args...);
    else
        hook(args...);
    return true;
}

// The device's tile (made when it has none) marks the device while identify is held.
void ShowTilePresence(qint16 d, bool held) {
    // The release handler passes CurrentDevice unchecked, so the slot is tested here. With no tile
    // and no Views to make one, nothing is marked.
    if (!ModVar::IsValidSlot(d)) return;
    auto& tile = ModDevice::Tiles[d];
    if (!tile && ModDevice::Views) tile = ModDevice::Views->CreateTile(d);
    if (tile) tile->ShowPresence(held);
}
}  // namespace

// Call this once per window: a second call would connect the button lambdas again, and one click
// would act twice. Entries of ImageBtn without a picture are skipped.
void FrmEditDevice::ConnectToolbarHandlers() {
    for (int i = 0; i < int(ImageBtn.size()); ++i)
        if (ImageBtn[i]) PictureClick::OnClick(ImageBtn[i], [this, i] { ImageBtn_Click(qint16(i)); });
    PictureClick::OnPressRelease(
        ImageButtonIdentify, [this] { ImageButtonIdentify_Press(); },
        [this] { ImageButtonIdentify_Release(); });
    // The standby picture sits beside the identify button, on the window itself: standby hides
    // the toolbar, and the picture must stay there to wake the amplifier.
    ImageStandby->setParent(Body);
    UiLayout::Place(ImageStandby, UiLayout::Left(FrameBtnIcon) +
                                      UiLayout::Twips(ImageButtonIdentify->x()) + 900,
                    UiLayout::Top(FrameBtnIcon) + 15, 405, 300);
    ImageStandby->setAlignment(Qt::AlignCenter);
    ImageStandby->setCursor(UiLayout::PointerCursor(kHandPointer));
    // Qt hides a widget when its parent changes, so it has to be shown again; raise puts it above
    // its new siblings.
    ImageStandby->show();
    ImageStandby->raise();
    PictureClick::OnClick(ImageStandby, [this] { ImageStandby_Click(); });
    PictureClick::OnClick(Label4, [this] { Wake_Click(); });
    connect(UCBtnWake, &UCButton::Click, this, [this] { Wake_Click(); });
    PictureClick::OnClick(Label12, [this] { Label12_Click(); });
    PictureClick::OnClick(LabelTestRead, [this] { LabelTestRead_Click(); });
    for (UCButton* b : UCBtnPowerSave)
        connect(b, &UCButton::Click, this, [this] { UCBtnPowerSave_Click(); });
}

void FrmEditDevice::ImageBtn_Click(qint16 index) {
    EnsurePlotWindow();
    m_plot->ResetCursorBig();
    // The slot number is copied, so the action stays with this device even if another becomes
    // current while a dialog is open.
    const qint16 d = ModDevice::CurrentDevice;
    if (!ModVar::IsValidSlot(d)) return;
    const auto& dialogs = ModMainWin::Dialogs;
    // A reference, not a copy: after a dialog returns, the lock cases read from it what the dialog
    // left in the table.
    ModVar::SettingsBlock& settings = ModVar::DeviceSettings[d];
    switch (index) {
        case 0: {
            // The load keeps what the amplifier took of it; a lost answer is settled here.
            const EditHandlers::EditScope scope(
                *this, EditHandlers::EditScope::Unreachable::KeepConfirmed);
            Dialog(dialogs.LoadProgramFile, "ModMainWin::Dialogs.LoadProgramFile", d);
            break;
        }
        case 1:
            if (Admin(d)) {
                // CANCEL only drops the export choices: the save still runs, with the
                // program's own password and locks.
                if (Dialog(dialogs.ShowExportProgram, "ModMainWin::Dialogs.ShowExportProgram", d))
                    Dialog(dialogs.SaveProgramFile, "ModMainWin::Dialogs.SaveProgramFile", d);
            } else if (ModCommon::IsLockedAny(d, kExportLock) == 1) {
                Warn("StrThecurrentprogramcantbeexported", "strSavelc");
            } else {
                Dialog(dialogs.SaveProgramFile, "ModMainWin::Dialogs.SaveProgramFile", d);
            }
            break;
        // Storing needs function 8 unlocked or an administrator. The password question follows
        // only when the store dialog ran and answered true.
        case 2:
            if (ModCommon::IsFunctionLocked(d, kStoreLock) == 1 && !Admin(d)) {
                Warn("StrFunctionLoackedlc", "StrStoreProgram");
            } else if (Dialog(dialogs.ShowStoreDialog, "ModMainWin::Dialogs.ShowStoreDialog", d,
                              true)) {
                ProgramPasswordPrompt(d);
            }
            break;
        case 3:
            Dialog(dialogs.ShowStoreDialog, "ModMainWin::Dialogs.ShowStoreDialog", d, false);
            break;
        // The password dialog serves three jobs, told apart by its last argument: 0 for this lock,
        // 1 for the login, 10 for the front panel. Caption, tooltip and control states are redone
        // only if the lock byte differs afterwards, so a dialog that changes nothing leaves them
        // alone.
        case 4: {
            const quint8 before = settings[SF::kUiLock];
            Dialog(dialogs.ShowPasswordDialog, "ModMainWin::Dialogs.ShowPasswordDialog", d, 0);
            if (settings[SF::kUiLock] != before) {
                const bool locked = settings[SF::kUiLock] == 1;
                EditDesign::SetTextColor(LblBtn[4],
                                         Platform::ColorFromVb(locked ? kOrange : kSilver));
                ModEditDevice::ApplyModelAndLockState(*this, d);
                ImageBtn[4]->setToolTip(S(locked ? "StrUnLockGUI" : "StrLockGUI"));
            }
            break;
        }
        case 5:
            AdminLogin(d);
            break;
        case 6:
            Dialog(dialogs.ShowVersionDialog, "ModMainWin::Dialogs.ShowVersionDialog", d);
            break;
        // With kFwUpdateViaUsb true, only a device whose Link is 0 reaches the dialog; one with
        // Link 2 gets the USB notice. FwUpdateActive is -1 just while the dialog call lasts.
        case 12: {
            const quint8 link = quint8(ModVar::DeviceTable[d].Link);
            if (kFwUpdateViaUsb && link != kSerialLink) {
                Warn("StrFunctionavailableinUSBmodeonly", "StrFirmwareUpdate",
                     Platform::MsgIcon::Information);
            } else if (!kFwUpdateViaUsb && link != kLanLink) {
                Warn("StrFunctionavailableinTCPIPmodeonly", "StrFirmwareUpdate",
                     Platform::MsgIcon::Information);
            } else {
                ModDevice::FwUpdateActive = -1;
                Dialog(dialogs.ShowFirmwareUpdate, "ModMainWin::Dialogs.ShowFirmwareUpdate", d);
                ModDevice::FwUpdateActive = 0;
            }
            break;
        }
        case 13:
            Dialog(dialogs.ShowSettingsDialog, "ModMainWin::Dialogs.ShowSettingsDialog", d, false);
            break;
        case 14:
            FactoryRecall(d);
            break;
        case 15: {
            Dialog(dialogs.ShowPasswordDialog, "ModMainWin::Dialogs.ShowPasswordDialog", d, 10);
            const bool locked = settings[SF::kFrontPanelLock] == 1;
            EditDesign::SetTextColor(LblBtn[15], Platform::ColorFromVb(locked ? kOrange : kSilver));
            ImageBtn[15]->setToolTip(S(locked ? "StrunLockPanel" : "StrLockPanel"));
            break;
        }
        case 16:
            Dialog(dialogs.ShowCopyChannelDialog, "ModMainWin::Dialogs.ShowCopyChannelDialog", d);
            break;
        case 17:
            if (Offline(d)) {
                Warn("StrCantrestoreDeviceoffline", "StrRestorelc");
            } else {
                ModDevice::BackupBusy = -1;
                Dialog(dialogs.ShowRestoreDialog, "ModMainWin::Dialogs.ShowRestoreDialog", d);
                ModDevice::BackupBusy = 0;
            }
            break;
        // The file is chosen before BackupBusy is set, so backing out there leaves the flag
        // untouched. An administrator is exempt from the export lock but not from the online
        // check.
        case 18:
            if (Offline(d)) {
                Warn("StrCantbackupdeviceoffline", "StrBackuplc");
            } else if (!Admin(d) && ModCommon::IsFunctionLocked(d, kExportLock) == 1) {
                Warn("StrCantBackuplockedfunction", "StrBackuplc");
            } else if (Dialog(dialogs.ChooseBackupFile, "ModMainWin::Dialogs.ChooseBackupFile", d)) {
                ModDevice::BackupBusy = -1;
                Dialog(dialogs.ShowBackupDialog, "ModMainWin::Dialogs.ShowBackupDialog", d);
                ModDevice::BackupBusy = 0;
            }
            break;
        default:
            break;
    }
    // Each case breaks to this line, so Busy is 0 after the click whatever a dialog left in it.
    ModRxTx::Busy = 0;
}

// Offers to enter the program's password when an administrator still may not edit a locked
// program. It stays silent unless AdminState is exactly 1, editing is not yet allowed and at least
// one of the two lock bytes is set: 0 and 4 asks, 0 and 0 does not. Answering No leaves the login
// as it is.
void FrmEditDevice::ProgramPasswordPrompt(qint16 d) {
    const ModVar::ProgramImage& image = ModVar::ProgramImages[d];
    if (ModVar::ProgramLists[d].AdminState != 1 || ModCommon::IsAdminEditAllowed(d) ||
        (image[PF::kProgramLockBits] == 0 && image[PF::kProgramLockBits + 1] == 0))
        return;
    const auto answer = Platform::MsgBox(
        S("StrPleaseinserttheprogrampassword") + QStringLiteral("\n") + S("Strdoyouwanttocontinue"),
        Platform::MsgButtons::YesNo, Platform::MsgIcon::Exclamation, S("StrProgramLockedLc"));
    if (answer == Platform::MsgResult::Yes)
        Dialog(ModMainWin::Dialogs.ShowProgramPasswordDialog,
               "ModMainWin::Dialogs.ShowProgramPasswordDialog");
}

// One button logs in and out. Any nonzero state counts as a login to end, and ending it asks for
// nothing; logging in goes through the password dialog, which reports success by setting
// AdminState to 1.
void FrmEditDevice::AdminLogin(qint16 d) {
    qint16& state = ModVar::ProgramLists[d].AdminState;
    auto loggedOut = [this] {
        EditDesign::SetTextColor(LblBtn[5], Platform::ColorFromVb(kSilver));
        LblBtn[5]->setText(S("StrLoginlc"));
        ImageBtn[5]->setToolTip(S("StrLoginasAdmin"));
    };
    if (state != 0) {
        state = 0;
        // The program password was typed as administrator: it ends with the login, so later
        // checks (backup marks, export locks) see the program locked again.
        ModVar::TypedProgramPwd[d].fill(0);
        loggedOut();
        ModEditDevice::ApplyModelAndLockState(*this, d);
        return;
    }
    const qint16 before = state;
    Dialog(ModMainWin::Dialogs.ShowPasswordDialog, "ModMainWin::Dialogs.ShowPasswordDialog", d, 1);
    if (state == before) return;
    if (state != 1) {
        loggedOut();
        return;
    }
    // Asked before the controls are refreshed, so a program password typed now is already in place
    // when the lock state is applied below.
    ProgramPasswordPrompt(d);
    EditDesign::SetTextColor(LblBtn[5], Platform::ColorFromVb(kOrange));
    LblBtn[5]->setText(S("StrLogoutlc"));
    ImageBtn[5]->setToolTip(S("StrAdminLogout"));
    ModEditDevice::ApplyModelAndLockState(*this, d);
}

// Replaces the current program with the factory one by one of two routes. A connected amplifier
// recalls it itself and is read back; for an offline slot the preset is put into the tables. Both
// routes then share the refresh of tile, controls, plot and title.
void FrmEditDevice::FactoryRecall(qint16 d) {
    if (ModCommon::IsFunctionLocked(d, kFactoryLock) == 1 && !Admin(d)) {
        Warn("StrFunctionLoackedlc", "StrRecallFactoryProgramlc");
        return;
    }
    const auto answer = Platform::MsgBox(
        S("StrThesystemwilloverwritethecurrentsettings") + QStringLiteral(", ") +
            S("Strdoyouwanttocontinue"),
        Platform::MsgButtons::YesNo, Platform::MsgIcon::Exclamation,
        S("StrRecallFactoryProgramlc"));
    if (answer != Platform::MsgResult::Yes) return;
    const BusyScope busy;
    if (Offline(d)) {
        // The recalled program keeps what the recall-mode bits protect; without that step the
        // recall would lose them, so it waits for its subsystem.
        const auto& keep = ModMainWin::Dialogs.SaveRecallKeepValues;
        if (!keep) {
            Hooks::ReportUnset("ModMainWin::Dialogs.SaveRecallKeepValues");
            Warn("StrNotAvailable", "StrRecallFactoryProgramlc", Platform::MsgIcon::Information);
            return;
        }
        // The preset is staged in ProgramRecord, so keep(d) runs while ProgramImages still holds
        // the outgoing program. Copying the record first would overwrite the values to be kept. A
        // failed load returns before the slot's image is replaced.
        if (!ModDevice::LoadFactoryPreset(d, 1, quint8(ModVar::DeviceTable[d].ModelCode))) return;
        keep(d);
        ModVar::ProgramImages[d] = ModVar::ProgramRecord;
        for (qint16 ch = 4; ch < 8; ++ch) ModDevice::ResetFirToFlat(d, ch);
    } else {
        ImageBtn[14]->setCursor(UiLayout::PointerCursor(kBusyPointer));
        // The recall has to come before the reads; read earlier, the tables would hold the program
        // that is being replaced.
        ModCommon::LastResult = ModRxTx::SendCommand(d, ModRxTx::CmdRecallFactory, 0, 0, 0, 0, 0,
                                                     0, 0, 0);
        ModDevice::ReadProgramBlock(d, 0);
        for (qint16 ch = 4; ch < 8; ++ch) ModDevice::ReadFirTaps(d, ch);
        ModDevice::RefreshTileName(d);
    }
    {
        const qint16 saved = ModRxTx::CommDisabled;
        // Refilling the controls must not send their values back to the amplifier. The earlier
        // value is put back afterwards, so communication that was already disabled stays disabled.
        ModRxTx::CommDisabled = -1;
        ModDevice::RefreshTileStatus(d);
        ModEditDevice::RefreshDeviceView(*this, d);
        // Pages 0 to 7 belong to single channels, with controls and a plot to refill; pages from 8
        // up skip this.
        if (ModDevice::EditChannel[d] < 8) {
            ModEditDevice::FillEditWindow(*this, d);
            ModGraph::RefreshChannelPlot(d, ModDevice::SelChannel[d]);
        }
        ModRxTx::CommDisabled = saved;
    }
    ModEditDevice::ApplyModelAndLockState(*this, d);
    // The low seven bits count programs from zero, so a stored 4 and a stored 132 both give P5.
    const int program = (ModVar::DeviceSettings[d][SF::kCurrentProgram] & 127) + 1;
    ModCommon::ProgramCaption[d] = QStringLiteral(" - P") + QString::number(program) +
                                   QStringLiteral(": ") + ModDevice::GetProgramName(d);
    setWindowTitle(ModVar::DeviceTable[d].Name + QStringLiteral(" - ") +
                   ModCommon::LinkCaption[d] + ModCommon::ProgramCaption[d]);
    ImageBtn[14]->setCursor(UiLayout::PointerCursor(kHandPointer));
}

void FrmEditDevice::UCBtnPowerSave_Click() {
    const qint16 d = ModDevice::CurrentDevice;
    if (!ModVar::IsValidSlot(d)) return;
    Dialog(ModMainWin::Dialogs.ShowSettingsDialog, "ModMainWin::Dialogs.ShowSettingsDialog", d,
           true);
}

void FrmEditDevice::ImageButtonIdentify_Press() {
    const qint16 d = ModDevice::CurrentDevice;
    if (!ModVar::IsValidSlot(d)) return;
    IdentifyHeld = -1;
    EditDesign::SetTextColor(LblButtonIdentify, Platform::ColorFromVb(kOrange));
    ShowTilePresence(d, true);
    ModCommon::LastResult =
        ModRxTx::SendCommand(d, ModRxTx::CmdLocate, 0, 0, 0, 0, 0, 0, 0, 0);
}

void FrmEditDevice::ImageButtonIdentify_Release() {
    EditDesign::SetTextColor(LblButtonIdentify, Platform::ColorFromVb(kSilver));
    ShowTilePresence(ModDevice::CurrentDevice, false);
    IdentifyHeld = 0;
}

// The engineering test window; a second click only brings it to the front.
void FrmEditDevice::Label12_Click() {
    Hooks::Call(ModMainWin::Services.ShowTestWindow, "ModMainWin::Services.ShowTestWindow");
}

// The engineering read-back window; a second click only brings it to the front.
void FrmEditDevice::LabelTestRead_Click() {
    Hooks::Call(ModMainWin::Services.ShowTestReadWindow, "ModMainWin::Services.ShowTestReadWindow");
}

void FrmEditDevice::ImageStandby_Click() {
    const qint16 d = ModDevice::CurrentDevice;
    if (!ModVar::IsValidSlot(d)) return;
    // The table is changed through this reference first, because both calls below get only the
    // slot number. A stored 1 becomes 0, and any other value becomes 1.
    quint8& standby = ModVar::DeviceSettings[d][SF::kStandby];
    standby = standby == 1 ? 0 : 1;
    ModEditDevice::ShowStandbyState(d);
    ModEditDevice::SendStandby(d);
}

// This can wake but not put to sleep: the toggle is called only when standby reads 1, so a click
// on an awake amplifier does nothing.
void FrmEditDevice::Wake_Click() {
    const qint16 d = ModDevice::CurrentDevice;
    if (ModVar::IsValidSlot(d) && ModVar::DeviceSettings[d][SF::kStandby] == 1)
        ImageStandby_Click();
}
