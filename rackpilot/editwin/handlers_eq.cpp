// Edit handlers of the input and output EQ: editor events, bands dragged on the plot, the EQ
// mode with its question and default bands, the bypass buttons.
#include <array>

#include "common/widgets/ucbutton.h"
#include "platform/msgbox.h"
#include "rackpilot/blockcmd/modeditdevice.h"
#include "rackpilot/dspmath/modfilter.h"
#include "rackpilot/dspmath/modgraph.h"
#include "rackpilot/editwin/edithandlers.h"
#include "rackpilot/editwin/frmeditdevice.h"
#include "rackpilot/link/modcommon.h"
#include "rackpilot/link/moddevice.h"
#include "rackpilot/link/modlanguage.h"
#include "rackpilot/link/modlanguagestrings.h"
#include "rackpilot/link/modrxtx.h"
#include "rackpilot/link/modvar.h"
#include "rackpilot/link/starttables.h"
#include "rackpilot/widgets/uccombo.h"
#include "rackpilot/widgets/ucpeqout.h"

namespace {
namespace PF = ModVar::ProgramField;
using EditHandlers::EditScope;

// Turns EQ edits into changes of the program image, the amplifier, the linked channels and the
// plot. An edit from an editor or the plot is checked against the selected channel, stored in
// ModVar::ProgramImages, sent, copied to linked channels, recalculated and drawn. Storing comes
// first because the send and link routines get only device, channel and band numbers. PeqSide and
// PeqBypass records hold what differs between inputs, outputs and the target EQ, so the same
// routines serve them. Changing the EQ mode is the larger case: it asks first, then resets and
// resends the bands and bypass bits of the output.
constexpr int kPlotOutputFirst = 12;  // plot bands 12..33 are output bands 0..21
// Plot bands run from 0 to 33: 12 of the input side, then 22 of the output side.
constexpr int kPlotBands = 34;
constexpr quint8 kFlatGain = 30;  // 0 dB, band active
constexpr int kTargetFrame = 11;  // FramePar element of the target EQ controls
// This order is also that of the fields lists below and of the five bytes given to StoreBand;
// changing one of them alone would put bytes into the wrong fields.
enum BandField { kType, kFreqHigh, kFreqLow, kQ, kGain };

// In order: first channel, number of bands, image offsets of the five band bytes, then the
// routines that send a band, copy it to linked channels and show it in the editor.
const FrmEditDevice::PeqSide kInputSide{
    0,
    PF::kInPeqBands,
    {PF::kInPeqType, PF::kInPeqFreqHigh, PF::kInPeqFreqLow, PF::kInPeqQ, PF::kInPeqGain},
    ModEditDevice::SendInputPeqBand,
    ModEditDevice::ApplyInputPeqBandToLinkedChannels,
    ModEditDevice::ShowInputPeqBand};
// Same layout for outputs. The first channel is 4, which gets subtracted wherever a position
// inside the image is worked out.
const FrmEditDevice::PeqSide kOutputSide{
    4,
    PF::kOutPeqBands,
    {PF::kOutPeqType, PF::kOutPeqFreqHigh, PF::kOutPeqFreqLow, PF::kOutPeqQ, PF::kOutPeqGain},
    ModEditDevice::SendOutputPeqBand,
    ModEditDevice::ApplyOutputPeqBandToLinkedChannels,
    ModEditDevice::ShowOutputPeqBand};

qint16 Dev() { return ModDevice::CurrentDevice; }
// Indexes by device, so the slot has to be checked with IsValidSlot before this is called; the
// guards in this file keep that order.
qint16 Sel(qint16 d) { return ModDevice::SelChannel[d]; }
// Channels 0..3 are inputs, 4..7 outputs.
bool OnSide(qint16 ch, qint16 firstChannel) { return ch >= firstChannel && ch < firstChannel + 4; }
bool IsOutput(qint16 ch) { return OnSide(ch, kOutputSide.firstChannel); }

// Band bytes of a channel: field + 4 x band + channel of its side.
void StoreBand(qint16 d, const FrmEditDevice::PeqSide& side, qint16 channel, qint16 band,
               const std::array<quint8, 5>& bytes) {
    // A field holds four channels per band, side by side. Output channel 6, band 3 gives 4 * 3 + 6
    // - 4 = 14.
    const int element = 4 * band + channel - side.firstChannel;
    for (int i = 0; i < 5; ++i) ModVar::ProgramImages[d][side.fields[i] + element] = bytes[i];
}

// Any number other than 1 gives the first name, so the array is not read outside its two entries.
QString OffOn(qint16 i) { return ModLanguageStrings::OffOnNames[i == 1 ? 1 : 0]; }
}  // namespace

