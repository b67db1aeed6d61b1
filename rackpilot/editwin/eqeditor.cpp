// Edit handlers of the input and output EQ: editor events, bands dragged on the plot, the EQ
// mode with its question and default bands, the bypass buttons.
#include "rackpilot/editwin/eqeditor.h"

#include <array>

#include "common/widgets/choicebox.h"
#include "common/widgets/flatpushbutton.h"
#include "platform/msgbox.h"
#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/dspmath/filtermath.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/editwin/edithandlers.h"
#include "rackpilot/editwin/editscope.h"
#include "rackpilot/editwin/editwindowcontrols.h"
#include "rackpilot/editwin/plotdock.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/starttables.h"
#include "rackpilot/plots/channelplotwindow.h"
#include "rackpilot/widgets/inputpeqeditor.h"
#include "rackpilot/widgets/outputpeqeditor.h"

namespace {
namespace PF = DeviceTables::ProgramField;
using EditHandlers::EditScope;

// Takes EQ edits for the selected channel of the current device and carries them into the program
// image, to the amplifier, to the linked channels and onto the plot. Input and output bands share
// one path through a PeqSide record, and the bypass bits share another through PeqBypass. Handlers
// drop an event when the slot is invalid or the selected channel is on the other side. Changes
// made on the plot or with a bypass button are also handed back to the EQ editor, which did not
// start them. A change of EQ mode replaces all bands of the output with defaults, after a
// question.
constexpr int kPlotOutputFirst = 12;  // plot bands 12..33 are output bands 0..21
constexpr int kPlotBands = 34;
constexpr quint8 kFlatGain = 30;  // 0 dB, band active
constexpr int kTargetFrame = 11;  // FramePar element of the target EQ controls
// Index of each byte in BandBytes. The field lists of both sides below and the packed 5-byte
// records follow the same order, so a change here has to be made in all of them.
enum BandField { kType, kFreqHigh, kFreqLow, kQ, kGain };

// One record per side: first channel, number of bands, the image offsets of the five byte arrays
// in BandField order, then the functions that send a band, copy it to linked channels and show it
// in the editor.
const EqEditor::PeqSide kInputSide{
    0,
    PF::kInPeqBands,
    {PF::kInPeqType, PF::kInPeqFreqHigh, PF::kInPeqFreqLow, PF::kInPeqQ, PF::kInPeqGain},
    BlockCommands::SendInputPeqBandBytes,
    BlockCommands::ApplyInputPeqBandToLinkedChannels,
    BlockCommands::ShowInputPeqBand};
const EqEditor::PeqSide kOutputSide{
    4,
    PF::kOutPeqBands,
    {PF::kOutPeqType, PF::kOutPeqFreqHigh, PF::kOutPeqFreqLow, PF::kOutPeqQ, PF::kOutPeqGain},
    BlockCommands::SendOutputPeqBandBytes,
    BlockCommands::ApplyOutputPeqBandToLinkedChannels,
    BlockCommands::ShowOutputPeqBand};

// Indexes SelChannel without a check of its own. Callers test IsValidSlot(d) first, and in
// combined conditions that test stands on the left so that || stops before this call.
qint16 Sel(const DeviceSlots::SlotState& state, qint16 d) { return state.SelChannel[d]; }
// Channels 0..3 are inputs, 4..7 outputs.
bool OnSide(qint16 ch, qint16 firstChannel) { return ch >= firstChannel && ch < firstChannel + 4; }
bool IsOutput(qint16 ch) { return OnSide(ch, kOutputSide.firstChannel); }

// Band bytes of a channel: field + 4 x band + channel of its side.
int BandElement(const EqEditor::PeqSide& side, qint16 channel, qint16 band) {
    // The four channels of a side lie next to each other within a band. Output channel 6, band 3
    // gives 4 x 3 + 6 - 4 = 14.
    return 4 * band + channel - side.firstChannel;
}
EqEditor::BandBytes ReadBand(qint16 d, const EqEditor::PeqSide& side, qint16 channel, qint16 band) {
    const int element = BandElement(side, channel, band);
    EqEditor::BandBytes bytes;
    // The five bytes of a band are not adjacent in the image: each kind has its own array, and the
    // same element number is used in all five.
    for (int i = 0; i < 5; ++i) bytes[i] = DeviceTables::ProgramImages[d][side.fields[i] + element];
    return bytes;
}
void StoreBand(qint16 d, const EqEditor::PeqSide& side, qint16 channel, qint16 band,
               const EqEditor::BandBytes& bytes) {
    const int element = BandElement(side, channel, band);
    for (int i = 0; i < 5; ++i) DeviceTables::ProgramImages[d][side.fields[i] + element] = bytes[i];
}

QString OffOn(const EditWindowControls& w, qint16 i) {
    // Values other than 1 give the first name, so the index stays within the two names.
    return w.Language.OffOnNames[i == 1 ? 1 : 0];
}
}  // namespace

