// High-pass and low-pass of the selected output: slope popups, typed frequencies, the MIR
// low-latency switch, the recompute-and-load LoadHPLP and the latency link of the outputs.
#include "rackpilot/editwin/highlowpasseditor.h"

#include <QLineEdit>
#include <algorithm>
#include <optional>

#include "common/widgets/choicebox.h"
#include "common/widgets/flatpushbutton.h"
#include "platform/msgbox.h"
#include "platform/vbnum.h"
#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/dspmath/filtermath.h"
#include "rackpilot/dspmath/outputfir.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/editwin/edithandlers.h"
#include "rackpilot/editwin/editscope.h"
#include "rackpilot/editwin/editwindowcontrols.h"
#include "rackpilot/editwin/plotdock.h"
#include "rackpilot/editwin/stripcontrols.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/devicememory.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/plots/channelplotwindow.h"
#include "rackpilot/widgets/typedentry.h"

namespace {
namespace PF = DeviceTables::ProgramField;

// Typed frequencies are clamped to these limits, so the stored value always fits the two image
// bytes. The maximum 20000 splits into 78 and 32, as 78 * 256 + 32 = 20000.
constexpr int kMinFreq = 20, kMaxFreq = 20000;
constexpr int kSlopeCount = 13;  // IIR slope codes offered: 0 (bypass) .. 12
// Slope codes offered by selectors 4 and 5. Each must stay below kSlopeCount, because captions are
// set only below it and HpLpItemSelected drops larger items.
constexpr std::array<int, 5> kMirSlopes = {0, 6, 7, 11, 12};
constexpr bool kNoDecimalComma = false;

// Returns -1 for an invalid slot instead of indexing SelChannel with it; EditsOutput then refuses
// the pair.
qint16 SelectedOutput(const DeviceSlots::SlotState& state, qint16 d) {
    return DeviceTables::IsValidSlot(d) ? state.SelChannel[d] : -1;
}
// Channels 4..7 are the outputs. Subtracting 4 gives the 0..3 offset used for the per-output image
// bytes, so this check must come before any of that indexing.
bool EditsOutput(qint16 d, qint16 ch) { return DeviceTables::IsValidSlot(d) && ch >= 4 && ch <= 7; }

// Image byte of the slope a popup owner 8..13 edits.
int SlopeByte(qint16 owner, int o) {
    // Even owners are high-pass and odd ones low-pass. Owners 8..11 share the IIR slope bytes,
    // while 12 and 13 have FIR bytes of their own. For example, owner 11 with o = 2 gives
    // kLowPassSlope + 2.
    switch (owner) {
        case 8:
        case 10:
            return PF::kHighPassSlope + o;
        case 9:
        case 11:
            return PF::kLowPassSlope + o;
        case 12:
            return PF::kFirHighPassSlope + o;
        case 13:
            return PF::kFirLowPassSlope + o;
        default:
            return -1;
    }
}
}  // namespace

void HighLowPassEditor::ConnectHighLowPassControls() {
    for (int k = 0; k < 6; ++k) {
        // The window is the context object, so Qt drops the connection when it is destroyed. The
        // lambdas hold this, so the editor must stay alive as long as these controls can emit.
        QObject::connect(m_c.ComboXpLp[k], &ChoiceBox::Click, m_c.Window,
                         [this, k] { ComboXpLp_Click(qint16(k)); });
        // The flag is passed by address, which is why it is a constant at namespace scope and not
        // a local.
        auto* filter = new TypedEntryFilter(m_c.TextHpLp[k], false, true, &kNoDecimalComma);
        QObject::connect(filter, &TypedEntryFilter::Enter, m_c.Window,
                         [this, k] { TextHpLp_Enter(qint16(k)); });
    }
    QObject::connect(m_c.BtnLatency, &FlatPushButton::Click, m_c.Window,
                     [this] { BtnLatency_Click(); });
    QObject::connect(m_c.LatencyInfo, &LatencyStrip::Click, m_c.Window,
                     [this](qint16 i) { LatencyInfo_Click(i); });
}

