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

constexpr std::array<int, 5> kInBand = {PF::kInPeqType, PF::kInPeqFreqHigh, PF::kInPeqFreqLow,
                                        PF::kInPeqQ, PF::kInPeqGain};
constexpr std::array<int, 5> kOutBand = {PF::kOutPeqType, PF::kOutPeqFreqHigh, PF::kOutPeqFreqLow,
                                         PF::kOutPeqQ, PF::kOutPeqGain};
constexpr int kPlotOutputFirst = 12;  // plot bands 12..33 are output bands 0..21
constexpr int kPlotBands = 34;
constexpr quint8 kFlatGain = 30;  // 0 dB, band active
constexpr int kTargetFrame = 11;  // FramePar element of the target EQ controls

qint16 Dev() { return ModDevice::CurrentDevice; }
qint16 Sel(qint16 d) { return ModDevice::SelChannel[d]; }
bool IsInput(qint16 ch) { return ch >= 0 && ch < 4; }
bool IsOutput(qint16 ch) { return ch >= 4 && ch < 8; }

// Band bytes of a channel: base + 4 x band + channel of its side.
void StoreBand(qint16 d, const std::array<int, 5>& bases, int element,
               const std::array<quint8, 5>& bytes) {
    for (int i = 0; i < 5; ++i) ModVar::ProgramImages[d][bases[i] + element] = bytes[i];
}

std::array<quint8, 5> Bytes(qint16 type, qint16 fh, qint16 fl, qint16 q, qint16 gain) {
    return {quint8(type), quint8(fh), quint8(fl), quint8(q), quint8(gain)};
}

QString OffOn(qint16 i) { return ModLanguageStrings::OffOnNames[i == 1 ? 1 : 0]; }
}  // namespace

void FrmEditDevice::ResetPlotCursor() {
    EnsurePlotWindow();
    m_plot->ResetCursorBig();
}

// ---- Input EQ ----

void FrmEditDevice::UCInpPeq_BandChanged(qint16 band, qint16 type, qint16 freqH, qint16 freqL,
                                         qint16 q, qint16 gain) {
    const qint16 d = Dev();
    if (!ModVar::IsValidSlot(d) || !IsInput(Sel(d)) || band < 0 || band >= PF::kInPeqBands) return;
    const qint16 s = Sel(d);
    const EditScope scope(*this);
    ResetPlotCursor();
    StoreBand(d, kInBand, 4 * band + s, Bytes(type, freqH, freqL, q, gain));
    ModEditDevice::SendInputPeqBand(d, s, band);
    ModEditDevice::ApplyInputPeqBandToLinkedChannels(d, s, band);
    ModFilter::CalcPeqBandResponse(d, s, band);
    ModGraph::RefreshChannelPlot(d, s);
}

void FrmEditDevice::UCInpPeq_EqBypass(qint16 flag) {
    const qint16 d = Dev();
    if (!ModVar::IsValidSlot(d) || !IsInput(Sel(d))) return;
    const qint16 s = Sel(d);
    const EditScope scope(*this);
    ResetPlotCursor();
    ModCommon::SetBit(s, flag, ModVar::ProgramImages[d][PF::kInputPeqBypass]);
    ModEditDevice::SendInputPeqBypass(d, s);
    ModEditDevice::ApplyInputPeqBypassToLinkedChannels(d, s);
    ModGraph::RefreshChannelPlot(d, s);
    EnsurePlotWindow();
    m_plot->SetAllPosCursor(d, s);
}

void FrmEditDevice::UCInpPeq_Flat(const std::vector<quint8>& bands) {
    const qint16 d = Dev();
    if (!ModVar::IsValidSlot(d) || !IsInput(Sel(d))) return;
    const qint16 s = Sel(d);
    const EditScope scope(*this);
    ResetPlotCursor();
    for (qint16 b = 0; b < PF::kInPeqBands && 5 * b + 4 < int(bands.size()); ++b) {
        const auto* p = &bands[5 * b];
        StoreBand(d, kInBand, 4 * b + s, {p[0], p[1], p[2], p[3], p[4]});
        ModFilter::CalcPeqBandResponse(d, s, b);
        ModEditDevice::SendInputPeqBand(d, s, b);
        ModEditDevice::ApplyInputPeqBandToLinkedChannels(d, s, b);
    }
    ModGraph::RefreshChannelPlot(d, s);
    EnsurePlotWindow();
    m_plot->SetAllPosCursor(d, s);
}