qint16 EqEditor::Dev() const { return m_c.Slots.CurrentDevice; }

void EqEditor::ResetPlotCursor() { m_dock.Plot()->ResetCursorBig(); }

// ---- Bands edited in an EQ editor or dragged on the plot ----

void EqEditor::EditPeqBand(const PeqSide& side, qint16 band, const BandBytes& bytes) {
    const qint16 d = Dev();
    // An editor event is dropped unless the selected channel is on the editor's side: with output
    // channel 5 selected, an input band change does nothing. The band limit keeps StoreBand inside
    // the side's arrays.
    if (!DeviceTables::IsValidSlot(d) || !OnSide(Sel(m_c.Slots, d), side.firstChannel) ||
        band < 0 || band >= side.bands)
        return;
    const qint16 s = Sel(m_c.Slots, d);
    const EditScope scope(m_c);
    ResetPlotCursor();
    // The image comes first: the calls for linked channels and for the response get only device,
    // channel and band, not the bytes. The response is recalculated before the plot is refreshed.
    StoreBand(d, side, s, band, bytes);
    side.send(d, s, band, bytes);
    side.applyToLinked(m_c.Curves, d, s, band);
    FilterMath::CalcPeqBandResponse(m_c.Curves, d, s, band);
    PlotCurves::RefreshChannelPlot(m_c.Curves, d, s);
}

// Bands first..first+count-1 from packed 5-byte records (a flat or default set).
void EqEditor::EditPeqBands(const PeqSide& side, qint16 first, qint16 count,
                            const std::vector<quint8>& bands) {
    const qint16 d = Dev();
    if (!DeviceTables::IsValidSlot(d) || !OnSide(Sel(m_c.Slots, d), side.firstChannel)) return;
    const qint16 s = Sel(m_c.Slots, d);
    const EditScope scope(m_c);
    ResetPlotCursor();
    // Only whole records are used: a list of 12 bytes yields records 0 and 1, since record 2 would
    // need byte 14. The plot is refreshed once after the loop instead of once per band.
    for (int k = 0; k < count && 5 * k + 4 < int(bands.size()); ++k) {
        // Records count from 0 whatever the first band is, so record 0 of the target set lands on
        // band kTargetFirst.
        const qint16 b = qint16(first + k);
        const auto* p = &bands[5 * k];
        const BandBytes bytes{p[0], p[1], p[2], p[3], p[4]};
        StoreBand(d, side, s, b, bytes);
        FilterMath::CalcPeqBandResponse(m_c.Curves, d, s, b);
        side.send(d, s, b, bytes);
        side.applyToLinked(m_c.Curves, d, s, b);
    }
    PlotCurves::RefreshChannelPlot(m_c.Curves, d, s);
    m_dock.Plot()->SetAllPosCursor(d, s);
}

