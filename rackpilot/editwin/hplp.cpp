// High-pass and low-pass of the selected output: slope popups, typed frequencies, the MIR
// low-latency switch, the recompute-and-load LoadHPLP and the latency link of the outputs.
#include <QLineEdit>
#include <algorithm>
#include <optional>

#include "common/widgets/ucbutton.h"
#include "platform/msgbox.h"
#include "platform/vbnum.h"
#include "rackpilot/blockcmd/modeditdevice.h"
#include "rackpilot/dspmath/modfilter.h"
#include "rackpilot/dspmath/modgraph.h"
#include "rackpilot/dspmath/modmirfir.h"
#include "rackpilot/editwin/edithandlers.h"
#include "rackpilot/editwin/frmeditdevice.h"
#include "rackpilot/editwin/stripcontrols.h"
#include "rackpilot/link/devicememory.h"
#include "rackpilot/link/modcommon.h"
#include "rackpilot/link/moddevice.h"
#include "rackpilot/link/modlanguage.h"
#include "rackpilot/link/modlanguagestrings.h"
#include "rackpilot/link/modvar.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/plots/frmplotedit.h"
#include "rackpilot/widgets/typedentry.h"
#include "rackpilot/widgets/uccombo.h"

namespace {
namespace PF = ModVar::ProgramField;

// Limits in Hz for typed corner frequencies; values outside are clamped to the nearer limit, not
// refused.
constexpr int kMinFreq = 20, kMaxFreq = 20000;
// Also the bound for a chosen menu item and for the lookup in SlopeNames, so it must not exceed
// the number of names.
constexpr int kSlopeCount = 13;  // IIR slope codes offered: 0 (bypass) .. 12
// The subset of slope codes offered by popups 4 and 5, which edit the FIR slope bytes. The codes
// share the numbering of the IIR list, so the same captions serve both.
constexpr std::array<int, 5> kMirSlopes = {0, 6, 7, 11, 12};
// The key filters receive the address of this flag, not its value, so it needs storage that
// outlives them.
constexpr bool kNoDecimalComma = false;

// Returns -1 for an invalid slot, which EditsOutput then refuses; this keeps SelChannel from being
// indexed with a bad slot.
qint16 SelectedOutput(qint16 d) { return ModVar::IsValidSlot(d) ? ModDevice::SelChannel[d] : -1; }
// Outputs are channels 4 to 7. Handlers test this before they compute ch - 4, the offset 0 to 3
// into the per-output fields.
bool EditsOutput(qint16 d, qint16 ch) { return ModVar::IsValidSlot(d) && ch >= 4 && ch <= 7; }

QString S(const char* key) { return ModLanguage::GetString(QString::fromLatin1(key)); }

// Image byte of the slope a popup owner 8..13 edits.
int SlopeByte(qint16 owner, int o) {
    // Owner is the combo index plus 8. Owners 8 and 10 lead to the same high-pass byte and 9 and
    // 11 to the same low-pass byte, so two combos edit one value. Owner 10 with output offset 2
    // gives kHighPassSlope + 2. An unknown owner gives -1, which the caller must test before
    // indexing.
    switch (owner) {
        case 8:
        case 10: return PF::kHighPassSlope + o;
        case 9:
        case 11: return PF::kLowPassSlope + o;
        case 12: return PF::kFirHighPassSlope + o;
        case 13: return PF::kFirLowPassSlope + o;
        default: return -1;
    }
}
}  // namespace

void FrmEditDevice::ConnectHpLpHandlers() {
    for (int k = 0; k < 6; ++k) {
        connect(UCComboXpLp[k], &UCCombo::Click, this, [this, k] { UCComboXpLp_Click(qint16(k)); });
        auto* filter = new TypedEntryFilter(TextHpLp[k], false, true, &kNoDecimalComma);
        connect(filter, &TypedEntryFilter::Enter, this, [this, k] { TextHpLp_Enter(qint16(k)); });
    }
    connect(UCBtnLatency, &UCButton::Click, this, [this] { UCBtnLatency_Click(); });
    connect(UCLatencyShow, &UCLatencyLink::Click, this,
            [this](qint16 i) { UCLatencyShow_Click(i); });
}

