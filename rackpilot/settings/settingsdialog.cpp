// SettingsDialog: load, page menu, change detection with the blinking Apply frames, and the Apply
// and Cancel dispatch. The pages' own procedures are in frmsettings_*.cpp.
#include "rackpilot/settings/settingsdialog.h"

#include <QLabel>
#include <QLineEdit>
#include <vector>

#include "common/widgets/uilayout.h"
#include "platform/msgbox.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/settings/settingsparts.h"
#include "rackpilot/settings/settingswrites.h"

namespace {
namespace SF = DeviceTables::SettingsField;
namespace PF = DeviceTables::ProgramField;

// The Apply indexes of each page, in the order the tick handles them.
std::vector<int> ApplyIndexes(qint16 page) {
    // An Apply index equals its page number except on the user page, where the locked functions
    // use 20 and the password 3. The group-reset page has no Apply frame, so its empty list keeps
    // the tick away from null ShapeApply entries.
    switch (page) {
        case 0:
        case 1:
        case 2:
        case 4:
        case 5:
        case 8:
            return {page};
        case 3:
            return {20, 3};
        default:
            return {};
    }
}
}  // namespace

SettingsDialog::SettingsDialog(qint16 device, bool powerSavePage, Grouping::GroupState& groups,
                               const MainWindowState::DialogHooks& dialogs,
                               const DeviceSlots::CurveStoreHooks& curves,
                               AutoUpdates::LiveViews& views, const LanguageTexts& texts,
                               QWidget* parent)
    : QDialog(parent),
      m_groups(groups),
      m_dialogs(dialogs),
      m_writes(curves, views),
      m_texts(texts) {
    // Device indexes the device tables from here on, so a slot number that fails the check becomes
    // 0 before anything reads them.
    Device = DeviceTables::IsValidSlot(device) ? device : 0;
    connect(&ChangeTimer, &RepeatTimer::Tick, this, &SettingsDialog::ChangeTimer_Timer);
    connect(&TimerLanDHCP, &RepeatTimer::Tick, this, &SettingsDialog::TimerLanDHCP_Timer);
    // BuildFrame goes first because it creates the page frames that the other builders use as
    // parents. Form_Load goes last, since it writes to controls that all the builders have made.
    BuildFrame();
    BuildLanPage();
    BuildLabelsPage();
    BuildRecallPage();
    BuildUserPages();
    BuildAmpGainPage();
    BuildGroupResetPage();
    BuildPowerSavePage();
    Form_Load(powerSavePage);
}

void SettingsDialog::Form_Load(bool powerSavePage) {
    const LanguageTable::TextOf S{m_texts.Table};
    const std::array<QString, 3> gains =
        SettingsRules::AmpGainCaptions(DeviceTables::DeviceTable[Device].ModelCode);
    // BuildAmpGainPage leaves these three captions empty because they depend on the model. Button
    // 4 takes the first text because it stands leftmost in its row, followed by 2 and 3.
    LabelAmpGain[4]->setText(gains[0]);
    LabelAmpGain[2]->setText(gains[1]);
    LabelAmpGain[3]->setText(gains[2]);

    InputCount = DeviceSlots::GetInputCount(Device);
    OutputCount = DeviceSlots::GetOutputCount(Device);
    // With two inputs, the rows C and D (2, 3), the output rows 3 and 4 (6, 7) and the reset rows
    // of C and D go. Being hidden one by one, they stay hidden when their page is shown.
    if (InputCount == 2) {
        for (int i : {2, 3, 6, 7}) {
            ChannelMarks[i]->hide();
            TextInpName[i]->hide();
        }
        for (int ch : {2, 3}) FrameReset[ch]->hide();
    }

    InitLANPar();
    InitAmpGain();
    InitLabels();
    InitGroupReset();
    InitRecallMode();
    InitUser();
    InitUserPwd();
    InitAdminPwd();
    InitPowerSave();

    ArrangeSetupMenu();
    CurrentPage = 255;
    ShowPage(powerSavePage ? 8 : 1);
    resize(UiLayout::Px(8175), UiLayout::Px(9555));
    setWindowTitle(S("StrSettingsLC"));
    // The ticks start only now because ChangeTimer_Timer compares the boxes and working copies
    // with the device copies, and the Init procedures must have filled them first.
    ChangeTimer.Start(500);
    TimerLanDHCP.Start(2000);
}

// The slot passed in is ignored; the Init procedures work on Device. PageChanged is not touched
// here, so the next tick works out the flags of the shown page anew.
void SettingsDialog::RefreshFormSettings(qint16) {
    InitLANPar();
    InitAmpGain();
    InitLabels();
    InitGroupReset();
    InitRecallMode();
    InitUser();
    InitUserPwd();
    InitAdminPwd();
    InitPowerSave();
}

