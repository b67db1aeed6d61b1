/*
 * Shows and switches the bypass of the PEQ and FIR blocks for the channel held in the device
 * state. The display comes from the bits of the program image: ShowBypassButtons reads them, and
 * SendBypass changes one after the command was confirmed. BtnByp_Click first asks for the lock
 * state, then derives the new state from the current bit and passes it to SendBypass, for both
 * blocks when they are linked. Channels 0 to 3 have the PEQ button alone; 4 to 7 add the FIR
 * button when the output uses a FIR crossover.
 */
#include "eqwizard/app/bypassbuttons.h"

#include <QLabel>

#include "common/bridge/bridgeframe.h"
#include "common/device/programimage.h"
#include "eqwizard/app/designparams.h"
#include "eqwizard/app/fixedlabels.h"
#include "eqwizard/app/wizardcontrols.h"
#include "eqwizard/bridge/wizarddevicelink.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/measure/listenfileinfo.h"
#include "eqwizard/shell/bitbytes.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/shell/toolstartup.h"
#include "eqwizard/shell/wizardlanguagetable.h"
#include "eqwizard/shell/wizardnavigation.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "platform/msgbox.h"

namespace eqwizard {

namespace {
namespace P = ::DeviceTables::ProgramField;
namespace Cmd = Platform::BridgeCommand;
// Index into BtnByp, the Index of BtnByp_Click and the choice of caption in SendBypass, so the
// three must stay in step.
constexpr int kPeqButton = 0;
constexpr int kFirButton = 1;

}  // namespace

// The image byte goes in as the last of four, with the others zero, so bits 0 to 7 address that
// byte. SendBypass relies on the same position when it takes changed[3].
qint16 BypassButtons::Bit(int offset, int bit) const {
    return BitBytes::IsBitSet(qint16(bit), 0, 0, 0, m_device.ProgramImage.ByteAt(offset));
}

// A set bit means bypassed, and the button gets the inverse: bit 1 gives status 0. A channel
// outside 0 to 7 leaves everything as it was.
void BypassButtons::ShowBypassButtons() {
    const qint16 ch = m_device.AeqChannel;
    QLabel* linkLabel = m_labels.Label(QStringLiteral("LabelInfosFix(5)"));
    if (ch >= 0 && ch <= 3) {
        m_controls.BtnByp[kFirButton]->hide();
        m_controls.ImageBypBtnLink->hide();
        if (linkLabel) linkLabel->hide();
        m_controls.BtnByp[kPeqButton]->eStatus(qint16(1 - Bit(P::kInputPeqBypass, ch)),
                                               QStringLiteral("IIR"));
    } else if (ch >= 4 && ch <= 7) {
        // Output bits count from 0 again: channel 6 uses bit 2.
        const int o = ch - 4;
        const bool fir = m_device.OutputIsFirXover(ch);
        m_controls.BtnByp[kFirButton]->setVisible(fir);
        m_controls.ImageBypBtnLink->setVisible(fir);
        if (linkLabel) linkLabel->setVisible(fir);
        m_controls.BtnByp[kPeqButton]->eStatus(qint16(1 - Bit(P::kOutputPeqBypass, o)),
                                               QStringLiteral("IIR"));
        m_controls.BtnByp[kFirButton]->eStatus(qint16(1 - Bit(P::kFirBypass, o)),
                                               QStringLiteral("FIR"));
        m_controls.ImageBypBtnLink->setEnabled(BypassLink);  // lit while linked
    }
}

// Sends nothing to the device. Blocks that differ stay different until the next click on one of
// them.
void BypassButtons::ImageBypBtnLink_Click() {
    BypassLink = !BypassLink;
    ShowBypassButtons();
}

// Sends the new state of one block and, once rackpilot confirmed it, writes the bit and shows
// the button. A refusal or a missing answer is reported and changes nothing.
bool BypassButtons::SendBypass(int command, int bitOffset, int bit, qint16 state, int button) {
    if (!m_client || !DeviceLink::SendBridgeCommand(*m_client, quint8(command), 0, quint8(state))) {
        Platform::MsgBox(m_language.GetLangText(QStringLiteral("StrMsgNotApplied")),
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                         m_language.GetLangText(QStringLiteral("StrAEQ")));
        return false;
    }
    // The byte is read again here, after the answer, so the other channels' bits keep their
    // present values.
    const BitBytes::Bytes4 changed =
        BitBytes::WithBit(qint16(bit), state, 0, 0, 0, m_device.ProgramImage.ByteAt(bitOffset));
    m_device.ProgramImage.SetByte(bitOffset, changed[3]);
    m_controls.BtnByp[std::size_t(button)]->eStatus(
        qint16(1 - state), button == kPeqButton ? QStringLiteral("IIR") : QStringLiteral("FIR"));
    return true;
}

// The new state is always worked out from the stored bit, not from how the button looks.
void BypassButtons::BtnByp_Click(int Index) {
    const qint16 ch = m_device.AeqChannel;
    // Locked only when the query answered so.
    const std::optional<quint8> lock =
        m_client ? DeviceLink::SendBridgeCommand(*m_client, Cmd::CmdQueryLockState, 0, quint8(ch))
                 : std::nullopt;
    // No client or no answer counts as 0, unlocked; the switch command that follows then reports
    // the failure itself.
    if (lock.value_or(0) != 0 && (Index == kPeqButton || Index == kFirButton)) {
        Platform::MsgBox(QStringLiteral("Locked"), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Exclamation, QStringLiteral("Enable"));
        return;
    }
    if (Index == kPeqButton && ch >= 0 && ch <= 3) {
        const qint16 state = qint16(1 - Bit(P::kInputPeqBypass, ch));
        SendBypass(Cmd::CmdSetPeqBypass, P::kInputPeqBypass, ch, state, kPeqButton);
        return;
    }
    if (ch < 4 || ch > 7) return;
    const int o = ch - 4;
    const bool fir = m_device.OutputIsFirXover(ch);
    if (Index == kPeqButton) {
        const qint16 state = qint16(1 - Bit(P::kOutputPeqBypass, o));
        // A refusal ends the click here, so the linked block is not switched alone.
        if (!SendBypass(Cmd::CmdSetPeqBypass, P::kOutputPeqBypass, o, state, kPeqButton)) return;
        // The linked block gets the same state, not its own inverse. With the PEQ active and the
        // FIR bypassed, a click on the PEQ button sends 1 to both and they agree from then on.
        if (BypassLink && fir)
            SendBypass(Cmd::CmdSetFirBypass, P::kFirBypass, o, state, kFirButton);
    } else if (Index == kFirButton && fir) {
        const qint16 state = qint16(1 - Bit(P::kFirBypass, o));
        if (!SendBypass(Cmd::CmdSetFirBypass, P::kFirBypass, o, state, kFirButton)) return;
        if (BypassLink) SendBypass(Cmd::CmdSetPeqBypass, P::kOutputPeqBypass, o, state, kPeqButton);
    }
}

}  // namespace eqwizard