// A band of the other side than the selected channel is ignored: the plot shows only the
// selected channel's bands. `edit` changes the band's bytes; they are stored and sent as edited.
void EqEditor::EditPlotBand(qint16 plotBand, const std::function<void(BandBytes&)>& edit) {
    const qint16 d = Dev();
    if (!DeviceTables::IsValidSlot(d) || plotBand < 0 || plotBand >= kPlotBands) return;
    const qint16 s = Sel(m_c.Slots, d);
    const bool input = plotBand < kPlotOutputFirst;
    const PeqSide& side = input ? kInputSide : kOutputSide;
    if (!OnSide(s, side.firstChannel)) return;
    const EditScope scope(m_c);
    // Plot numbering runs through both sides: plot band 15 is output band 15 - 12 = 3, while input
    // bands keep their number.
    const qint16 b = input ? plotBand : qint16(plotBand - kPlotOutputFirst);
    // The stored band is read first because a drag changes only some of its bytes. Those the edit
    // function leaves alone, such as the type, are written back unchanged.
    BandBytes bytes = ReadBand(d, side, s, b);
    edit(bytes);
    StoreBand(d, side, s, b, bytes);
    // The drag did not come from the editor, so the editor has to be given the new values.
    // EditPeqBand has no such step because its bytes come from there.
    side.show(m_c.BlockViews, d, s, b);
    side.send(d, s, b, bytes);
    side.applyToLinked(m_c.Curves, d, s, b);
    FilterMath::CalcPeqBandResponse(m_c.Curves, d, s, b);
    PlotCurves::RefreshChannelPlot(m_c.Curves, d, s);
}

void EqEditor::ReceivePEQFromPlot(qint16 band, qint16 freq, qint16 gain, qint16) {
    EditPlotBand(band, [&](BandBytes& bytes) {
        // The top bit of the gain byte is the band's own bypass and the lower seven bits are the
        // gain. A drag must keep the bypass: gain 36 on a bypassed band is stored as 128 + 36 =
        // 164.
        const qint16 bypass = BitBytes::GetBit(7, bytes[kGain]);
        const auto freqBytes = BitBytes::BigEndian32(freq);
        // The last two of the four big-endian bytes hold the 16-bit value: 1000 is stored as high
        // 3, low 232 (3 x 256 + 232).
        bytes[kFreqHigh] = freqBytes[2];
        bytes[kFreqLow] = freqBytes[3];
        bytes[kGain] = quint8(128 * bypass + (gain & 127));
    });
}

void EqEditor::ReceivePEQFromPlotQ(qint16 band, qint16 q, qint16) {
    EditPlotBand(band, [&](BandBytes& bytes) { bytes[kQ] = quint8(q); });
}

// ---- Bypass bits ----

EqEditor::PeqBypass EqEditor::InputPeqBypass() const {
    // Button and upload are null here. WritePeqBypass tests the button, but ToggleOutputBypass
    // calls upload untested, so this record may only go through SetPeqBypass.
    return {PF::kInputPeqBypass,
            kInputSide.firstChannel,
            BlockCommands::SendInputPeqBypass,
            BlockCommands::ApplyInputPeqBypassToLinkedChannels,
            nullptr,
            nullptr};
}

EqEditor::PeqBypass EqEditor::OutputPeqBypass() const {
    return {PF::kOutputPeqBypass,
            kOutputSide.firstChannel,
            BlockCommands::SendOutputPeqBypass,
            BlockCommands::ApplyOutputPeqBypassToLinkedChannels,
            m_c.BtnOutPEQByp,
            &OutputPeqEditor::UploadEQByp};
}

// Uses the same bit position per channel as the output bypass but another image field, button and
// upload method, so the two bypasses switch independently.
EqEditor::PeqBypass EqEditor::TargetPeqBypass() const {
    return {PF::kTargetPeqBypass,
            kOutputSide.firstChannel,
            BlockCommands::SendTargetPeqBypass,
            BlockCommands::ApplyTargetPeqBypassToLinkedChannels,
            m_c.BtnOutTargetPEQByp,
            &OutputPeqEditor::UploadEQTargetByp};
}

// Sets the bit, sends it to the amplifier and the linked channels, and shows it on its button.
void EqEditor::WritePeqBypass(const PeqBypass& b, qint16 device, qint16 channel, qint16 state) {
    // One bit per channel, counted from the side's first channel: output channel 6 uses bit 2.
    BitBytes::SetBit(channel - b.firstChannel, state, DeviceTables::ProgramImages[device][b.field]);
    b.send(device, channel);
    b.applyToLinked(device, channel);
    PlotCurves::RefreshChannelPlot(m_c.Curves, device, channel);
    // The button shows whether the EQ is on, the reverse of the stored bit: bypass 1 gives status
    // 0 with the off name, bypass 0 gives status 1 with the on name.
    if (b.button) b.button->eStatus(qint16(1 - state), OffOn(m_c, qint16(1 - state)));
}