// Restacks the menu from the top without a gap for a LAN entry that does not apply. The exit entry
// is not in the list and keeps the place BuildFrame gave it.
void SettingsDialog::ArrangeSetupMenu() {
    const qint16 variant = DeviceTables::DeviceTable[Device].Variant;
    const bool lan = variant == 3 || variant == 6;
    ShapeSetup[0]->setVisible(lan);
    LblSetup[0]->setVisible(lan);
    LblSetupFix[0]->setVisible(lan);
    double top = 540;
    // This is the order on screen, not the index order: LAN, labels, amplifier gain, recall mode,
    // power save, user, administrator, group reset. Without LAN, labels moves up to 540.
    for (int i : {0, 1, 5, 2, 8, 3, 4, 7}) {
        if (i == 0 && !lan) continue;
        const double h = UiLayout::Height(ShapeSetup[i]);
        UiLayout::SetTop(ShapeSetup[i], top);
        UiLayout::SetTop(LblSetup[i], top);
        // Centres the caption on its shape: at top 540 with heights 435 and 255, it lands at 540 +
        // 217.5 - 127.5 = 630.
        UiLayout::SetTop(LblSetupFix[i], top + h / 2 - UiLayout::Height(LblSetupFix[i]) / 2);
        top += h + 105;
    }
}

void SettingsDialog::LblSetup_Click(qint16 index) {
    if (index != CurrentPage) ShowPage(index);
}

void SettingsDialog::ShowPage(qint16 index) {
    if (index >= kPages) {  // the exit entry: nothing is applied
        // reject() ends exec() but does not destroy the dialog, so the timers would go on ticking
        // if they were not stopped here.
        ChangeTimer.Stop();
        TimerLanDHCP.Stop();
        reject();
        return;
    }
    // Index 6 has no frame, so asking for it leaves the current page standing.
    if (index < 0 || !FramePage[index]) return;
    CurrentPage = index;
    for (int i = 0; i < kPages; ++i) {
        if (ShapeSetup[i]) SettingsParts::SetMark(ShapeSetup[i], i == index);
        if (FramePage[i]) FramePage[i]->setVisible(i == index);
    }
    FramePage[index]->raise();
}

// Change detection ----------------------------------------------------------------------

void SettingsDialog::DetectChanges(qint16 page) {
    // Only the page asked for is compared; the flags of the other pages keep their last value
    // until they are shown again.
    const auto& s = DeviceTables::DeviceSettings[Device];
    const auto& image = DeviceTables::ProgramImages[Device];
    auto differs = [](bool d) { return qint16(d ? -1 : 0); };
    switch (page) {
        case 0: {
            bool d = LanMode != s[SF::kLanMode];
            for (int i = 0; i < 4; ++i) {
                const auto ip = SettingsRules::LanBoxByte(TextLANIP[i]->text());
                const auto mask = SettingsRules::LanBoxByte(TextLANNet[i]->text());
                const auto gw = SettingsRules::LanBoxByte(TextLANGateway[i]->text());
                // A box that gives no byte counts as a change, so Apply stays available and
                // LabelApply_Click can pass the entry to ValidateLanEntries.
                if (!ip || !mask || !gw || *ip != LanIp[i] || *mask != LanMask[i] ||
                    *gw != LanGateway[i])
                    d = true;
            }
            PageChanged[0] = LanChanged = differs(d);
            break;
        }
        case 1: {
            bool d = TextNameDev->text().trimmed() != LoadedDeviceName;
            // Inputs occupy boxes 0..3 and outputs 4..7. With two of each, only boxes 0, 1, 4 and
            // 5 are compared. Trimming makes blanks typed at either end count for nothing.
            for (int k = 0; k < InputCount; ++k)
                d = d || TextInpName[k]->text().trimmed() != LoadedChannelNames[k];
            for (int k = 4; k < 4 + OutputCount; ++k)
                d = d || TextInpName[k]->text().trimmed() != LoadedChannelNames[k];
            PageChanged[1] = differs(d);
            break;
        }
        case 2:
            PageChanged[2] = differs(RecallOptions != s[SF::kRecallOptions]);
            break;
        case 3:
            PageChanged[20] = differs(LockBits[0] != s[SF::kLockedFunctions] ||
                                      LockBits[1] != s[SF::kLockedFunctions + 1]);
            // The password boxes are compared with the texts the dialog keeps, not with the device
            // settings as on the other pages.
            PageChanged[3] =
                differs(TextUserNew->text() != NewUserPwdText || TextUser->text() != UserPwdText);
            break;
        case 4:
            PageChanged[4] = differs(textAdminNew->text() != NewAdminPwdText ||
                                     textAdmin->text() != AdminPwdText);
            break;
        case 5:
            // The gain byte belongs to the program image, not to the settings block that the other
            // pages compare with.
            PageChanged[5] = differs(AmpGainByte != image[PF::kAmpGain]);
            break;
        case 8:
            PageChanged[8] = differs(
                SleepEnable != s[SF::kPowerSave] || SleepTime != s[SF::kPowerSave + 1] ||
                StandbyEnable != s[SF::kPowerSave + 2] || StandbyTime != s[SF::kPowerSave + 3]);
            break;
        default:
            break;
    }
}