// The window has to be ensured first, because m_plot is used right after without a null test.
void FrmEditDevice::ResetPlotCursor() {
    EnsurePlotWindow();
    m_plot->ResetCursorBig();
}

// ---- Bands edited in an EQ editor or dragged on the plot ----

void FrmEditDevice::EditPeqBand(const PeqSide& side, qint16 band,
                                const std::array<quint8, 5>& bytes) {
    const qint16 d = Dev();
    // The slot test stands first, since Sel(d) reads an array by device. An edit for a channel of
    // the other side or a band outside the side is dropped before anything is written.
    if (!ModVar::IsValidSlot(d) || !OnSide(Sel(d), side.firstChannel) || band < 0 ||
        band >= side.bands)
        return;
    const qint16 s = Sel(d);
    // Opened after the guards, so a rejected edit does not start a scope; it lasts until the
    // method returns.
    const EditScope scope(*this);
    ResetPlotCursor();
    StoreBand(d, side, s, band, bytes);
    side.send(d, s, band);
    side.applyToLinked(d, s, band);
    // The response of the changed band is computed before the redraw, which would otherwise still
    // use the old curve.
    ModFilter::CalcPeqBandResponse(d, s, band);
    ModGraph::RefreshChannelPlot(d, s);
}

// Bands first..first+count-1 from packed 5-byte records (a flat or default set).
void FrmEditDevice::EditPeqBands(const PeqSide& side, qint16 first, qint16 count,
                                 const std::vector<quint8>& bands) {
    // Works like EditPeqBand for a run of bands. The caller must keep first + count within the
    // side's bands, as that is not tested here.
    const qint16 d = Dev();
    if (!ModVar::IsValidSlot(d) || !OnSide(Sel(d), side.firstChannel)) return;
    const qint16 s = Sel(d);
    const EditScope scope(*this);
    ResetPlotCursor();
    // Stops at the first incomplete record: with 12 bytes, records 0 and 1 are used and record 2,
    // which would need byte 14, is not.
    for (int k = 0; k < count && 5 * k + 4 < int(bands.size()); ++k) {
        const qint16 b = qint16(first + k);
        const auto* p = &bands[5 * k];
        StoreBand(d, side, s, b, {p[0], p[1], p[2], p[3], p[4]});
        ModFilter::CalcPeqBandResponse(d, s, b);
        side.send(d, s, b);
        side.applyToLinked(d, s, b);
    }
    // One redraw after the loop instead of one per band; the plot cursors follow, since several
    // bands may have moved.
    ModGraph::RefreshChannelPlot(d, s);
    EnsurePlotWindow();
    m_plot->SetAllPosCursor(d, s);
}

// A band of the other side than the selected channel is ignored: the plot shows only the
// selected channel's bands. `store` writes the dragged bytes at the band's element.
void FrmEditDevice::EditPlotBand(qint16 plotBand,
                                 const std::function<void(const PeqSide&, int)>& store) {
    const qint16 d = Dev();
    // Outside 0..33 there is no band, and both sides' offsets rely on this check.
    if (!ModVar::IsValidSlot(d) || plotBand < 0 || plotBand >= kPlotBands) return;
    const qint16 s = Sel(d);
    const bool input = plotBand < kPlotOutputFirst;
    const PeqSide& side = input ? kInputSide : kOutputSide;
    if (!OnSide(s, side.firstChannel)) return;
    const EditScope scope(*this);
    // Plot band 15 is output band 15 - 12 = 3; with channel 5 selected its element is 4 * 3 + 5 -
    // 4 = 13.
    const qint16 b = input ? plotBand : qint16(plotBand - kPlotOutputFirst);
    store(side, 4 * b + s - side.firstChannel);
    // The drag began on the plot, so the editor has to be told. EditPeqBand has no such step,
    // because there the editor itself is the source.
    side.show(d, s, b);
    side.send(d, s, b);
    side.applyToLinked(d, s, b);
    ModFilter::CalcPeqBandResponse(d, s, b);
    ModGraph::RefreshChannelPlot(d, s);
}

