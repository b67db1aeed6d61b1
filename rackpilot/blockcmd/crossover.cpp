// Crossover section of the outputs: mode, IIR high/low-pass, output FIR, FIR bypass and the
// FIR-mode (MIR) filters; whole and part copies to linked outputs; the latency-link byte.
#include <array>

#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/blockcmd/blockpattern.h"
#include "rackpilot/dspmath/filtermath.h"
#include "rackpilot/dspmath/outputfir.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/devicememory.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/memorymap.h"

namespace BlockCommands {
namespace {
namespace PF = DeviceTables::ProgramField;

// Order matters: the send functions take index 0 and 1 as the frequency's high and low byte and
// index 2 as the slope. The output index is added to each start offset.
constexpr std::array<int, 3> kHighPassBytes = {PF::kHighPassFreqHigh, PF::kHighPassFreqLow,
                                               PF::kHighPassSlope};
constexpr std::array<int, 3> kLowPassBytes = {PF::kLowPassFreqHigh, PF::kLowPassFreqLow,
                                              PF::kLowPassSlope};
constexpr std::array<int, 6> kIirBytes = {PF::kHighPassFreqHigh, PF::kHighPassFreqLow,
                                          PF::kHighPassSlope,    PF::kLowPassFreqHigh,
                                          PF::kLowPassFreqLow,   PF::kLowPassSlope};
// Shares the frequency bytes with kIirBytes but has slope bytes of its own, so a corner frequency
// carries over between the IIR and FIR modes while each keeps its slopes.
constexpr std::array<int, 6> kFirModeBytes = {PF::kHighPassFreqHigh, PF::kHighPassFreqLow,
                                              PF::kFirHighPassSlope, PF::kLowPassFreqHigh,
                                              PF::kLowPassFreqLow,   PF::kFirLowPassSlope};
// Latency, tap count and type of the output FIR (the name characters go separately).
constexpr std::array<int, 5> kFirCommonBytes = {PF::kFirLatencyHigh, PF::kFirLatencyLow,
                                                PF::kFirTapCountHigh, PF::kFirTapCountLow,
                                                PF::kFirType};
// The design fields of mode 1: band edges, window, attenuation.
constexpr std::array<int, 6> kFirDesignBytes = {PF::kFirFreq2,     PF::kFirFreq2 + 4,
                                                PF::kFirFreq1,     PF::kFirFreq1 + 4,
                                                PF::kFirWindow,    PF::kFirAttenuation};
constexpr int kIirGroupBytes = 24;  // image 382..405: the six IIR fields of all four outputs

// Has no guard: device and channel must be checked before, as SameMode does by testing them left
// of the comparison.
int Mode(qint16 device, qint16 channel) { return Image(device)[PF::kXoverMode + OutputIndex(channel)]; }

// Gate for the part copies. They do not carry the mode byte, and the mode decides which fields
// count, so outputs in different modes are refused, as are bad slots and channels that are not
// outputs.
bool SameMode(qint16 device, qint16 a, qint16 b) {
    return IsSlot(device) && IsOutput(a) && IsOutput(b) && Mode(device, a) == Mode(device, b);
}

// High byte first: 3 and 232 give 3 * 256 + 232 = 1000.
int Word(qint16 device, int high, int low) { return Image(device)[high] * 256 + Image(device)[low]; }

// A code past the end of the list gives an empty caption, not the unknown-code text of CodeText.
QString SlopeName(const EditViews& v, quint8 code) {
    const auto& names = v.Texts().SlopeNames;
    return code < names.size() ? names[code] : QString();
}

// Sends one filter from the image without touching the window; 0 is the high-pass and every other
// value counts as low-pass.
qint16 SendHpLpCommand(qint16 device, qint16 channel, qint16 filter) {
    const int o = OutputIndex(channel);
    const auto& image = Image(device);
    const auto& b = filter == 0 ? kHighPassBytes : kLowPassBytes;
    return Send(device, DeviceLink::CmdHpLpFilter,
                {quint8(o), quint8(filter == 0 ? 0 : 1), image[b[0] + o], image[b[1] + o],
                 image[b[2] + o]});
}

// The bypass bits of the outputs share one byte, bit o for output o; the message carries 0 or 1
// for this output alone.
qint16 SendBypassBit(qint16 device, qint16 channel) {
    const int o = OutputIndex(channel);
    return Send(device, DeviceLink::CmdFirBypass,
                {quint8(o), quint8(BitBytes::GetBit(o, Image(device)[PF::kFirBypass]))});
}

// Name characters, the tap record's name and its 512 taps of the source output.
void CopyFirNameAndTaps(qint16 device, int s, int t) {
    auto& image = Image(device);
    // Names are interleaved across the four outputs: character 3 of output 2 sits at kFirNames + 2
    // + 12.
    for (int k = 0; k < PF::kFirNameLength; ++k)
        image[PF::kFirNames + t + 4 * k] = image[PF::kFirNames + s + 4 * k];
    // The tap records live outside the program image, so copying image bytes alone would leave the
    // target with its old taps and record name.
    const auto& from = DeviceTables::FirTaps[DeviceTables::FirTapIndex(device, s)];
    auto& to = DeviceTables::FirTaps[DeviceTables::FirTapIndex(device, t)];
    to.Name = from.Name;
    to.Taps = from.Taps;
}

// Writes 6 fields * 4 outputs = 24 bytes as one block into the live program, so the other outputs
// are rewritten too, with what the image holds. Returns 0, or -1 if the write fails.
qint16 WriteIirGroup(qint16 device) {
    const auto& image = Image(device);
    const qint32 address =
        DeviceSlots::kLiveProgramAddress + DeviceTables::FieldOffsets().HighPassSlope;
    return DeviceSlots::WriteBlock(
               device, address, kIirGroupBytes,
               std::span<const quint8>(image.data() + PF::kHighPassSlope, kIirGroupBytes))
               ? 0
               : -1;
}

// Whole copy for modes 0 and 1. Fields are copied into the image before the curves and the FIR are
// calculated, and the commands come last because they read the image.
void CopyIirCrossover(PlotCurves::CurveStore& curves, qint16 device, qint16 source, qint16 target) {
    const int s = OutputIndex(source), t = OutputIndex(target);
    auto& image = Image(device);
    const int m = image[PF::kXoverMode + s];
    CopyBytes(image, t, image, s, kIirBytes);
    FilterMath::CalcCrossoverResponse(curves, device, target, 0);
    FilterMath::CalcCrossoverResponse(curves, device, target, 1);
    WriteIirGroup(device);
    CopyBytes(image, t, image, s, kFirCommonBytes);
    CopyFirNameAndTaps(device, s, t);
    // Bypass is copied in mode 0 and the design fields in mode 1; the target keeps its own values
    // of the other kind.
    if (m == 0) CopyBit(image[PF::kFirBypass], s, t);
    if (m == 1) CopyBytes(image, t, image, s, kFirDesignBytes);
    OutputFir::CalcOutputFir(curves, DeviceSlots::Views, device, target);
    // A target in another mode gets the mode command alone; the filter, FIR load and bypass
    // commands below are for a target already in this mode.
    if (image[PF::kXoverMode + t] != m) {
        // Stored before the send, because SendCrossoverMode reads the mode from the image.
        image[PF::kXoverMode + t] = quint8(m);
        SendCrossoverMode(device, target);
        return;
    }
    SendHpLpCommand(device, target, 0);
    SendHpLpCommand(device, target, 1);
    SendFirLoad(device, target);
    if (m == 0) SendBypassBit(device, target);
}

void CopyMirCrossover(PlotCurves::CurveStore& curves, qint16 device, qint16 source, qint16 target) {
    const int s = OutputIndex(source), t = OutputIndex(target);
    auto& image = Image(device);
    // Noted before the mode byte is overwritten; compared afterwards, the two bytes would be equal
    // and the mode command would not go out.
    const bool changed = image[PF::kXoverMode + t] != image[PF::kXoverMode + s];
    if (changed) image[PF::kXoverMode + t] = image[PF::kXoverMode + s];
    CopyBytes(image, t, image, s, kFirModeBytes);
    CopyBit(image[PF::kLowLatency], s, t);
    // The filter is calculated anew from the copied frequencies, slopes and low-latency bit;
    // unlike the IIR copy, no tap record is copied.
    OutputFir::CalcCrossoverFir(curves, device, target);
    if (changed)
        SendCrossoverMode(device, target);
    else
        SendFirLoad(device, target);
}
}  // namespace

qint16 SendCrossoverMode(qint16 device, qint16 channel) {
    if (!IsSlot(device) || !IsOutput(channel)) return -1;
    return Send(device, DeviceLink::CmdXoverMode,
                {quint8(OutputIndex(channel)), quint8(Mode(device, channel))});
}

void ApplyCrossoverModeToLinkedChannels(PlotCurves::CurveStore& curves, EditViews* views,
                                        qint16 device, qint16 channel) {
    if (!IsOutput(channel)) return;
    for (qint16 k : LinkedChannels(device, channel)) {
        CopyCrossoverToChannel(curves, device, channel, k);
        // An output's latency depends on its mode, so the alignment is recalculated after each
        // copy. With no linked outputs the loop does nothing and the caller has to see to it.
        UpdateLatencyAlignment(views, device);
    }
}

void CopyCrossoverToChannel(PlotCurves::CurveStore& curves, qint16 device, qint16 source,
                            qint16 target) {
    // Unlike the part copies, this accepts outputs in different modes; the source's mode picks the
    // way, and a mode other than 0, 1 or 2 copies nothing.
    if (!IsSlot(device) || !IsOutput(source) || !IsOutput(target) || source == target) return;
    const int m = Mode(device, source);
    if (m == 0 || m == 1)
        CopyIirCrossover(curves, device, source, target);
    else if (m == 2)
        CopyMirCrossover(curves, device, source, target);
}

qint16 SendHpLp(EditViews* views, qint16 device, qint16 channel, qint16 filter) {
    if (!IsSlot(device) || !IsOutput(channel) || (filter != 0 && filter != 1)) return -1;
    const int m = Mode(device, channel);
    // Mode 2 keeps its slopes in other bytes and goes through ShowFirHpLp instead.
    if (m != 0 && m != 1) return -1;
    const int o = OutputIndex(channel);
    const auto& b = filter == 0 ? kHighPassBytes : kLowPassBytes;
    const QString freq = QString::number(Word(device, b[0] + o, b[1] + o));
    const quint8 slopeCode = Image(device)[b[2] + o];
    OnWindow(views, [&](EditViews& v) {
        const QString slope = SlopeName(v, slopeCode);
        // Each filter is shown in two places: the high-pass (0) in elements 0 and 2, the low-pass
        // (1) in 1 and 3. Elements 4 and 5 belong to ShowFirHpLp.
        for (int e : {int(filter), filter + 2}) {
            v.EntryText(EditEntry::TextHpLp, e, freq);
            v.ComboCaption(EditCombo::ComboXpLp, e, slope);
        }
    });
    return SendHpLpCommand(device, channel, filter);
}

void ApplyHpLpToLinkedChannels(PlotCurves::CurveStore& curves, qint16 device, qint16 channel,
                               qint16 filter) {
    if (!IsOutput(channel)) return;
    for (qint16 k : LinkedChannels(device, channel))
        CopyHpLpToChannel(curves, device, channel, k, filter);
}

void CopyHpLpToChannel(PlotCurves::CurveStore& curves, qint16 device, qint16 source, qint16 target,
                       qint16 filter) {
    if (!SameMode(device, source, target)) return;
    // Reduced to 0 or 1 once, so that bytes, curve and command agree on the same filter.
    const qint16 f = filter == 0 ? 0 : 1;
    CopyBytes(Image(device), OutputIndex(target), Image(device), OutputIndex(source),
              f == 0 ? kHighPassBytes : kLowPassBytes);
    FilterMath::CalcCrossoverResponse(curves, device, target, f);
    SendHpLpCommand(device, target, f);
}

qint16 SendFirLoad(qint16 device, qint16 channel) {
    if (!IsSlot(device) || !IsOutput(channel)) return -1;
    // The message names the output and carries no coefficients, so the filter has to be calculated
    // before this call.
    return Send(device, DeviceLink::CmdFirLoad, {quint8(OutputIndex(channel))});
}

bool SendOutputFir(PlotCurves::CurveStore& curves, EditViews* views, qint16 device, qint16 channel,
                   const OutputFir::FirFieldsBefore* before) {
    if (!IsSlot(device) || !IsOutput(channel)) return false;
    // A failed calculation sends nothing and leaves the linked outputs alone; the optional before
    // also decides whether the plot is redrawn then.
    if (!OutputFir::CalcOutputFir(curves, DeviceSlots::Views, device, channel, before)) {
        if (before)
            PlotCurves::RefreshChannelPlot(curves, device, channel);  // the curve of what it holds
        return false;
    }
    LoadOutputFir(curves, views, device, channel);
    // Reports that the calculation succeeded, not that the device took the filter.
    return true;
}

void LoadOutputFir(PlotCurves::CurveStore& curves, EditViews* views, qint16 device,
                   qint16 channel) {
    if (!IsSlot(device) || !IsOutput(channel)) return;
    SendFirLoad(device, channel);
    ApplyFirToLinkedChannels(curves, device, channel);
    PlotCurves::RefreshChannelPlot(curves, device, channel);
    // Comes last because the linked copies above also carry the latency bytes, which the alignment
    // compares across outputs.
    UpdateLatencyAlignment(views, device);
}

void ApplyFirToLinkedChannels(PlotCurves::CurveStore& curves, qint16 device, qint16 channel) {
    if (!IsOutput(channel)) return;
    for (qint16 k : LinkedChannels(device, channel)) CopyFirToChannel(curves, device, channel, k);
}

void CopyFirToChannel(PlotCurves::CurveStore& curves, qint16 device, qint16 source, qint16 target) {
    if (!SameMode(device, source, target)) return;
    const int s = OutputIndex(source), t = OutputIndex(target);
    auto& image = Image(device);
    CopyBytes(image, t, image, s, kFirCommonBytes);
    CopyFirNameAndTaps(device, s, t);
    CopyBytes(image, t, image, s, kFirDesignBytes);
    OutputFir::CalcOutputFir(curves, DeviceSlots::Views, device, target);
    // Not LoadOutputFir, which would pass the filter on to the target's own linked outputs.
    SendFirLoad(device, target);
}

void CopyFirBypassToChannel(EditViews* views, qint16 device, qint16 source, qint16 target) {
    if (!SameMode(device, source, target)) return;
    CopyBit(Image(device)[PF::kFirBypass], OutputIndex(source), OutputIndex(target));
    SendBypassBit(device, target);
    // In mode 0 a set bypass bit counts as zero latency, so copying it can shift the alignment of
    // the linked outputs.
    UpdateLatencyAlignment(views, device);
}

// Fills the mode 2 entries and then sends the FIR load, so a call is more than a display update:
// the command stands outside the window callback.
void ShowFirHpLp(EditViews* views, qint16 device, qint16 channel) {
    if (!IsSlot(device) || !IsOutput(channel)) return;
    const int o = OutputIndex(channel);
    const auto& image = Image(device);
    OnWindow(views, [&](EditViews& v) {
        v.EntryText(EditEntry::TextHpLp, 4,
                    QString::number(Word(device, PF::kHighPassFreqHigh + o, PF::kHighPassFreqLow + o)));
        v.ComboCaption(EditCombo::ComboXpLp, 4, SlopeName(v, image[PF::kFirHighPassSlope + o]));
        v.EntryText(EditEntry::TextHpLp, 5,
                    QString::number(Word(device, PF::kLowPassFreqHigh + o, PF::kLowPassFreqLow + o)));
        v.ComboCaption(EditCombo::ComboXpLp, 5, SlopeName(v, image[PF::kFirLowPassSlope + o]));
        v.ButtonStatus(EditButton::BtnLatency, 0, BitBytes::GetBit(o, image[PF::kLowLatency]),
                       v.Texts().LowLatency);
    });
    SendFirLoad(device, channel);
}

void ApplyFirHpLpToLinkedChannels(PlotCurves::CurveStore& curves, qint16 device, qint16 channel) {
    if (!IsOutput(channel)) return;
    for (qint16 k : LinkedChannels(device, channel))
        CopyFirHpLpToChannel(curves, device, channel, k);
}

void CopyFirHpLpToChannel(PlotCurves::CurveStore& curves, qint16 device, qint16 source,
                          qint16 target) {
    if (!SameMode(device, source, target)) return;
    const int s = OutputIndex(source), t = OutputIndex(target);
    auto& image = Image(device);
    CopyBytes(image, t, image, s, kFirModeBytes);
    CopyBit(image[PF::kLowLatency], s, t);
    // Must follow both copies, whose fields it works from, and precede the load.
    OutputFir::CalcCrossoverFir(curves, device, target);
    SendFirLoad(device, target);
}

// Writes the one byte whose bits 0 to 3 mark the linked outputs; 5 links outputs 0 and 2. It does
// not realign: UpdateLatencyAlignment, which reads this byte from the image, is a separate call.
qint16 SendLatencyLink(qint16 device) {
    if (!IsSlot(device)) return -1;
    const auto& image = Image(device);
    const qint32 address =
        DeviceSlots::kLiveProgramAddress + DeviceTables::FieldOffsets().LatencyLink;
    return DeviceSlots::WriteBlock(device, address, 1,
                                   std::span<const quint8>(image.data() + PF::kLatencyLink, 1))
               ? 0
               : -1;
}

}  // namespace BlockCommands