// The bit as the EQ editor reports it.
void EqEditor::SetPeqBypass(const PeqBypass& b, qint16 state) {
    const qint16 d = Dev();
    if (!DeviceTables::IsValidSlot(d) || !OnSide(Sel(m_c.Slots, d), b.firstChannel)) return;
    const qint16 s = Sel(m_c.Slots, d);
    const EditScope scope(m_c);
    ResetPlotCursor();
    WritePeqBypass(b, d, s, state);
    m_dock.Plot()->SetAllPosCursor(d, s);
}

// The bit toggled by its button; the editor shows the new state.
void EqEditor::ToggleOutputBypass(const PeqBypass& b) {
    const qint16 d = Dev();
    if (!DeviceTables::IsValidSlot(d) || !OnSide(Sel(m_c.Slots, d), b.firstChannel)) return;
    const qint16 s = Sel(m_c.Slots, d);
    const EditScope scope(m_c);
    const qint16 now =
        qint16(1 - BitBytes::GetBit(s - b.firstChannel, DeviceTables::ProgramImages[d][b.field]));
    // The image, amplifier and button are updated first, then the editor receives the bypass bit
    // itself, not the inverted button status.
    WritePeqBypass(b, d, s, now);
    (m_c.OutPeq->*b.upload)(now);
    m_dock.Plot()->SetAllPosCursor(d, s);
}

// ---- Input EQ ----

void EqEditor::InpPeq_BandChanged(qint16 band, qint16 type, qint16 freqH, qint16 freqL, qint16 q,
                                  qint16 gain) {
    EditPeqBand(kInputSide, band,
                {quint8(type), quint8(freqH), quint8(freqL), quint8(q), quint8(gain)});
}

void EqEditor::InpPeq_EqBypass(qint16 flag) { SetPeqBypass(InputPeqBypass(), flag); }

void EqEditor::InpPeq_Flat(const std::vector<quint8>& bands) {
    EditPeqBands(kInputSide, 0, PF::kInPeqBands, bands);
}

// ---- Output EQ and EQ mode ----

void EqEditor::ComboEqMode_Click(qint16 Index) {
    const qint16 d = Dev();
    if (!DeviceTables::IsValidSlot(d) || !IsOutput(Sel(m_c.Slots, d)) || Index < 0 || Index > 1)
        return;
    // Index tells which of the two boxes was clicked and is where the popup opens. The current
    // mode comes from the output's bit in the image, with channel 4 at bit 0.
    const qint16 mode =
        BitBytes::GetBit(Sel(m_c.Slots, d) - 4, DeviceTables::ProgramImages[d][PF::kOutputEqMode]);
    EditHandlers::ShowPopup(m_c.Dialogs, m_c.ComboEqMode[Index],
                            {m_c.Language.EqModeNames[0], m_c.Language.EqModeNames[1]}, mode,
                            m_c.kOwnerEqMode, 0);
}