// A drag changes frequency and gain; the type and Q bytes of the band stay as they are.
void FrmEditDevice::ReceivePEQFromPlot(qint16 band, qint16 freq, qint16 gain, qint16) {
    EditPlotBand(band, [&](const PeqSide& side, int element) {
        auto& image = ModVar::ProgramImages[Dev()];
        quint8& gainByte = image[side.fields[kGain] + element];
        // Bit 7 of the gain byte is a flag of its own and has to survive the drag. A stored 158
        // (128 + 30) with a new gain of 40 becomes 128 + 40 = 168.
        const qint16 bypass = ModCommon::GetBit(7, gainByte);
        // Splits the number into the shared ModRxTx::AddrBytes, where the low two bytes are at 2
        // and 3: 1000 gives 3 and 232. They must be read before another call overwrites them.
        ModCommon::PutBigEndian32(freq, 0);
        image[side.fields[kFreqHigh] + element] = ModRxTx::AddrBytes[2];
        image[side.fields[kFreqLow] + element] = ModRxTx::AddrBytes[3];
        gainByte = quint8(128 * bypass + (gain & 127));
    });
}

void FrmEditDevice::ReceivePEQFromPlotQ(qint16 band, qint16 q, qint16) {
    EditPlotBand(band, [&](const PeqSide& side, int element) {
        ModVar::ProgramImages[Dev()][side.fields[kQ] + element] = quint8(q);
    });
}

// ---- Bypass bits ----

FrmEditDevice::PeqBypass FrmEditDevice::InputPeqBypass() const {
    // Neither a button nor an upload routine belongs to the input bypass. WritePeqBypass tests the
    // button, but ToggleOutputBypass calls the upload untested, so this record must not be given
    // to it.
    return {PF::kInputPeqBypass,
            kInputSide.firstChannel,
            ModEditDevice::SendInputPeqBypass,
            ModEditDevice::ApplyInputPeqBypassToLinkedChannels,
            nullptr,
            nullptr};
}

FrmEditDevice::PeqBypass FrmEditDevice::OutputPeqBypass() const {
    // Built on each call, so the button pointer is the one the window holds at that moment.
    return {PF::kOutputPeqBypass,
            kOutputSide.firstChannel,
            ModEditDevice::SendOutputPeqBypass,
            ModEditDevice::ApplyOutputPeqBypassToLinkedChannels,
            UCBtnOutPEQByp,
            &UCPeqOut::UploadEQByp};
}

FrmEditDevice::PeqBypass FrmEditDevice::TargetPeqBypass() const {
    return {PF::kTargetPeqBypass,
            kOutputSide.firstChannel,
            ModEditDevice::SendTargetPeqBypass,
            ModEditDevice::ApplyTargetPeqBypassToLinkedChannels,
            UCBtnOutTargetPEQByp,
            &UCPeqOut::UploadEQTargetByp};
}

// Sets the bit, sends it to the amplifier and the linked channels, and shows it on its button.
void FrmEditDevice::WritePeqBypass(const PeqBypass& b, qint16 device, qint16 channel,
                                   qint16 state) {
    // The bits of a side count from its first channel: output channel 6 uses bit 6 - 4 = 2. The
    // bit is written before the send, which is given no state.
    ModCommon::SetBit(channel - b.firstChannel, state, ModVar::ProgramImages[device][b.field]);
    b.send(device, channel);
    b.applyToLinked(device, channel);
    ModGraph::RefreshChannelPlot(device, channel);
    // The button shows the opposite of the bit: a set bit gives status 0 with the first name, a
    // cleared bit status 1 with the second.
    if (b.button) b.button->eStatus(qint16(1 - state), OffOn(qint16(1 - state)));
}

// The bit as the EQ editor reports it.
void FrmEditDevice::SetPeqBypass(const PeqBypass& b, qint16 state) {
    // The editor reported this state and therefore already shows it, so nothing is uploaded back
    // to it.
    const qint16 d = Dev();
    if (!ModVar::IsValidSlot(d) || !OnSide(Sel(d), b.firstChannel)) return;
    const qint16 s = Sel(d);
    const EditScope scope(*this);
    ResetPlotCursor();
    WritePeqBypass(b, d, s, state);
    EnsurePlotWindow();
    m_plot->SetAllPosCursor(d, s);
}

