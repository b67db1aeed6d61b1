// Output PEQ, target PEQ and EQ mode.
#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/blockcmd/blockpattern.h"
#include "rackpilot/blockcmd/blocktexts.h"
#include "rackpilot/dspmath/filtermath.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/devicememory.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/starttables.h"

namespace BlockCommands {
namespace {
namespace PF = DeviceTables::ProgramField;

// Keeps the output PEQ, its bypass bits, the FIR bypass and the EQ mode consistent between the
// program image, the device, linked outputs, the edit window and the plot. Senders read the image,
// so apply routines copy a value before sending it. Sync routines store received values first and
// touch the window and plot only if the output is shown. The EQ mode governs the bands: a band
// edit spreads just to linked outputs in the same mode, and a mode reported by the device resets
// the bands to that mode's defaults.
constexpr std::array<int, 5> kBandBytes = {PF::kOutPeqType, PF::kOutPeqFreqHigh, PF::kOutPeqFreqLow,
                                           PF::kOutPeqQ, PF::kOutPeqGain};
// Gain bytes are offset so that 30 stands for no boost or cut; a 0 here would not be flat.
constexpr quint8 kFlatGain = 30;  // 0 dB
constexpr int kTargetFrame = 11;  // FramePar element of the target EQ

bool IsBand(qint16 band) { return band >= 0 && band < PF::kOutPeqBands; }
// Converts the channel to an output index first; the result is an offset to add to the entries of
// kBandBytes, not an image position by itself.
int BandElement(qint16 channel, qint16 band) {
    return DeviceTables::TableByte(0, OutputIndex(channel), band);
}

PeqBandBytes BandBytes(qint16 device, qint16 channel, qint16 band) {
    return ReadPeqBand(device, kBandBytes, BandElement(channel, band));
}

// Takes the channel number, not the output index, and converts it here; passing an index would
// read the wrong bit.
qint16 Bit(qint16 device, int byte, qint16 channel) {
    return BitBytes::GetBit(OutputIndex(channel), Image(device)[byte]);
}

// kind tells the device which EQ is meant: 1 the output PEQ, 2 the target PEQ; the input PEQ sends
// 0 with the same command. byte is the image byte holding that EQ's bits and must match kind.
qint16 SendBypass(qint16 device, qint16 channel, quint8 kind, int byte) {
    if (!IsSlot(device) || !IsOutput(channel)) return -1;
    return Send(device, DeviceLink::CmdPeqBypass,
                {kind, quint8(OutputIndex(channel)), quint8(Bit(device, byte, channel))});
}

void ApplyBypass(qint16 device, qint16 channel, int byte, qint16 (*send)(qint16, qint16)) {
    if (!IsOutput(channel)) return;
    for (qint16 k : LinkedChannels(device, channel)) {
        // Copied before send, which reads the bit of k back from the image.
        CopyBit(Image(device)[byte], OutputIndex(channel), OutputIndex(k));
        send(device, k);
    }
}

// A bypassed EQ shows its button inactive with the off text.
void SyncBypass(PlotCurves::CurveStore& curves, EditViews* views, qint16 device,
                const DeviceTables::ProgramImage& received, qint16 channel, int byte,
                EditButton button, void (EditViews::*upload)(qint16)) {
    if (!SyncAllowed(device) || !IsOutput(channel)) return;
    // The take-over comes first so that the image follows the device even for an output that is
    // not shown.
    if (!TakeOverBit(device, received, byte, OutputIndex(channel)) ||
        !IsShown(views, device, channel))
        return;
    const qint16 value = Bit(device, byte, channel);
    OnWindow(views, [&](EditViews& v) {
        (v.*upload)(value);
        // The stored bit means bypassed, the button means active, so it is inverted: bit 1 gives
        // state 0 and text 0, bit 0 gives state 1 and text 1.
        v.ButtonStatus(button, 0, qint16(1 - value), v.Texts().OffOnNames[1 - value]);
    });
    PlotCurves::RefreshChannelPlot(curves, device, channel);
}

// The bypass button of the shown output reads ON while its FIR is active.
void ShowFirBypassButton(EditViews* views, qint16 device, qint16 channel) {
    const qint16 bypassed = Bit(device, PF::kFirBypass, channel);
    OnWindow(views, [bypassed](EditViews& v) {
        v.ButtonStatus(EditButton::BtnFirByp, 0, qint16(1 - bypassed),
                       v.Texts().OffOnNames[1 - bypassed]);
    });
}
}  // namespace

qint16 SendOutputPeqBypass(qint16 device, qint16 channel) {
    return SendBypass(device, channel, 1, PF::kOutputPeqBypass);
}
qint16 SendTargetPeqBypass(qint16 device, qint16 channel) {
    return SendBypass(device, channel, 2, PF::kTargetPeqBypass);
}

void ApplyOutputPeqBypassToLinkedChannels(qint16 device, qint16 channel) {
    ApplyBypass(device, channel, PF::kOutputPeqBypass, &SendOutputPeqBypass);
}
void ApplyTargetPeqBypassToLinkedChannels(qint16 device, qint16 channel) {
    ApplyBypass(device, channel, PF::kTargetPeqBypass, &SendTargetPeqBypass);
}

// Redraws from the stored bit without sending anything; SendFirBypassFrame is the variant that
// sends.
void ShowFirBypass(EditViews* views, qint16 device, qint16 channel) {
    if (!IsSlot(device) || !IsOutput(channel) || !IsShown(views, device, channel)) return;
    ShowFirBypassButton(views, device, channel);
    DeviceSlots::ShowFirLatency(DeviceSlots::Views, device, channel, 0);
}

qint16 SendFirBypassFrame(EditViews* views, qint16 device, qint16 channel) {
    if (!IsSlot(device) || !IsOutput(channel)) return -1;
    // Tested once, so the button before the send and the latency after it are drawn for the same
    // condition. The frame is sent whether or not the output is shown.
    const bool shown = IsShown(views, device, channel);
    if (shown) ShowFirBypassButton(views, device, channel);
    const qint16 result =
        Send(device, DeviceLink::CmdFirBypass,
             {quint8(OutputIndex(channel)), quint8(Bit(device, PF::kFirBypass, channel))});
    if (shown) DeviceSlots::ShowFirLatency(DeviceSlots::Views, device, channel, 0);
    return result;
}

// Adds the latency alignment of the whole device to the single frame. A caller of
// SendFirBypassFrame alone gets the send result but has to see to the alignment itself.
void SendFirBypass(EditViews* views, qint16 device, qint16 channel) {
    if (!IsSlot(device) || !IsOutput(channel)) return;
    SendFirBypassFrame(views, device, channel);
    UpdateLatencyAlignment(views, device);
}
// Each linked output in the same crossover mode takes the bit; one in another mode keeps its own.
void ApplyFirBypassToLinkedChannels(EditViews* views, qint16 device, qint16 channel) {
    if (!IsOutput(channel)) return;
    for (qint16 k : LinkedChannels(device, channel))
        CopyFirBypassToChannel(views, device, channel, k);
}

void SyncOutputPeqBypassFromDevice(PlotCurves::CurveStore& curves, EditViews* views, qint16 device,
                                   const DeviceTables::ProgramImage& received, qint16 channel) {
    // Button and upload function both belong to the output PEQ; the target PEQ passes its own pair
    // below.
    SyncBypass(curves, views, device, received, channel, PF::kOutputPeqBypass,
               EditButton::BtnOutPEQByp, &EditViews::OutPeqUploadEQByp);
}
void SyncTargetPeqBypassFromDevice(PlotCurves::CurveStore& curves, EditViews* views, qint16 device,
                                   const DeviceTables::ProgramImage& received, qint16 channel) {
    SyncBypass(curves, views, device, received, channel, PF::kTargetPeqBypass,
               EditButton::BtnOutTargetPEQByp, &EditViews::OutPeqUploadEQTargetByp);
}

qint16 SendOutputPeqBand(qint16 device, qint16 channel, qint16 band) {
    if (!IsSlot(device) || !IsOutput(channel) || !IsBand(band)) return -1;
    // The band is read from the image at this moment, so an edit must be stored before the call.
    return SendOutputPeqBandBytes(device, channel, band, BandBytes(device, channel, band));
}

// Sends the given bytes without storing them; the leading 1 marks an output band, where the input
// PEQ sends 0.
qint16 SendOutputPeqBandBytes(qint16 device, qint16 channel, qint16 band, const PeqBandBytes& b) {
    if (!IsSlot(device) || !IsOutput(channel) || !IsBand(band)) return -1;
    return Send(device, DeviceLink::CmdPeqBand,
                {1, quint8(OutputIndex(channel)), quint8(band), b[0], b[1], b[2], b[3], b[4]});
}

void ApplyOutputPeqBandToLinkedChannels(PlotCurves::CurveStore& curves, qint16 device,
                                        qint16 channel, qint16 band) {
    if (!IsOutput(channel) || !IsBand(band)) return;
    for (qint16 k : LinkedChannels(device, channel)) {
        // The band defaults differ between EQ modes, so a linked output in the other mode keeps
        // its own band and gets no message.
        if (Bit(device, PF::kOutputEqMode, k) != Bit(device, PF::kOutputEqMode, channel)) continue;
        // Copy, send, recalculate: both later steps read the copied bytes of k, so this has to
        // stay first.
        CopyBytes(Image(device), BandElement(k, band), Image(device), BandElement(channel, band),
                  kBandBytes);
        SendOutputPeqBand(device, k, band);
        FilterMath::CalcPeqBandResponse(curves, device, k, band);
    }
}

void SyncOutputPeqBandsFromDevice(PlotCurves::CurveStore& curves, EditViews* views, qint16 device,
                                  const DeviceTables::ProgramImage& received, qint16 channel,
                                  qint16 band) {
    if (!SyncAllowed(device) || !IsOutput(channel) || !IsBand(band)) return;
    // Ends here when no change is reported, which spares the response calculation and the redraw.
    if (!TakeOverBlock(device, received, BandElement(channel, band), kBandBytes)) return;
    // Runs for hidden outputs too, so their curves are current when they are next shown.
    FilterMath::CalcPeqBandResponse(curves, device, channel, band);
    if (!IsShown(views, device, channel)) return;
    ShowOutputPeqBand(views, device, channel, band);
    PlotCurves::RefreshChannelPlot(curves, device, channel);
}

void ShowOutputPeqBand(EditViews* views, qint16 device, qint16 channel, qint16 band) {
    if (!IsSlot(device) || !IsOutput(channel) || !IsBand(band)) return;
    const PeqBandBytes b = BandBytes(device, channel, band);
    OnWindow(views, [&](EditViews& v) { v.OutPeqUploadSingleFilter(band, b); });
}

// Expects the plot handle 12..33, not the band 0..21, and passes it on unconverted; device and
// channel are ignored.
void MarkOutputPeqBand(EditViews* views, qint16, qint16, qint16 handle, bool mark) {
    OnWindow(views, [&](EditViews& v) { v.OutPeqMarkOut(handle, mark); });
}

// Input group masks are left alone here: an output's EQ mode has no bearing on them.
qint16 SendEqMode(qint16 device, qint16 channel) {
    if (!IsSlot(device) || !IsOutput(channel)) return -1;
    return Send(device, DeviceLink::CmdEqMode,
                {quint8(OutputIndex(channel)), quint8(Bit(device, PF::kOutputEqMode, channel))});
}

// Makes linked outputs match the source in mode, both bypass bits and all bands. No mode
// comparison is needed as for a single band, since the mode itself is copied first. Of these
// values the mode alone is sent; the rest changes in the image and the curve store.
void ApplyEqModeToLinkedChannels(PlotCurves::CurveStore& curves, qint16 device, qint16 channel) {
    if (!IsOutput(channel)) return;
    const int o = OutputIndex(channel);
    for (qint16 k : LinkedChannels(device, channel)) {
        auto& image = Image(device);
        const int ko = OutputIndex(k);
        CopyBit(image[PF::kOutputEqMode], o, ko);
        // Must follow the copy of the mode bit, which it reads back for k.
        SendEqMode(device, k);
        CopyBit(image[PF::kOutputPeqBypass], o, ko);
        CopyBit(image[PF::kTargetPeqBypass], o, ko);
        for (qint16 band = 0; band < PF::kOutPeqBands; ++band) {
            CopyBytes(image, BandElement(k, band), image, BandElement(channel, band), kBandBytes);
            FilterMath::CalcPeqBandResponse(curves, device, k, band);
        }
    }
}

// Stores the mode the device reports and lays out its default bands. It does not compare with the
// old mode, so a repeated call with the same mode resets edited bands again. Nothing is sent to
// the device.
void SyncEqModeFromDevice(PlotCurves::CurveStore& curves, const ServiceHooks& services,
                          EditViews* views, qint16 device, qint16 channel, qint16 mode) {
    if (!IsSlot(device) || !IsOutput(channel)) return;
    auto& image = Image(device);
    const int o = OutputIndex(channel);
    // Stored ahead of the SyncAllowed test, so the mode is kept even when the reset below is
    // skipped.
    BitBytes::SetBit(o, mode, image[PF::kOutputEqMode]);
    if (!SyncAllowed(device)) return;
    // Both EQs start bypassed after a mode change, which is why the window below gets bypass 1 and
    // buttons in state 0.
    BitBytes::SetBit(o, 1, image[PF::kOutputPeqBypass]);
    BitBytes::SetBit(o, 1, image[PF::kTargetPeqBypass]);
    // The stored bit, not the argument, picks the layout: a mode other than 1 stored 0.
    const qint16 m = Bit(device, PF::kOutputEqMode, channel);
    OutputPeqBytes packed{};
    for (qint16 band = 0; band < PF::kOutPeqBands; ++band) {
        // The default tables hold the 22 bands of mode 0 followed by those of mode 1, so band 3 is
        // entry 3 in mode 0 and entry 25 in mode 1.
        const int d = m * PF::kOutPeqBands + band;
        // Type 0 and flat gain: the defaults set frequency and Q but leave the response level.
        const PeqBandBytes b = {0, DeviceSlots::OutPeqDefaultsHi[d], DeviceSlots::OutPeqDefaultsLo[d],
                                DeviceSlots::OutPeqDefaultsQ[d], kFlatGain};
        for (std::size_t i = 0; i < b.size(); ++i) {
            image[kBandBytes[i] + BandElement(channel, band)] = b[i];
            // Bands are packed five bytes each: the gain of band 3 lands at 3 * 5 + 4 = 19 and
            // that of band 21 at 109, the last of the 110 bytes.
            packed[band * b.size() + i] = b[i];
        }
        // Needs all five bytes of the band in the image, so it stands after the inner loop.
        FilterMath::CalcPeqBandResponse(curves, device, channel, band);
    }
    if (!IsShown(views, device, channel)) return;
    OnWindow(views, [&](EditViews& v) {
        const QString name = CodeText(v.Texts().EqModeNames, m);
        // Both mode combos show the same name, so they have to be set together.
        v.ComboCaption(EditCombo::ComboEqMode, 0, name);
        v.ComboCaption(EditCombo::ComboEqMode, 1, name);
        v.ButtonStatus(EditButton::BtnOutTargetPEQByp, 0, 0, v.Texts().OffOnNames[0]);
        v.ButtonStatus(EditButton::BtnOutPEQByp, 0, 0, v.Texts().OffOnNames[0]);
        v.OutPeqUpload(m, 1, 1, packed);
        // The target EQ frame is shown in mode 1 and hidden in mode 0.
        v.SetVisible(EditElement::FramePar, kTargetFrame, m != 0);
    });
    PlotCurves::RefreshChannelPlot(curves, device, channel);
    // The handles sit at the band positions, which the reset has moved, so they are placed anew
    // along with the curves.
    RefreshPlotCursors(services, device, channel);
}

}  // namespace BlockCommands