// ---- Bands dragged on the plot ----
// A band of the other side than the selected channel is ignored: the plot shows only the
// selected channel's bands.

void FrmEditDevice::ReceivePEQFromPlot(qint16 band, qint16 freq, qint16 gain, qint16) {
    const qint16 d = Dev();
    if (!ModVar::IsValidSlot(d) || band < 0 || band >= kPlotBands) return;
    const qint16 s = Sel(d);
    const bool input = band < kPlotOutputFirst;
    if (input ? !IsInput(s) : !IsOutput(s)) return;
    const EditScope scope(*this);
    const qint16 b = input ? band : qint16(band - kPlotOutputFirst);
    const int element = 4 * b + (input ? s : s - 4);
    auto& image = ModVar::ProgramImages[d];
    quint8& gainByte = image[(input ? PF::kInPeqGain : PF::kOutPeqGain) + element];
    const qint16 bypass = ModCommon::GetBit(7, gainByte);
    ModCommon::PutBigEndian32(freq, 0);
    image[(input ? PF::kInPeqFreqHigh : PF::kOutPeqFreqHigh) + element] = ModRxTx::AddrBytes[2];
    image[(input ? PF::kInPeqFreqLow : PF::kOutPeqFreqLow) + element] = ModRxTx::AddrBytes[3];
    gainByte = quint8(128 * bypass + (gain & 127));
    if (input) {
        ModEditDevice::ShowInputPeqBand(d, s, b);
        ModEditDevice::SendInputPeqBand(d, s, b);
        ModEditDevice::ApplyInputPeqBandToLinkedChannels(d, s, b);
    } else {
        ModEditDevice::ShowOutputPeqBand(d, s, b);
        ModEditDevice::SendOutputPeqBand(d, s, b);
        ModEditDevice::ApplyOutputPeqBandToLinkedChannels(d, s, b);
    }
    ModFilter::CalcPeqBandResponse(d, s, b);
    ModGraph::RefreshChannelPlot(d, s);
}

void FrmEditDevice::ReceivePEQFromPlotQ(qint16 band, qint16 q, qint16) {
    const qint16 d = Dev();
    if (!ModVar::IsValidSlot(d) || band < 0 || band >= kPlotBands) return;
    const qint16 s = Sel(d);
    const bool input = band < kPlotOutputFirst;
    if (input ? !IsInput(s) : !IsOutput(s)) return;
    const EditScope scope(*this);
    const qint16 b = input ? band : qint16(band - kPlotOutputFirst);
    const int element = 4 * b + (input ? s : s - 4);
    ModVar::ProgramImages[d][(input ? PF::kInPeqQ : PF::kOutPeqQ) + element] = quint8(q);
    if (input) {
        ModEditDevice::ShowInputPeqBand(d, s, b);
        ModEditDevice::SendInputPeqBand(d, s, b);
        ModEditDevice::ApplyInputPeqBandToLinkedChannels(d, s, b);
    } else {
        ModEditDevice::ShowOutputPeqBand(d, s, b);
        ModEditDevice::SendOutputPeqBand(d, s, b);
        ModEditDevice::ApplyOutputPeqBandToLinkedChannels(d, s, b);
    }
    ModFilter::CalcPeqBandResponse(d, s, b);
    ModGraph::RefreshChannelPlot(d, s);
}

// ---- Output EQ and EQ mode ----