// The bit toggled by its button; the editor shows the new state.
void FrmEditDevice::ToggleOutputBypass(const PeqBypass& b) {
    const qint16 d = Dev();
    if (!ModVar::IsValidSlot(d) || !OnSide(Sel(d), b.firstChannel)) return;
    const qint16 s = Sel(d);
    const EditScope scope(*this);
    // The new state comes from the stored bit, not from the button's look, so the image decides
    // even if the button were out of step.
    const qint16 now =
        qint16(1 - ModCommon::GetBit(s - b.firstChannel, ModVar::ProgramImages[d][b.field]));
    // Storing, sending and the button are shared with SetPeqBypass; the editor needs the upload
    // after it, because the click came from outside the editor.
    WritePeqBypass(b, d, s, now);
    (UCOutPeq->*b.upload)(now);
    EnsurePlotWindow();
    m_plot->SetAllPosCursor(d, s);
}

// ---- Input EQ ----

void FrmEditDevice::UCInpPeq_BandChanged(qint16 band, qint16 type, qint16 freqH, qint16 freqL,
                                         qint16 q, qint16 gain) {
    EditPeqBand(kInputSide, band,
                {quint8(type), quint8(freqH), quint8(freqL), quint8(q), quint8(gain)});
}

void FrmEditDevice::UCInpPeq_EqBypass(qint16 flag) { SetPeqBypass(InputPeqBypass(), flag); }

void FrmEditDevice::UCInpPeq_Flat(const std::vector<quint8>& bands) {
    // Starts at band 0 and covers the whole input side, one record per band.
    EditPeqBands(kInputSide, 0, PF::kInPeqBands, bands);
}

// ---- Output EQ and EQ mode ----

void FrmEditDevice::UCComboEqMode_Click(qint16 Index) {
    // Opens the list of modes under the clicked combo and changes nothing yet; EqModeSelectedItem
    // takes the choice.
    const qint16 d = Dev();
    if (!ModVar::IsValidSlot(d) || !IsOutput(Sel(d)) || Index < 0 || Index > 1) return;
    const qint16 mode = ModCommon::GetBit(Sel(d) - 4, ModVar::ProgramImages[d][PF::kOutputEqMode]);
    EditHandlers::ShowPopup(
        UCComboEqMode[Index],
        {ModLanguageStrings::EqModeNames[0], ModLanguageStrings::EqModeNames[1]}, mode,
        kOwnerEqMode, 0);
}

// The edited output is reset before the linked outputs copy it, and the reset bands and both
// bypass bits are sent for every output that changed: the amplifier does not reset its bands on
// an EQ-mode command, so image, device and linked outputs would disagree otherwise.
void FrmEditDevice::EqModeSelectedItem(qint16 Index) {
    const qint16 d = Dev();
    if (!ModVar::IsValidSlot(d) || !IsOutput(Sel(d)) || Index < 0 || Index > 1) return;
    const qint16 s = Sel(d);
    const int o = s - 4;
    quint8& modes = ModVar::ProgramImages[d][PF::kOutputEqMode];
    // Choosing the mode already in force ends here, before the question, so the bands are not
    // reset for nothing.
    if (ModCommon::GetBit(o, modes) == Index) return;
    const QString text = ModLanguage::GetString("StrAllEQfilterswillbereset") +
                         QStringLiteral(",\r\n") + ModLanguage::GetString("Strdoyouwanttocontinue");
    // Nothing has been written up to this point, so an answer other than Yes leaves image, device
    // and window as they were.
    if (Platform::MsgBox(text, Platform::MsgButtons::YesNo, Platform::MsgIcon::None,
                         ModLanguage::GetString("StrCHANGEEQMODE")) != Platform::MsgResult::Yes)
        return;
    const EditScope scope(*this);
    ResetPlotCursor();
    // The mode bit has to be set before ResetDefaultPEQOut, which reads it to choose the default
    // bands.
    ModCommon::SetBit(o, Index, modes);
    ModEditDevice::SendEqMode(d, s);
    ResetDefaultPEQOut(d, s);
    ModEditDevice::ApplyEqModeToLinkedChannels(d, s);
    // The reset filled the image without sending, so every band is sent and copied to the linked
    // outputs here.
    for (qint16 b = 0; b < PF::kOutPeqBands; ++b) {
        ModEditDevice::SendOutputPeqBand(d, s, b);
        ModEditDevice::ApplyOutputPeqBandToLinkedChannels(d, s, b);
    }
    ModEditDevice::SendOutputPeqBypass(d, s);
    ModEditDevice::ApplyOutputPeqBypassToLinkedChannels(d, s);
    ModEditDevice::SendTargetPeqBypass(d, s);
    ModEditDevice::ApplyTargetPeqBypassToLinkedChannels(d, s);
    for (UCCombo* c : UCComboEqMode) c->cCaption(ModLanguageStrings::EqModeNames[Index]);
    // The target EQ controls belong to mode 1 and are hidden in mode 0.
    FramePar[kTargetFrame]->setVisible(Index != 0);
    ModEditDevice::RefreshPlotCursors(d, s);
    ModEditDevice::UpdateLatencyAlignment(d);
    ModGraph::RefreshChannelPlot(d, s);
}

