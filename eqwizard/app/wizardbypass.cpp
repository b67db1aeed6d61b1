// eqwizard/app/wizardbypass.cpp — WizardWindow's device bypass buttons on the listen page, the
// design page brought in line with the channel (LoadInfoDevice) and the refresh after rackpilot
// reported a change of the device.
#include <QLabel>

#include "common/device/programimage.h"
#include "eqwizard/app/designparams.h"
#include "eqwizard/app/wizardwindow.h"
#include "eqwizard/bridge/wizarddevicelink.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/measure/listenfileinfo.h"
#include "eqwizard/shell/bitbytes.h"
#include "eqwizard/shell/devicelinkbuffers.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/shell/toolstartup.h"
#include "eqwizard/shell/wizardlanguagetable.h"
#include "eqwizard/shell/wizardnavigation.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "platform/bridge/bridgeframe.h"
#include "platform/msgbox.h"

namespace eqwizard {

namespace {
namespace P = ::DeviceTables::ProgramField;
namespace Cmd = Platform::BridgeCommand;
constexpr int kDesignPage = 2;
constexpr int kListenPage = 3;
constexpr int kPeqButton = 0;
constexpr int kFirButton = 1;

// The byte goes in as the last of four, the other three being 0; SendBypass takes its changed byte
// from the same place, index 3.
qint16 Bit(int offset, int bit) {
    return BitBytes::IsBitSet(qint16(bit), 0, 0, 0, DeviceTables::ProgramImage.ByteAt(offset));
}

QString Text(const char* key) { return LanguageTable::GetLangText(QString::fromLatin1(key)); }
}  // namespace

// Brings the open page in line after a change on the device. A bypass change alone is applied
// silently; a mode change, or a call with both flags false, first shows a message. The message box
// holds up the refresh until it is closed.
void WizardWindow::RefreshDeviceInfo(bool bypassChanged, bool modeChanged) {
    // The device panel shows the channel's limits on every page; they follow every change.
    if (ListenInfo)
        ListenInfo->ShowChannelLimits(HandoverDevice::DeviceSlot, HandoverDevice::AeqChannel);
    // The remaining steps concern the design and listen pages, so other pages get no message
    // either.
    if (WizardNavigation::CurrentPage != kDesignPage && WizardNavigation::CurrentPage != kListenPage) return;
    if (modeChanged || !bypassChanged)
        Platform::MsgBox(Text("StrMsgBox_21") + QStringLiteral("\r\n") + Text("StrMsgBox_22"),
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation, Text("StrAEQ"));
    LoadInfoDevice();
    ShowBypassButtons();
}

// Moves the correction type to one the channel offers. Type 2 with availability 1 selects 1, and
// type 2 with availability 0 selects 0; availability 2 leaves the type alone. The choice goes
// through the label's click handler, the same entry a user's click takes.
void WizardWindow::LoadInfoDevice() {
    if (!PageDesign) return;
    // Availability: 0 FIR only, 1 IIR only, 2 both. Type: 0 FIR, 1 IIR, 2 FIR + IIR.
    const qint32 a = PageDesign->GetCorrAvailability();
    const qint32 t = StateFileStore::AeqTypeParams.CorrType;
    if ((t == 0 || t == 2) && a == 1) PageDesign->LabelSelCorr_Click(1);
    else if ((t == 1 || t == 2) && a == 0) PageDesign->LabelSelCorr_Click(0);
    // The limits are set even when the type stayed, since the channel's taps or sections may have
    // changed without it.
    PageDesign->SetLimitFIRTap();
    PageDesign->Iir.SetLimitNrIIR();
}

// Shows the stored bypass bits of the current channel. Channels 0 to 3 have just the IIR button;
// channels 4 to 7 add FIR and the link while the output has a FIR crossover. Any other channel
// leaves the buttons as they were.
void WizardWindow::ShowBypassButtons() {
    const qint16 ch = HandoverDevice::AeqChannel;
    QLabel* linkLabel = Label(QStringLiteral("LabelInfosFix(5)"));
    if (ch >= 0 && ch <= 3) {
        BtnByp[kFirButton]->hide();
        ImageBypBtnLink->hide();
        if (linkLabel) linkLabel->hide();
        // A set bit means bypassed, so the button takes the inverse: bit 0 gives status 1, the
        // block in use.
        BtnByp[kPeqButton]->eStatus(qint16(1 - Bit(P::kInputPeqBypass, ch)), QStringLiteral("IIR"));
    } else if (ch >= 4 && ch <= 7) {
        // The output fields count their bits from 0, so channel 6 reads bit 2.
        const int o = ch - 4;
        const bool fir = HandoverDevice::OutputIsFirXover(ch);
        BtnByp[kFirButton]->setVisible(fir);
        ImageBypBtnLink->setVisible(fir);
        if (linkLabel) linkLabel->setVisible(fir);
        BtnByp[kPeqButton]->eStatus(qint16(1 - Bit(P::kOutputPeqBypass, o)), QStringLiteral("IIR"));
        BtnByp[kFirButton]->eStatus(qint16(1 - Bit(P::kFirBypass, o)), QStringLiteral("FIR"));
        ImageBypBtnLink->setEnabled(BypassLink);  // lit while linked
    }
}

// Linking sends nothing and leaves both bypass bits as they are; it takes effect at the next
// bypass click.
void WizardWindow::ImageBypBtnLink_Click() {
    BypassLink = !BypassLink;
    ShowBypassButtons();
}

// Sends the new state of one block and, once rackpilot confirmed it, writes the bit and shows
// the button. A refusal or a missing answer is reported and changes nothing.
bool WizardWindow::SendBypass(int command, int bitOffset, int bit, qint16 state, int button) {
    // A missing client counts as a refusal; the test stands first because the call dereferences
    // the pointer.
    if (!m_services.Client ||
        !DeviceLink::SendBridgeCommand(*m_services.Client, ToolStartup::DeviceSlot, DeviceLink::Id2,
                                       qint16(command), 0, state)) {
        Platform::MsgBox(Text("StrMsgNotApplied"), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Exclamation, Text("StrAEQ"));
        return false;
    }
    // Replaces one bit and keeps the neighbouring channels' bits in the same byte: setting bit 2
    // in 0x01 gives 0x05.
    const BitBytes::Bytes4 changed =
        BitBytes::WithBit(qint16(bit), state, 0, 0, 0, DeviceTables::ProgramImage.ByteAt(bitOffset));
    DeviceTables::ProgramImage.SetByte(bitOffset, changed[3]);
    BtnByp[std::size_t(button)]->eStatus(
        qint16(1 - state), button == kPeqButton ? QStringLiteral("IIR") : QStringLiteral("FIR"));
    return true;
}

// Toggles the bypass of the clicked block, and of its partner when linked. The lock state is
// queried before LockState is tested, so the order of the two matters; without a client the test
// uses the value already held.
void WizardWindow::BtnByp_Click(int Index) {
    const qint16 ch = HandoverDevice::AeqChannel;
    if (m_services.Client)
        DeviceLink::SendBridgeCommand(*m_services.Client, ToolStartup::DeviceSlot, DeviceLink::Id2,
                                      Cmd::CmdQueryLockState, 0, ch);
    if (ToolStartup::LockState != 0 && (Index == kPeqButton || Index == kFirButton)) {
        Platform::MsgBox(QStringLiteral("Locked"), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Exclamation, QStringLiteral("Enable"));
        return;
    }
    if (Index == kPeqButton && ch >= 0 && ch <= 3) {
        // The stored bit is the base of the toggle, not the button's look: bit 0 sends 1 and so
        // bypasses the block.
        const qint16 state = qint16(1 - Bit(P::kInputPeqBypass, ch));
        SendBypass(Cmd::CmdSetPeqBypass, P::kInputPeqBypass, ch, state, kPeqButton);
        return;
    }
    if (ch < 4 || ch > 7) return;
    const int o = ch - 4;
    const bool fir = HandoverDevice::OutputIsFirXover(ch);
    if (Index == kPeqButton) {
        const qint16 state = qint16(1 - Bit(P::kOutputPeqBypass, o));
        // The partner is sent after the first block was confirmed, so a refusal here leaves both
        // unchanged.
        if (!SendBypass(Cmd::CmdSetPeqBypass, P::kOutputPeqBypass, o, state, kPeqButton)) return;
        // The partner takes the same state instead of toggling its own. With IIR at 0 and FIR at
        // 1, a click on IIR sends 1 to both, so blocks that differed become equal.
        if (BypassLink && fir)
            SendBypass(Cmd::CmdSetFirBypass, P::kFirBypass, o, state, kFirButton);
    } else if (Index == kFirButton && fir) {
        // The mirror of the IIR case; on an output without a FIR crossover a FIR click does
        // nothing.
        const qint16 state = qint16(1 - Bit(P::kFirBypass, o));
        if (!SendBypass(Cmd::CmdSetFirBypass, P::kFirBypass, o, state, kFirButton)) return;
        if (BypassLink)
            SendBypass(Cmd::CmdSetPeqBypass, P::kOutputPeqBypass, o, state, kPeqButton);
    }
}

}  // namespace eqwizard