void FrmEditDevice::UCComboEqMode_Click(qint16 Index) {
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
    if (ModCommon::GetBit(o, modes) == Index) return;
    const QString text = ModLanguage::GetString("StrAllEQfilterswillbereset") +
                         QStringLiteral(",\r\n") + ModLanguage::GetString("Strdoyouwanttocontinue");
    if (Platform::MsgBox(text, Platform::MsgButtons::YesNo, Platform::MsgIcon::None,
                         ModLanguage::GetString("StrCHANGEEQMODE")) != Platform::MsgResult::Yes)
        return;
    const EditScope scope(*this);
    ResetPlotCursor();
    ModCommon::SetBit(o, Index, modes);
    ModEditDevice::SendEqMode(d, s);
    ResetDefaultPEQOut(d, s);
    ModEditDevice::ApplyEqModeToLinkedChannels(d, s);
    for (qint16 b = 0; b < PF::kOutPeqBands; ++b) {
        ModEditDevice::SendOutputPeqBand(d, s, b);
        ModEditDevice::ApplyOutputPeqBandToLinkedChannels(d, s, b);
    }
    ModEditDevice::SendOutputPeqBypass(d, s);
    ModEditDevice::ApplyOutputPeqBypassToLinkedChannels(d, s);
    ModEditDevice::SendTargetPeqBypass(d, s);
    ModEditDevice::ApplyTargetPeqBypassToLinkedChannels(d, s);
    for (UCCombo* c : UCComboEqMode) c->cCaption(ModLanguageStrings::EqModeNames[Index]);
    FramePar[kTargetFrame]->setVisible(Index != 0);
    ModEditDevice::RefreshPlotCursors(d, s);
    ModEditDevice::UpdateLatencyAlignment(d);
    ModGraph::RefreshChannelPlot(d, s);
}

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
        const int k = m * PF::kOutPeqBands + b;
        // Our tables: PeqDefaults1 the Q index, 2 and 3 the frequency high and low byte.
        const std::array<quint8, 5> band = {0, ModDevice::PeqDefaults2[k],
                                            ModDevice::PeqDefaults3[k], ModDevice::PeqDefaults1[k],
                                            kFlatGain};
        StoreBand(device, kOutBand, 4 * b + o, band);
        packed.insert(packed.end(), band.begin(), band.end());
        ModFilter::CalcPeqBandResponse(device, channel, b);
    }
    UCBtnOutTargetPEQByp->eStatus(0, OffOn(0));
    UCBtnOutPEQByp->eStatus(0, OffOn(0));
    UCOutPeq->Upload(m, 1, 1, packed);
}

void FrmEditDevice::UCOutPeq_BandChanged(qint16 band, qint16 type, qint16 freqH, qint16 freqL,
                                         qint16 q, qint16 gain) {
    const qint16 d = Dev();
    if (!ModVar::IsValidSlot(d) || !IsOutput(Sel(d)) || band < 0 || band >= PF::kOutPeqBands)
        return;
    const qint16 s = Sel(d);
    const EditScope scope(*this);
    ResetPlotCursor();
    StoreBand(d, kOutBand, 4 * band + s - 4, Bytes(type, freqH, freqL, q, gain));
    ModEditDevice::SendOutputPeqBand(d, s, band);
    ModEditDevice::ApplyOutputPeqBandToLinkedChannels(d, s, band);
    ModFilter::CalcPeqBandResponse(d, s, band);
    ModGraph::RefreshChannelPlot(d, s);
}

void FrmEditDevice::UCOutPeq_EqBypass(qint16 state) {
    const qint16 d = Dev();
    if (!ModVar::IsValidSlot(d) || !IsOutput(Sel(d))) return;
    const qint16 s = Sel(d);
    const EditScope scope(*this);
    ResetPlotCursor();
    ModCommon::SetBit(s - 4, state, ModVar::ProgramImages[d][PF::kOutputPeqBypass]);
    ModEditDevice::SendOutputPeqBypass(d, s);
    ModEditDevice::ApplyOutputPeqBypassToLinkedChannels(d, s);
    ModGraph::RefreshChannelPlot(d, s);
    UCBtnOutPEQByp->eStatus(qint16(1 - state), OffOn(qint16(1 - state)));
    EnsurePlotWindow();
    m_plot->SetAllPosCursor(d, s);
}