// Prepares the shared menu from the stored slope and opens it; nothing is changed here. The choice
// comes back through HpLpItemSelected, which finds the edited byte from the popup owner.
void FrmEditDevice::UCComboXpLp_Click(qint16 index) {
    if (m_plot) m_plot->ResetCursorBig();
    const qint16 d = ModDevice::CurrentDevice, ch = SelectedOutput(d);
    if (!EditsOutput(d, ch) || index < 0 || index > 5) return;
    const int o = ch - 4;
    const ModVar::ProgramImage& image = ModVar::ProgramImages[d];
    const qint16 owner = qint16(index + 8);
    const quint8 current = image[SlopeByte(owner, o)];
    auto& menu = ModMainWin::GenericMenu;
    // Walks the whole shared menu, not just the 13 slopes, so that entries shown by another popup
    // are hidden again. Combos 0 to 3 offer every code from 0 to 12, combos 4 and 5 the five FIR
    // codes.
    for (int i = 0; i < ModMainWin::kGenericMenuItems; ++i) {
        const bool offered =
            index < 4 ? i < kSlopeCount
                      : std::find(kMirSlopes.begin(), kMirSlopes.end(), i) != kMirSlopes.end();
        menu[i].Visible = offered;
        menu[i].Checked = i < kSlopeCount && i == current;  // a stored code outside stays hidden
        if (i < kSlopeCount) menu[i].Caption = ModLanguageStrings::SlopeNames[i];
    }
    PopupBelow(UCComboXpLp[index], owner);
}

// Stores the chosen slope and recalculates. The item number is itself the slope code, so it needs
// no translation.
void FrmEditDevice::HpLpItemSelected(qint16 item) {
    qint16 d = ModDevice::CurrentDevice, ch = SelectedOutput(d);
    if (!EditsOutput(d, ch) || item < 0 || item >= kSlopeCount) return;
    const qint16 owner = ModCommon::PopupOwner;
    const int at = SlopeByte(owner, ch - 4);
    if (at < 0) return;
    quint8& slope = ModVar::ProgramImages[d][at];
    // Choosing the slope already stored leaves before the edit scope opens and before anything is
    // recalculated or sent.
    if (slope == item) return;
    const EditHandlers::EditScope scope(*this);
    slope = quint8(item);
    // LoadHPLP takes 1 for the low-pass and 0 for the high-pass. Owners 12 and 13 both give 0
    // here, which has no effect in FIR mode because that branch does not use the filter number.
    qint16 filter = (owner == 9 || owner == 11) ? 1 : 0;
    LoadHPLP(d, ch, filter);
}

void FrmEditDevice::TextHpLp_Enter(qint16 index) {
    qint16 d = ModDevice::CurrentDevice, ch = SelectedOutput(d);
    if (!EditsOutput(d, ch) || index < 0 || index > 5) return;
    const int o = ch - 4;
    ModVar::ProgramImage& image = ModVar::ProgramImages[d];
    // Here low means low-pass, while high and lowByte are the positions of the two frequency
    // bytes. Odd boxes edit the low-pass and even ones the high-pass, so boxes 0, 2 and 4 all
    // write the same two bytes.
    const bool low = (index & 1) != 0;
    const int high = low ? PF::kLowPassFreqHigh + o : PF::kHighPassFreqHigh + o;
    const int lowByte = low ? PF::kLowPassFreqLow + o : PF::kHighPassFreqLow + o;
    QLineEdit* box = TextHpLp[index];
    const std::optional<qint32> typed = ParseTypedInteger(box->text());
    if (!typed) {
        // Text that is not a number is replaced by the stored frequency after the message, and the
        // image stays as it was.
        Platform::MsgBox(S("StrWrongValue"), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Exclamation, S("StrERROR"));
        box->setText(QString::number(image[high] * 256 + image[lowByte]));
        return;
    }
    // Typing 5 gives 20 and typing 30000 gives 20000. The box is rewritten with the clamped value
    // so that it agrees with what is stored.
    const int value = std::clamp<qint32>(*typed, kMinFreq, kMaxFreq);
    const EditHandlers::EditScope scope(*this);
    box->setText(QString::number(value));
    // High byte first: 20000 is stored as 78 and 32, since 78 * 256 + 32 = 20000.
    image[high] = quint8(value >> 8);
    image[lowByte] = quint8(value & 255);
    qint16 filter = qint16(index & 1);
    LoadHPLP(d, ch, filter);
}