void SettingsDialog::ChangeTimer_Timer() {
    DetectChanges(CurrentPage);
    for (int k : ApplyIndexes(CurrentPage)) {
        if (PageChanged[k] != 0) {
            BlinkPhase = qint16(1 - BlinkPhase);
            SettingsParts::SetMark(ShapeApply[k], BlinkPhase == 0);
        } else {
            // Marks are only renewed here, so after a Cancel a lit frame can stay lit until the
            // next tick.
            SettingsParts::SetMark(ShapeApply[k], false);
        }
    }
    // The wait after a wrong password runs on this tick.
    for (auto [retry, box] : {std::pair{&UserRetry, TextUser}, std::pair{&AdminRetry, textAdmin}}) {
        // The 500 must match the period given to ChangeTimer.Start, or the waits run too fast or
        // too slow. Both boxes are served on every tick, whichever page is shown.
        retry->Elapse(500);
        box->setEnabled(!retry->Waiting());
    }
}

// Apply and Cancel ------------------------------------------------------------------------

void SettingsDialog::LabelApply_Click(qint16 index) {
    // The flag dates from the last tick, so an edit can take up to half a second to make Apply
    // respond. No case below clears it; the next comparison with the device copies decides.
    if (index < 0 || index >= kApplyCount || PageChanged[index] == 0) return;
    switch (index) {
        case 0: {
            // True from ValidateLanEntries stops the Apply before the question about the reboot is
            // asked.
            if (LanChanged != 0 && ValidateLanEntries()) return;
            const bool cn = m_texts.Table.Language == 1;
            const QString text =
                cn ? QStringLiteral("这些设置将会在设备重启动之后得到应用,\r\n您希望继续吗?")
                   : QStringLiteral(
                         "The settings will be applied after reboot the device,\r\n"
                         "do you want to continue?");
            if (Platform::MsgBox(text, Platform::MsgButtons::YesNo, Platform::MsgIcon::None,
                                 cn ? QStringLiteral("应用") : QStringLiteral("APPLY")) !=
                Platform::MsgResult::Yes)
                return;
            SendLanSettings();
            break;
        }
        case 1: {
            // Only the names of channels the device has are checked, so a hidden channel's name
            // cannot block Apply. Nothing is written until every box in the list passes.
            std::vector<QLineEdit*> boxes = {TextNameDev};
            for (int k = 0; k < InputCount; ++k) boxes.push_back(TextInpName[k]);
            for (int k = 4; k < 4 + OutputCount; ++k) boxes.push_back(TextInpName[k]);
            for (QLineEdit* box : boxes) {
                const int error = SettingsRules::CheckLabelName(box->text());
                if (error == 0) continue;
                Platform::MsgBox(error == 1 ? QStringLiteral("Please input a name")
                                            : QStringLiteral("Some symbols are not admitted"),
                                 Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                                 QStringLiteral("Can't APPLY"));
                return;
            }
            WriteLabels();
            break;
        }
        case 2:
            // CmdResult is 0 when the writer reports success and -1 when it reports failure.
            CmdResult = m_writes.WriteRecallMode(Device, RecallOptions) ? 0 : -1;
            break;
        case 3:
            ApplyPassword(false);
            break;
        case 4:
            ApplyPassword(true);
            break;
        case 5:
            CmdResult = m_writes.SendAmpGain(Device, AmpGainByte) ? 0 : -1;
            break;
        case 8:
            // The four values go in the same order as the settings bytes from kPowerSave on that
            // DetectChanges compares.
            CmdResult =
                m_writes.SendPowerSave(Device, {SleepEnable, SleepTime, StandbyEnable, StandbyTime})
                    ? 0
                    : -1;
            break;
        case 20:
            CmdResult = m_writes.WriteLockedFunctions(Device, LockBits) ? 0 : -1;
            break;
        default:
            break;
    }
}

void SettingsDialog::LabelCancel_Click(qint16 index) {
    if (index < 0 || index >= kApplyCount || PageChanged[index] == 0) return;
    switch (index) {
        case 0:
            InitLANPar();
            break;
        case 1:
            InitLabels();
            break;
        case 2:
            InitRecallMode();
            break;
        case 3:
            InitUserPwd();
            return;  // the flag follows the boxes at the next tick
        case 4:
            InitAdminPwd();
            return;
        case 5:
            InitAmpGain();
            break;
        case 8:
            InitPowerSave();
            break;
        case 20:
            InitUser();
            return;
        default:
            return;
    }
    // Clearing the flag at once makes a second click on Apply or Cancel do nothing, without
    // waiting for the tick.
    PageChanged[index] = 0;
    if (index == 0) LanChanged = 0;
}