// The edited output is reset before the linked outputs copy it, and the reset bands and both
// bypass bits are sent for every output that changed: the amplifier does not reset its bands on
// an EQ-mode command, so image, device and linked outputs would disagree otherwise.
void EqEditor::EqModeSelectedItem(qint16 Index) {
    const qint16 d = Dev();
    if (!DeviceTables::IsValidSlot(d) || !IsOutput(Sel(m_c.Slots, d)) || Index < 0 || Index > 1)
        return;
    const qint16 s = Sel(m_c.Slots, d);
    const int o = s - 4;
    // A reference into the image, so the SetBit further down changes the stored mode directly.
    quint8& modes = DeviceTables::ProgramImages[d][PF::kOutputEqMode];
    // Choosing the mode already in force ends here, before the question, and leaves the bands as
    // they are.
    if (BitBytes::GetBit(o, modes) == Index) return;
    const LanguageTable::Table& table = m_c.Language.Table;
    const QString text = table.Text("StrAllEQfilterswillbereset") + QStringLiteral(",\r\n") +
                         table.Text("Strdoyouwanttocontinue");
    // Nothing has been written or sent up to this point, so any answer but Yes leaves the image,
    // the amplifier and the controls unchanged.
    if (Platform::MsgBox(text, Platform::MsgButtons::YesNo, Platform::MsgIcon::None,
                         table.Text("StrCHANGEEQMODE")) != Platform::MsgResult::Yes)
        return;
    const EditScope scope(m_c);
    ResetPlotCursor();
    // Has to precede ResetDefaultPEQOut, which reads this bit back to choose the set of defaults.
    BitBytes::SetBit(o, Index, modes);
    BlockCommands::SendEqMode(d, s);
    ResetDefaultPEQOut(d, s);
    BlockCommands::ApplyEqModeToLinkedChannels(m_c.Curves, d, s);
    // ResetDefaultPEQOut only changes the image and the controls, so each band is sent from here
    // and then copied to the linked outputs.
    for (qint16 b = 0; b < PF::kOutPeqBands; ++b) {
        BlockCommands::SendOutputPeqBand(d, s, b);
        BlockCommands::ApplyOutputPeqBandToLinkedChannels(m_c.Curves, d, s, b);
    }
    BlockCommands::SendOutputPeqBypass(d, s);
    BlockCommands::ApplyOutputPeqBypassToLinkedChannels(d, s);
    BlockCommands::SendTargetPeqBypass(d, s);
    BlockCommands::ApplyTargetPeqBypassToLinkedChannels(d, s);
    // Both boxes stand for the same setting and have to show the same name.
    for (ChoiceBox* c : m_c.ComboEqMode) c->cCaption(m_c.Language.EqModeNames[Index]);
    // The target EQ controls are visible only in mode 1.
    m_c.FramePar[kTargetFrame]->setVisible(Index != 0);
    BlockCommands::RefreshPlotCursors(m_c.BlockServices, d, s);
    BlockCommands::UpdateLatencyAlignment(m_c.BlockViews, d);
    PlotCurves::RefreshChannelPlot(m_c.Curves, d, s);
}

// Puts one output on the default bands of its current mode, with both bypass bits set. It works on
// the image, the responses, the two buttons and the editor; sending, linked outputs and the plot
// refresh are left to the caller.
void EqEditor::ResetDefaultPEQOut(qint16 device, qint16 channel) {
    if (!DeviceTables::IsValidSlot(device) || !IsOutput(channel)) return;
    const int o = channel - 4;
    auto& image = DeviceTables::ProgramImages[device];
    BitBytes::SetBit(o, 1, image[PF::kOutputPeqBypass]);
    BitBytes::SetBit(o, 1, image[PF::kTargetPeqBypass]);
    const qint16 m = BitBytes::GetBit(o, image[PF::kOutputEqMode]);
    std::vector<quint8> packed;
    packed.reserve(5 * PF::kOutPeqBands);
    for (qint16 b = 0; b < PF::kOutPeqBands; ++b) {
        // The default tables hold all bands of mode 0 followed by those of mode 1. With 22 output
        // bands, band 3 of mode 1 is entry 1 x 22 + 3 = 25.
        const int k = m * PF::kOutPeqBands + b;
        const std::array<quint8, 5> band = {0, DeviceSlots::OutPeqDefaultsHi[k],
                                            DeviceSlots::OutPeqDefaultsLo[k],
                                            DeviceSlots::OutPeqDefaultsQ[k], kFlatGain};
        StoreBand(device, kOutputSide, channel, b, band);
        // Collected in band order, five bytes each, so the editor gets the same values as the
        // image in a single Upload.
        packed.insert(packed.end(), band.begin(), band.end());
        FilterMath::CalcPeqBandResponse(m_c.Curves, device, channel, b);
    }
    // Status 0 matches the bypass bits set to 1 above, because the buttons show the reverse of the
    // bit.
    m_c.BtnOutTargetPEQByp->eStatus(0, OffOn(m_c, 0));
    m_c.BtnOutPEQByp->eStatus(0, OffOn(m_c, 0));
    m_c.OutPeq->Upload(m, 1, 1, packed);
}