void HighLowPassEditor::ComboXpLp_Click(qint16 index) {
    m_dock.ResetCursor();
    const qint16 d = m_c.Slots.CurrentDevice, ch = SelectedOutput(m_c.Slots, d);
    if (!EditsOutput(d, ch) || index < 0 || index > 5) return;
    const int o = ch - 4;
    const DeviceTables::ProgramImage& image = DeviceTables::ProgramImages[d];
    // The owner ties the popup to its selector. HpLpItemSelected gets it back and maps it through
    // SlopeByte; with index 0..5 it is 8..13, so the -1 case cannot occur here.
    const qint16 owner = qint16(index + 8);
    const quint8 current = image[SlopeByte(owner, o)];
    MainWindowState::GenericMenuItems menu;
    for (int i = 0; i < MainWindowState::kGenericMenuItems; ++i) {
        const bool offered =
            index < 4 ? i < kSlopeCount
                      : std::find(kMirSlopes.begin(), kMirSlopes.end(), i) != kMirSlopes.end();
        menu[i].Visible = offered;
        menu[i].Checked = i < kSlopeCount && i == current;  // a stored code outside stays hidden
        if (i < kSlopeCount) menu[i].Caption = m_c.Language.SlopeNames[i];
    }
    EditHandlers::PopupMenuBelow(m_c.Dialogs, m_c.ComboXpLp[index], owner, menu);
}

// The output is looked up again when the choice arrives, not remembered from the click, so the
// slope goes to whichever output is selected at that moment.
void HighLowPassEditor::HpLpItemSelected(qint16 owner, qint16 item) {
    qint16 d = m_c.Slots.CurrentDevice, ch = SelectedOutput(m_c.Slots, d);
    if (!EditsOutput(d, ch) || item < 0 || item >= kSlopeCount) return;
    const int at = SlopeByte(owner, ch - 4);
    if (at < 0) return;
    quint8& slope = DeviceTables::ProgramImages[d][at];
    // Picking the current slope again ends here, before an edit scope opens or anything is
    // recomputed or sent.
    if (slope == item) return;
    const EditHandlers::EditScope scope(m_c);
    slope = quint8(item);
    // 1 selects the low-pass, 0 the high-pass. The FIR owners 12 and 13 pass 0; the mode 2 branch
    // of LoadHPLP does not read the value.
    qint16 filter = (owner == 9 || owner == 11) ? 1 : 0;
    LoadHPLP(d, ch, filter);
}

void HighLowPassEditor::TextHpLp_Enter(qint16 index) {
    const LanguageTable::TextOf S{m_c.Language.Table};
    qint16 d = m_c.Slots.CurrentDevice, ch = SelectedOutput(m_c.Slots, d);
    if (!EditsOutput(d, ch) || index < 0 || index > 5) return;
    const int o = ch - 4;
    DeviceTables::ProgramImage& image = DeviceTables::ProgramImages[d];
    const bool low = (index & 1) != 0;
    // Odd boxes edit the low-pass, even ones the high-pass. Unlike the slopes, the frequencies
    // have one byte pair per output, shared by the IIR and FIR boxes.
    const int high = low ? PF::kLowPassFreqHigh + o : PF::kHighPassFreqHigh + o;
    const int lowByte = low ? PF::kLowPassFreqLow + o : PF::kHighPassFreqLow + o;
    QLineEdit* box = m_c.TextHpLp[index];
    const std::optional<qint32> typed = ParseTypedInteger(box->text());
    // Text that does not parse leaves the image untouched: after the message the box gets the
    // stored value back, e.g. bytes 3 and 232 show as 1000.
    if (!typed) {
        Platform::MsgBox(S("StrWrongValue"), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Exclamation, S("StrERROR"));
        box->setText(QString::number(image[high] * 256 + image[lowByte]));
        return;
    }
    // Out-of-range numbers are corrected without a message: 5 becomes 20 and 30000 becomes 20000.
    // The box is rewritten below so that it shows what is stored.
    const int value = std::clamp<qint32>(*typed, kMinFreq, kMaxFreq);
    const EditHandlers::EditScope scope(m_c);
    box->setText(QString::number(value));
    image[high] = quint8(value >> 8);
    image[lowByte] = quint8(value & 255);
    qint16 filter = qint16(index & 1);
    LoadHPLP(d, ch, filter);
}