// Fills the image, the two buttons and the output editor with the defaults of the stored mode but
// sends nothing; the caller has to do that. The editor is overwritten whatever output is passed,
// so the channel should be the one on show.
void FrmEditDevice::ResetDefaultPEQOut(qint16 device, qint16 channel) {
    if (!ModVar::IsValidSlot(device) || !IsOutput(channel)) return;
    const int o = channel - 4;
    auto& image = ModVar::ProgramImages[device];
    ModCommon::SetBit(o, 1, image[PF::kOutputPeqBypass]);
    ModCommon::SetBit(o, 1, image[PF::kTargetPeqBypass]);
    const qint16 m = ModCommon::GetBit(o, image[PF::kOutputEqMode]);
    std::vector<quint8> packed;
    packed.reserve(5 * PF::kOutPeqBands);
    for (qint16 b = 0; b < PF::kOutPeqBands; ++b) {
        // The tables hold all bands of mode 0, then those of mode 1: with 22 bands, mode 1 band 4
        // is entry 22 + 4 = 26.
        const int k = m * PF::kOutPeqBands + b;
        // Our tables: PeqDefaults1 the Q index, 2 and 3 the frequency high and low byte.
        const std::array<quint8, 5> band = {0, ModDevice::PeqDefaults2[k],
                                            ModDevice::PeqDefaults3[k], ModDevice::PeqDefaults1[k],
                                            kFlatGain};
        StoreBand(device, kOutputSide, channel, b, band);
        // The same bytes are gathered as one record after another, the form in which the editor
        // takes a full set.
        packed.insert(packed.end(), band.begin(), band.end());
        ModFilter::CalcPeqBandResponse(device, channel, b);
    }
    // Status 0 fits the bypass bits set to 1 above, as the buttons show the opposite of the bit.
    UCBtnOutTargetPEQByp->eStatus(0, OffOn(0));
    UCBtnOutPEQByp->eStatus(0, OffOn(0));
    UCOutPeq->Upload(m, 1, 1, packed);
}

void FrmEditDevice::UCOutPeq_BandChanged(qint16 band, qint16 type, qint16 freqH, qint16 freqL,
                                         qint16 q, qint16 gain) {
    EditPeqBand(kOutputSide, band,
                {quint8(type), quint8(freqH), quint8(freqL), quint8(q), quint8(gain)});
}

void FrmEditDevice::UCOutPeq_EqBypass(qint16 state) { SetPeqBypass(OutputPeqBypass(), state); }

void FrmEditDevice::UCOutPeq_TargetBypass(qint16 state) { SetPeqBypass(TargetPeqBypass(), state); }

void FrmEditDevice::UCOutPeq_Flat(const std::vector<quint8>& bands) {
    EditPeqBands(kOutputSide, 0, PF::kOutPeqBands, bands);
}

void FrmEditDevice::UCOutPeq_TargetFlat(const std::vector<quint8>& bands) {
    // Starts at the first target band and covers the target bands alone, so the other output bands
    // keep their values.
    EditPeqBands(kOutputSide, UCPeqOut::kTargetFirst, UCPeqOut::kTargetBands, bands);
}

void FrmEditDevice::UCBtnOutPEQByp_Click() { ToggleOutputBypass(OutputPeqBypass()); }

void FrmEditDevice::UCBtnOutTargetPEQByp_Click() { ToggleOutputBypass(TargetPeqBypass()); }
