// SettingsDialog: the LAN, labels, amplifier-gain, power-save and recall-mode pages: fill from the
// device copies, clicks on the working copies, and the writes Apply calls.
#include <QLabel>
#include <QLineEdit>

#include "platform/msgbox.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/connectsequence.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/settings/settingsdialog.h"
#include "rackpilot/settings/settingsparts.h"
#include "rackpilot/settings/settingswrites.h"

namespace {
namespace SF = DeviceTables::SettingsField;
namespace PF = DeviceTables::ProgramField;
using SettingsParts::SetMark;
QString Num(quint8 v) { return QString::number(v); }
}  // namespace

// LAN -------------------------------------------------------------------------------------

void SettingsDialog::InitLANPar() {
    // Only a device whose Link is 0 leaves frame 3 and the Apply label enabled. With another Link
    // value the notice is shown instead, while the values below are still loaded.
    const bool serial = DeviceTables::DeviceTable[Device].Link == 0;
    FrameSubSetup[3]->setEnabled(serial);
    LanNotice->setVisible(!serial);
    LabelApply[0]->setEnabled(serial);
    FrameSubSetup[0]->setEnabled(false);

    // The addresses in use are asked from the device here, apart from the configured ones taken
    // from DeviceSettings further down. The outcome is kept in CurrentKnown, because the zeros
    // stored after a failed read must not pass for real addresses.
    const auto reported = SettingsWrites::ReadIpSettings(Device);
    CmdResult = reported ? 0 : -1;
    CurrentKnown = reported.has_value();
    for (int k = 0; k < 4; ++k) {
        // The reply is read as three runs of four bytes: address at 0 to 3, mask at 4 to 7,
        // gateway at 8 to 11.
        CurrentIp[k] = reported ? (*reported)[k] : 0;
        CurrentMask[k] = reported ? (*reported)[4 + k] : 0;
        CurrentGateway[k] = reported ? (*reported)[8 + k] : 0;
    }
    const auto& s = DeviceTables::DeviceSettings[Device];
    LanMode = s[SF::kLanMode];
    for (int k = 0; k < 4; ++k) {
        LanIp[k] = s[SF::kIpAddress + k];
        LanMask[k] = s[SF::kNetMask + k];
        LanGateway[k] = s[SF::kGateway + k];
    }
    ShowLanPage();
}

// Fills only boxes 4 to 7 of each row; ShowLanPage fills boxes 0 to 3. With reported false they
// repeat the working copy, otherwise they show the last reply held in the Current arrays.
void SettingsDialog::ShowCurrentLan(bool reported) {
    for (int k = 0; k < 4; ++k) {
        if (!reported) {
            TextLANIP[4 + k]->setText(Num(LanIp[k]));
            TextLANNet[4 + k]->setText(Num(LanMask[k]));
            TextLANGateway[4 + k]->setText(Num(LanGateway[k]));
        } else if (CurrentKnown) {
            TextLANIP[4 + k]->setText(Num(CurrentIp[k]));
            TextLANNet[4 + k]->setText(Num(CurrentMask[k]));
            TextLANGateway[4 + k]->setText(Num(CurrentGateway[k]));
        } else {  // nothing read: blanks, never another reply's bytes
            TextLANIP[4 + k]->clear();
            TextLANNet[4 + k]->clear();
            TextLANGateway[4 + k]->clear();
        }
    }
}

// Redraws the page from the working copy. In mode 1 the entry boxes are hidden but still filled,
// since ValidateLanEntries and SendLanSettings read their text in either mode.
void SettingsDialog::ShowLanPage() {
    for (int i = 0; i < 2; ++i) SetMark(ShapeLANMode[i], LanMode == i);
    for (int k = 0; k < 4; ++k) {
        TextLANIP[k]->setText(Num(LanIp[k]));
        TextLANNet[k]->setText(Num(LanMask[k]));
        TextLANGateway[k]->setText(Num(LanGateway[k]));
        for (QLineEdit* b : {TextLANIP[k], TextLANNet[k], TextLANGateway[k]})
            b->setVisible(LanMode != 1);
    }
    ShowCurrentLan(LanMode != 0);
}

void SettingsDialog::LabelLANMode_Click(qint16 index) {
    if (index < 0 || index > 1) return;
    // Changes the working copy only; the device sees the mode when SendLanSettings runs. The
    // redraw puts LanIp, LanMask and LanGateway back into the entry boxes.
    LanMode = quint8(index);
    ShowLanPage();
}

// Asks the device again while page 0 is open and mode 1 is chosen, so an address it obtains later
// appears without reopening the page. After a failed read the old bytes stay in the Current
// arrays, but CurrentKnown is false and the boxes go blank.
void SettingsDialog::TimerLanDHCP_Timer() {
    if (CurrentPage != 0) return;
    if (LanMode == 1) {
        const auto reported = SettingsWrites::ReadIpSettings(Device);
        CmdResult = reported ? 0 : -1;
        CurrentKnown = reported.has_value();
        if (reported) {
            for (int k = 0; k < 4; ++k) {
                CurrentIp[k] = (*reported)[k];
                CurrentMask[k] = (*reported)[4 + k];
                CurrentGateway[k] = (*reported)[8 + k];
            }
        }
        ShowCurrentLan(true);
    } else {
        ShowCurrentLan(false);
    }
}