void FrmEditDevice::UCOutPeq_TargetBypass(qint16 state) {
    const qint16 d = Dev();
    if (!ModVar::IsValidSlot(d) || !IsOutput(Sel(d))) return;
    const qint16 s = Sel(d);
    const EditScope scope(*this);
    ResetPlotCursor();
    ModCommon::SetBit(s - 4, state, ModVar::ProgramImages[d][PF::kTargetPeqBypass]);
    ModEditDevice::SendTargetPeqBypass(d, s);
    ModEditDevice::ApplyTargetPeqBypassToLinkedChannels(d, s);
    ModGraph::RefreshChannelPlot(d, s);
    UCBtnOutTargetPEQByp->eStatus(qint16(1 - state), OffOn(qint16(1 - state)));
    EnsurePlotWindow();
    m_plot->SetAllPosCursor(d, s);
}

void FrmEditDevice::UCOutPeq_Flat(const std::vector<quint8>& bands) {
    const qint16 d = Dev();
    if (!ModVar::IsValidSlot(d) || !IsOutput(Sel(d))) return;
    const qint16 s = Sel(d);
    const EditScope scope(*this);
    ResetPlotCursor();
    for (qint16 b = 0; b < PF::kOutPeqBands && 5 * b + 4 < int(bands.size()); ++b) {
        const auto* p = &bands[5 * b];
        StoreBand(d, kOutBand, 4 * b + s - 4, {p[0], p[1], p[2], p[3], p[4]});
        ModFilter::CalcPeqBandResponse(d, s, b);
        ModEditDevice::SendOutputPeqBand(d, s, b);
        ModEditDevice::ApplyOutputPeqBandToLinkedChannels(d, s, b);
    }
    ModGraph::RefreshChannelPlot(d, s);
    EnsurePlotWindow();
    m_plot->SetAllPosCursor(d, s);
}

void FrmEditDevice::UCOutPeq_TargetFlat(const std::vector<quint8>& bands) {
    const qint16 d = Dev();
    if (!ModVar::IsValidSlot(d) || !IsOutput(Sel(d))) return;
    const qint16 s = Sel(d);
    const EditScope scope(*this);
    ResetPlotCursor();
    for (int k = 0; k < UCPeqOut::kTargetBands && 5 * k + 4 < int(bands.size()); ++k) {
        const qint16 b = qint16(UCPeqOut::kTargetFirst + k);
        const auto* p = &bands[5 * k];
        StoreBand(d, kOutBand, 4 * b + s - 4, {p[0], p[1], p[2], p[3], p[4]});
        ModFilter::CalcPeqBandResponse(d, s, b);
        ModEditDevice::SendOutputPeqBand(d, s, b);
        ModEditDevice::ApplyOutputPeqBandToLinkedChannels(d, s, b);
    }
    ModGraph::RefreshChannelPlot(d, s);
    EnsurePlotWindow();
    m_plot->SetAllPosCursor(d, s);
}

void FrmEditDevice::ToggleOutputBypass(const OutputBypass& b) {
    const qint16 d = Dev();
    if (!ModVar::IsValidSlot(d) || !IsOutput(Sel(d))) return;
    const qint16 s = Sel(d);
    const EditScope scope(*this);
    quint8& bits = ModVar::ProgramImages[d][b.field];
    const qint16 now = qint16(1 - ModCommon::GetBit(s - 4, bits));
    ModCommon::SetBit(s - 4, now, bits);
    b.send(d, s);
    b.applyToLinked(d, s);
    ModGraph::RefreshChannelPlot(d, s);
    b.button->eStatus(qint16(1 - now), OffOn(qint16(1 - now)));
    (UCOutPeq->*b.upload)(now);
    EnsurePlotWindow();
    m_plot->SetAllPosCursor(d, s);
}

void FrmEditDevice::UCBtnOutPEQByp_Click() {
    ToggleOutputBypass({PF::kOutputPeqBypass, ModEditDevice::SendOutputPeqBypass,
                        ModEditDevice::ApplyOutputPeqBypassToLinkedChannels, UCBtnOutPEQByp,
                        &UCPeqOut::UploadEQByp});
}

void FrmEditDevice::UCBtnOutTargetPEQByp_Click() {
    ToggleOutputBypass({PF::kTargetPeqBypass, ModEditDevice::SendTargetPeqBypass,
                        ModEditDevice::ApplyTargetPeqBypassToLinkedChannels, UCBtnOutTargetPEQByp,
                        &UCPeqOut::UploadEQTargetByp});
}