void EqEditor::OutPeq_BandChanged(qint16 band, qint16 type, qint16 freqH, qint16 freqL, qint16 q,
                                  qint16 gain) {
    EditPeqBand(kOutputSide, band,
                {quint8(type), quint8(freqH), quint8(freqL), quint8(q), quint8(gain)});
}

void EqEditor::OutPeq_EqBypass(qint16 state) { SetPeqBypass(OutputPeqBypass(), state); }

void EqEditor::OutPeq_TargetBypass(qint16 state) { SetPeqBypass(TargetPeqBypass(), state); }

void EqEditor::OutPeq_Flat(const std::vector<quint8>& bands) {
    EditPeqBands(kOutputSide, 0, PF::kOutPeqBands, bands);
}

// Covers only the target part of the output bands, whereas OutPeq_Flat starts at band 0 and covers
// the whole set.
void EqEditor::OutPeq_TargetFlat(const std::vector<quint8>& bands) {
    EditPeqBands(kOutputSide, OutputPeqEditor::kTargetFirst, OutputPeqEditor::kTargetBands, bands);
}

void EqEditor::BtnOutPEQByp_Click() { ToggleOutputBypass(OutputPeqBypass()); }

void EqEditor::BtnOutTargetPEQByp_Click() { ToggleOutputBypass(TargetPeqBypass()); }

// The controls must exist by now, and this must run only once: a second run would connect each
// lambda again, so one click on a bypass button would toggle twice and end where it began. The
// Window as context makes Qt drop the connections when it is destroyed, but the lambdas hold this,
// so the EqEditor must outlive any signal from the controls.
void EqEditor::ConnectEqControls() {
    QObject::connect(m_c.InpPeq, &InputPeqEditor::PEQValueChanged, m_c.Window,
                     [this](qint16 band, qint16 type, qint16 fh, qint16 fl, qint16 q, qint16 g) {
                         InpPeq_BandChanged(band, type, fh, fl, q, g);
                     });
    QObject::connect(m_c.InpPeq, &InputPeqEditor::PEQBypValueChanged, m_c.Window,
                     [this](qint16 flag) { InpPeq_EqBypass(flag); });
    QObject::connect(m_c.InpPeq, &InputPeqEditor::PEQFlat, m_c.Window,
                     [this](const std::vector<quint8>& bands) { InpPeq_Flat(bands); });
    QObject::connect(m_c.OutPeq, &OutputPeqEditor::PEQValueChanged, m_c.Window,
                     [this](qint16 band, qint16 type, qint16 fh, qint16 fl, qint16 q, qint16 g) {
                         OutPeq_BandChanged(band, type, fh, fl, q, g);
                     });
    QObject::connect(m_c.OutPeq, &OutputPeqEditor::PEQBypValueChanged, m_c.Window,
                     [this](qint16 state) { OutPeq_EqBypass(state); });
    QObject::connect(m_c.OutPeq, &OutputPeqEditor::PEQTargetBypValueChanged, m_c.Window,
                     [this](qint16 state) { OutPeq_TargetBypass(state); });
    QObject::connect(m_c.OutPeq, &OutputPeqEditor::PEQFlat, m_c.Window,
                     [this](const std::vector<quint8>& bands) { OutPeq_Flat(bands); });
    QObject::connect(m_c.OutPeq, &OutputPeqEditor::PEQTargetFlat, m_c.Window,
                     [this](const std::vector<quint8>& bands) { OutPeq_TargetFlat(bands); });
    // The index is captured by value, because the loop variable is gone by the time a click
    // arrives.
    for (qint16 i = 0; i < 2; ++i)
        QObject::connect(m_c.ComboEqMode[i], &ChoiceBox::Click, m_c.Window,
                         [this, i] { ComboEqMode_Click(i); });
    QObject::connect(m_c.BtnOutPEQByp, &FlatPushButton::Click, m_c.Window,
                     [this] { BtnOutPEQByp_Click(); });
    QObject::connect(m_c.BtnOutTargetPEQByp, &FlatPushButton::Click, m_c.Window,
                     [this] { BtnOutTargetPEQByp_Click(); });
}