// Returns true when an entry is bad, so true means stop. It goes octet by octet across address,
// mask and gateway and reports only the first failure: a bad second address octet is reported
// after a bad first gateway octet.
bool SettingsDialog::ValidateLanEntries() {
    const LanguageTable::TextOf S{m_texts.Table};
    const std::array<const char*, 3> keys = {"StrPleaseinputacorrectipaddress",
                                             "StrPleaseinputacorrectSubnetMask",
                                             "StrPleaseinputacorrectGateway"};
    for (int k = 0; k < 4; ++k) {
        const std::array<QLineEdit*, 3> boxes = {TextLANIP[k], TextLANNet[k], TextLANGateway[k]};
        for (int r = 0; r < 3; ++r) {
            // Only text that yields no number fails here. A number out of range passes, because
            // LanBoxByte limits it: 300 counts as 255.
            if (SettingsRules::LanBoxByte(boxes[r]->text())) continue;
            Platform::MsgBox(S(keys[r]), Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                             S("StrAPPLY"));
            return true;
        }
    }
    return false;
}

// Sends what the boxes hold, not the working copy. An entry without a number would go out as 0, so
// ValidateLanEntries has to run first to catch it.
void SettingsDialog::SendLanSettings() {
    SettingsWrites::LanValues v;
    v.Mode = LanMode;
    for (int k = 0; k < 4; ++k) {
        v.Ip[k] = SettingsRules::LanBoxByte(TextLANIP[k]->text()).value_or(0);
        v.Mask[k] = SettingsRules::LanBoxByte(TextLANNet[k]->text()).value_or(0);
        v.Gateway[k] = SettingsRules::LanBoxByte(TextLANGateway[k]->text()).value_or(0);
    }
    if (!m_writes.SendLanSettings(Device, v)) {
        CmdResult = -1;
        return;  // the working copy keeps its values, so the page stays marked
    }
    CmdResult = 0;
    // Only after a successful write do the sent bytes become the working copy. They are the
    // limited values, so a box reading 300 leaves 255 here.
    LanIp = v.Ip;
    LanMask = v.Mask;
    LanGateway = v.Gateway;
}

// Labels ----------------------------------------------------------------------------------

void SettingsDialog::InitLabels() {
    // The lookup gets a local copy, so Device itself cannot be changed through the argument.
    qint16 slot = Device;
    TextNameDev->setText(DeviceSlots::GetDeviceNameByRef(slot));
    // Read back from the box rather than from the lookup, because QLineEdit may shorten a text to
    // its maximum length. The loaded copy then equals what the box shows.
    LoadedDeviceName = TextNameDev->text();
    for (int k = 0; k < 8; ++k) {
        TextInpName[k]->setText(DeviceSlots::GetChannelName(Device, qint16(k)));
        LoadedChannelNames[k] = TextInpName[k]->text();
    }
}

void SettingsDialog::WriteLabels() {
    const QString name = TextNameDev->text().trimmed();
    std::array<QString, 8> names;
    for (int k = 0; k < 8; ++k) names[k] = TextInpName[k]->text().trimmed();
    // The result counts the parts that were written, in order: the device name, channels 0 to 3,
    // channels 4 to 7. Only 3 is a full success.
    const int parts = m_writes.WriteLabels(Device, m_dialogs, name, names);
    CmdResult = parts == 3 ? 0 : -1;
    if (parts >= 1) LoadedDeviceName = name;
    // k / 4 is 0 for the first four channels and 1 for the rest, so they need 2 and 3 parts. With
    // parts at 2, the device name and channels 0 to 3 are taken over, channels 4 to 7 keep their
    // old loaded names and CmdResult is -1.
    for (int k = 0; k < 8; ++k)
        if (parts >= 2 + k / 4) LoadedChannelNames[k] = names[k];
}

// Amplifier gain --------------------------------------------------------------------------

void SettingsDialog::InitAmpGain() {
    // The whole byte is kept, not just the three bits used here, so that a later click can rebuild
    // it on top of its other bits.
    AmpGainByte = DeviceTables::ProgramImages[Device][PF::kAmpGain];
    AmpGain.MaxInput = BitBytes::GetBit(0, AmpGainByte);
    AmpGain.Gain = BitBytes::GetBit(1, AmpGainByte);
    AmpGain.LowGain = BitBytes::GetBit(2, AmpGainByte);
    ShowAmpGainPage();
}

void SettingsDialog::LabelAmpGain_Click(qint16 index) {
    AmpGain = SettingsRules::ClickAmpGain(AmpGain, index);
    AmpGainByte = SettingsRules::AmpGainByte(AmpGainByte, AmpGain);
    ShowAmpGainPage();
}