void FrmEditDevice::UCBtnLatency_Click() {
    qint16 d = ModDevice::CurrentDevice, ch = SelectedOutput(d);
    if (!EditsOutput(d, ch)) return;
    const int o = ch - 4;
    const EditHandlers::EditScope scope(*this);
    quint8& bits = ModVar::ProgramImages[d][PF::kLowLatency];
    // Toggles the bit of this output: a set bit passes -1 and a clear one passes 1. Channel 6
    // works on bit 2.
    ModCommon::SetBit(o, ModCommon::GetBit(o, bits) == 1 ? -1 : 1, bits);
    // LoadHPLP takes its arguments by non-const reference, so even this fixed 0 needs a variable.
    qint16 filter = 0;
    LoadHPLP(d, ch, filter);
}

// Applies what the image holds, so callers must store their change before calling. The branch
// follows the stored crossover mode, not the control that was used: 0 and 1 take the IIR path, 2
// takes the FIR path, and other modes end after the cursor reset.
void FrmEditDevice::LoadHPLP(qint16& device, qint16& channel, qint16& filter) {
    if (m_plot) m_plot->ResetCursorBig();
    if (!EditsOutput(device, channel)) return;
    const int mode = ModVar::ProgramImages[device][PF::kXoverMode + channel - 4];
    if (mode == 0 || mode == 1) {
        ModEditDevice::SendHpLp(device, channel, filter);
        ModFilter::CalcCrossoverResponse(device, channel, filter);
        // Linked channels are handled once this channel has been sent and calculated; the plot is
        // redrawn last.
        ModEditDevice::ApplyHpLpToLinkedChannels(device, channel, filter);
        ModGraph::RefreshChannelPlot(device, channel);
    } else if (mode == 2) {
        // The FIR path covers both filters in one calculation, hence no filter number. Latency
        // display and alignment come at the end, after the new FIR has been calculated.
        ModMirFir::CalcCrossoverFir(device, channel);
        ModEditDevice::ShowFirHpLp(device, channel);
        ModEditDevice::ApplyFirHpLpToLinkedChannels(device, channel);
        ModGraph::RefreshChannelPlot(device, channel);
        ModDevice::ShowFirLatency(device, channel, 2);
        ModEditDevice::UpdateLatencyAlignment(device);
    }
}

// The index is the output itself, 0 to 3, and not the selected channel, so any output can be
// linked while another one is edited.
void FrmEditDevice::UCLatencyShow_Click(qint16 index) {
    const qint16 d = ModDevice::CurrentDevice;
    if (!ModVar::IsValidSlot(d) || index < 0 || index > 3) return;
    const EditHandlers::EditScope scope(*this);
    quint8& bits = ModVar::ProgramImages[d][PF::kLatencyLink];
    ModCommon::SetBit(index, ModCommon::GetBit(index, bits) == 1 ? -1 : 1, bits);
    // The alignment is updated from the changed link bits before the link is sent.
    ModEditDevice::UpdateLatencyAlignment(d);
    ModEditDevice::SendLatencyLink(d);
}

// Writes a text pushed from outside into one of the six frequency boxes; other entry kinds and
// element numbers out of range are ignored.
void FrmEditDevice::EntryText(ModEditDevice::EditEntry entry, int element, const QString& text) {
    if (entry == ModEditDevice::EditEntry::TextHpLp && element >= 0 && element < 6)
        TextHpLp[element]->setText(text);
}