void HighLowPassEditor::BtnLatency_Click() {
    qint16 d = m_c.Slots.CurrentDevice, ch = SelectedOutput(m_c.Slots, d);
    if (!EditsOutput(d, ch)) return;
    const int o = ch - 4;
    const EditHandlers::EditScope scope(m_c);
    quint8& bits = DeviceTables::ProgramImages[d][PF::kLowLatency];
    // One bit per output, numbered 0..3. A bit that reads 1 is passed -1, otherwise 1.
    BitBytes::SetBit(o, BitBytes::GetBit(o, bits) == 1 ? -1 : 1, bits);
    qint16 filter = 0;
    LoadHPLP(d, ch, filter);
}

// Works from the program image alone, so callers must store the new slope, frequency or latency
// bit first. The parameters are non-const references, so callers need named variables, not
// literals or const values.
void HighLowPassEditor::LoadHPLP(qint16& device, qint16& channel, qint16& filter) {
    m_dock.ResetCursor();
    if (!EditsOutput(device, channel)) return;
    const int mode = DeviceTables::ProgramImages[device][PF::kXoverMode + channel - 4];
    // Modes 0 and 1 handle just the one filter named by the argument. Any mode other than 0, 1 or
    // 2 loads nothing.
    if (mode == 0 || mode == 1) {
        BlockCommands::SendHpLp(m_c.BlockViews, device, channel, filter);
        FilterMath::CalcCrossoverResponse(m_c.Curves, device, channel, filter);
        BlockCommands::ApplyHpLpToLinkedChannels(m_c.Curves, device, channel, filter);
        PlotCurves::RefreshChannelPlot(m_c.Curves, device, channel);
    } else if (mode == 2) {
        // Mode 2 recalculates the crossover FIR of the output as a whole, so the filter argument
        // plays no part. The latency display and the alignment are refreshed last, after the new
        // FIR has been calculated.
        OutputFir::CalcCrossoverFir(m_c.Curves, device, channel);
        BlockCommands::ShowFirHpLp(m_c.BlockViews, device, channel);
        BlockCommands::ApplyFirHpLpToLinkedChannels(m_c.Curves, device, channel);
        PlotCurves::RefreshChannelPlot(m_c.Curves, device, channel);
        DeviceSlots::ShowFirLatency(m_c.SlotViews, device, channel, 2);
        BlockCommands::UpdateLatencyAlignment(m_c.BlockViews, device);
    }
}

// Works on the whole device and needs no selected output, so the slot check replaces EditsOutput.
// The clicked index is also the bit number.
void HighLowPassEditor::LatencyInfo_Click(qint16 index) {
    const qint16 d = m_c.Slots.CurrentDevice;
    if (!DeviceTables::IsValidSlot(d) || index < 0 || index > 3) return;
    const EditHandlers::EditScope scope(m_c);
    quint8& bits = DeviceTables::ProgramImages[d][PF::kLatencyLink];
    BitBytes::SetBit(index, BitBytes::GetBit(index, bits) == 1 ? -1 : 1, bits);
    // Both calls receive only the slot, so the link bit has to be in the image before them.
    BlockCommands::UpdateLatencyAlignment(m_c.BlockViews, d);
    BlockCommands::SendLatencyLink(d);
}