// Option 4 is offered only while MaxInput is 1. Its bit may stay set while hidden, so it counts
// only together with MaxInput. With MaxInput 1, LowGain 1 and Gain 0, marks 1 and 4 are lit and
// mark 2 stays dark; with MaxInput 0 instead, marks 0 and 2 are lit.
void SettingsDialog::ShowAmpGainPage() {
    const bool high = AmpGain.MaxInput == 1;
    LabelAmpGain[4]->setVisible(high);
    ShapeAmpGain[4]->setVisible(high);
    const bool low = high && AmpGain.LowGain == 1;
    SetMark(ShapeAmpGain[4], low);
    SetMark(ShapeAmpGain[2], !low && AmpGain.Gain == 0);
    SetMark(ShapeAmpGain[3], !low && AmpGain.Gain == 1);
    SetMark(ShapeAmpGain[0], !high);
    SetMark(ShapeAmpGain[1], high);
}

// Power save ------------------------------------------------------------------------------
// An enable byte other than 0 and 1 shows and toggles as on; a delay choice above 2 lights no
// mark until one is chosen.

void SettingsDialog::InitPowerSave() {
    // Four bytes in a row: sleep enable, sleep delay, standby enable, standby delay.
    const auto& s = DeviceTables::DeviceSettings[Device];
    SleepEnable = s[SF::kPowerSave];
    SleepTime = s[SF::kPowerSave + 1];
    ShowSleepMode();
    StandbyEnable = s[SF::kPowerSave + 2];
    StandbyTime = s[SF::kPowerSave + 3];
    ShowStandbyMode();
}

namespace {
// Switching a group off darkens its delay marks and disables their labels but leaves the stored
// delay alone, so switching it on again lights the earlier choice.
void ShowPowerSaveGroup(quint8 enable, quint8 time, QWidget* enableMark,
                        const std::array<ClickLabel*, 3>& labels,
                        const std::array<QWidget*, 3>& marks) {
    SetMark(enableMark, enable != 0);
    for (int i = 0; i < 3; ++i) {
        labels[i]->setEnabled(enable != 0);
        SetMark(marks[i], enable != 0 && time == i);
    }
}
}  // namespace

void SettingsDialog::ShowSleepMode() {
    ShowPowerSaveGroup(SleepEnable, SleepTime, ShapeSleepModeEn, LabelSleepModeTime,
                       ShapeSleepModeTime);
}

void SettingsDialog::ShowStandbyMode() {
    ShowPowerSaveGroup(StandbyEnable, StandbyTime, ShapeStandByModeEn, LabelStandByModeTime,
                       ShapeStandByModeTime);
}

void SettingsDialog::LabelSleepModeEn_Click() {
    SleepEnable = SleepEnable != 0 ? 0 : 1;
    ShowSleepMode();
}

void SettingsDialog::LabelSleepModeTime_Click(qint16 index) {
    // A disabled ClickLabel raises no Click, so the enable test here is a second guard that keeps
    // the delay unchanged while the group is off.
    if (index < 0 || index > 2 || SleepEnable == 0) return;
    SleepTime = quint8(index);
    ShowSleepMode();
}

void SettingsDialog::LabelStandByModeEn_Click() {
    StandbyEnable = StandbyEnable != 0 ? 0 : 1;
    ShowStandbyMode();
}

void SettingsDialog::LabelStandByModeTime_Click(qint16 index) {
    if (index < 0 || index > 2 || StandbyEnable == 0) return;
    StandbyTime = quint8(index);
    ShowStandbyMode();
}

// Recall mode -----------------------------------------------------------------------------

void SettingsDialog::InitRecallMode() {
    RecallOptions = DeviceTables::DeviceSettings[Device][SF::kRecallOptions];
    for (qint16 n = 0; n <= 6; ++n) ShowRecallOption(n);
}

void SettingsDialog::LabelRecallMode_Click(qint16 index) {
    // The rule function would accept 7 as well. This limit matches the seven marks on the page, so
    // bit 7 keeps its loaded value.
    if (index < 0 || index > 6) return;
    RecallOptions = SettingsRules::ClickRecallOption(RecallOptions, index);
    ShowRecallOption(index);
}

void SettingsDialog::ShowRecallOption(qint16 n) {
    if (n < 0 || n > 6) return;
    SetMark(ShapeLabelRecallMode[n], SettingsRules::RecallMarkOn(RecallOptions, n));
    // Options 2 and 3 depend on each other: mark 2 is dark while bit 3 is set. With bit 2 set, a
    // click on 3 lights mark 3 and darkens mark 2; a click on 2 then clears bit 3 and swaps them
    // back. Redrawing only the clicked one would leave the other stale.
    if (n == 2 || n == 3) {
        SetMark(ShapeLabelRecallMode[2], SettingsRules::RecallMarkOn(RecallOptions, 2));
        SetMark(ShapeLabelRecallMode[3], SettingsRules::RecallMarkOn(RecallOptions, 3));
    }
}
