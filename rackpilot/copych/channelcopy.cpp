// Copy of processing blocks from one channel to another of the same side.
#include "rackpilot/copych/channelcopy.h"

#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/blockcmd/blockpattern.h"
#include "rackpilot/copych/copystep.h"
#include "rackpilot/dspmath/filtermath.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/starttables.h"
#include "rackpilot/mainwin/liveviews.h"

namespace BlockCommands {
namespace {
namespace PF = DeviceTables::ProgramField;
using CopyCh::CopyRun;

// These lists hold the image positions of a block's fields for entry 0. A channel's own byte lies
// at the position plus its index, so copying a block means copying one byte per listed field from
// index s to index d.
constexpr std::array<int, 2> kInputGain = {PF::kInputGainHigh, PF::kInputGainLow};
constexpr std::array<int, 3> kGate = {PF::kGateThreshold, PF::kGateRelease, PF::kGateAttack};
constexpr std::array<int, 4> kDlf = {PF::kLoudnessLow, PF::kLoudnessHigh, PF::kLoudnessSpeed2,
                                     PF::kLoudnessSpeed};
// For a band field the index is the channel plus kChannelCount for each band before it; the
// callers add that offset, so one list serves all bands.
constexpr std::array<int, 5> kInputBand = {PF::kInPeqType, PF::kInPeqFreqHigh, PF::kInPeqFreqLow,
                                           PF::kInPeqQ, PF::kInPeqGain};
constexpr std::array<int, 2> kOutputGain = {PF::kOutputGainHigh, PF::kOutputGainLow};
constexpr std::array<int, 3> kDelay = {PF::kDelayHigh, PF::kDelayLow, PF::kDelayFine};
constexpr std::array<int, 7> kCompressor = {PF::kCompThreshold, PF::kCompRatio, PF::kCompKnee,
                                            PF::kCompRelease,   PF::kCompAttack, PF::kCompMakeup,
                                            PF::kCompAuto};
constexpr std::array<int, 3> kPeakLimiter = {PF::kPeakThreshold, PF::kPeakRelease,
                                             PF::kPeakAttack};
constexpr std::array<int, 5> kOutputBand = {PF::kOutPeqType, PF::kOutPeqFreqHigh,
                                            PF::kOutPeqFreqLow, PF::kOutPeqQ, PF::kOutPeqGain};
constexpr std::array<int, 2> kAlignment = {PF::kAlignDelayHigh, PF::kAlignDelayLow};
constexpr quint8 kFlatGain = 30;  // 0 dB, not bypassed
// The delay and the alignment delay are both sent with CmdDelay; this first byte of the payload
// tells them apart. The alignment has no fine byte.
constexpr quint8 kOutputDelayBlock = 1;
constexpr quint8 kAlignmentBlock = 4;

// One side's mute bit field, command side code and entry indexes of the pair.
struct Side {
    int MuteByte;
    // 0 for the input side and 1 for the output side, as in the polarity commands.
    quint8 Code;
    int s;
    int d;
};

// Addresses the destination alone; the source is not muted during a copy. A value of 1 mutes and 0
// releases.
qint16 MuteCommand(const Side& side, qint16 device, quint8 value) {
    return Send(device, DeviceLink::CmdMute, {side.Code, quint8(side.d), value});
}

// A block of per-channel fields: copied, then sent by send(), which returns the result.
template <class SendFn>
void CopyFields(CopyRun& run, int s, int d, std::span<const int> bases, SendFn&& send) {
    // A reference into the live image, so that the copy made in the step is what send() then
    // reads. The change must stay ahead of the send, or the device would get the destination's old
    // values. A result of 0 from send() counts as acknowledged.
    auto& image = Image(run.Device());
    run.Step(
        -1, [&] { CopyBytes(image, d, image, s, bases); },
        [&] { return run.Acknowledged(send() == 0); });
}

// A bit field: copied, then sent by send(), which returns the result.
template <class SendFn>
void CopyBitField(CopyRun& run, int byte, int s, int d, SendFn&& send) {
    // Here byte is one byte shared by the channels of a side, with s and d as bit numbers, so the
    // copy must leave the other bits alone.
    auto& image = Image(run.Device());
    run.Step(
        -1, [&] { CopyBit(image[byte], s, d); }, [&] { return run.Acknowledged(send() == 0); });
}

// The flags are read by position: 0 gain, 2 polarity, 3 gate, 4 DLF, 5 PEQ. Position 1, the mute,
// is left to CopyChannel, which has to handle it last.
void CopyInputBlocks(CopyRun& run, qint16 s, qint16 d, const CopyBlockFlags& blocks) {
    const qint16 device = run.Device();
    auto& image = Image(device);
    if (blocks[0] == 1) CopyFields(run, s, d, kInputGain, [&] { return SendGain(device, d); });
    if (blocks[2] == 1)
        CopyBitField(run, PF::kInputPolarity, s, d, [&] {
            // The bit is read when the lambda runs, after the copy, so the command carries the
            // source's polarity.
            return Send(device, DeviceLink::CmdPolarity,
                        {0, quint8(d), quint8(BitBytes::GetBit(d, image[PF::kInputPolarity]))});
        });
    if (blocks[3] == 1) CopyFields(run, s, d, kGate, [&] { return SendGate(device, d); });
    if (blocks[4] == 1) CopyFields(run, s, d, kDlf, [&] { return SendDlf(device, d); });
    // Returns early because the PEQ is the last block; a new block has to be placed above this
    // line to be reached when the PEQ isn't chosen.
    if (blocks[5] != 1) return;
    for (qint16 b = 0; b < PF::kInPeqBands; ++b) {
        const int offset = DeviceTables::kChannelCount * b;
        const bool stands = run.Step(
            -1,
            [&] {
                CopyBytes(image, d + offset, image, s + offset, kInputBand);
                // The curve is computed from the image, so it has to follow the byte copy within
                // the same change.
                FilterMath::CalcPeqBandResponse(run.Curves(), device, d, b);
            },
            [&] { return run.Acknowledged(SendInputPeqBand(device, d, b) == 0); });
        // A band that did not stand ends the PEQ copy: the bands after it and the bypass bit stay
        // as they were, while the bands before it remain copied.
        if (!stands) {
            FilterMath::CalcPeqBandResponse(run.Curves(), device, d,
                                            b);  // back to the restored band
            return;
        }
    }
    CopyBitField(run, PF::kInputPeqBypass, s, d, [&] { return SendInputPeqBypass(device, d); });
}

// Destination bands reset to the defaults of mode m; their curves follow.
void ResetOutputBands(PlotCurves::CurveStore& curves, qint16 device, qint16 destination, int m) {
    auto& image = Image(device);
    const int o = OutputIndex(destination);
    for (qint16 b = 0; b < PF::kOutPeqBands; ++b) {
        // The default tables are ordered by mode and then band, the image by band and then
        // channel. Band 2 of mode 1 is therefore at kOutPeqBands + 2 in the defaults, but at o + 2
        // * kChannelCount in each image field.
        const int k = m * PF::kOutPeqBands + b;
        const int e = o + DeviceTables::kChannelCount * b;
        image[PF::kOutPeqType + e] = 0;  // bell
        image[PF::kOutPeqFreqHigh + e] = DeviceSlots::OutPeqDefaultsHi[k];
        image[PF::kOutPeqFreqLow + e] = DeviceSlots::OutPeqDefaultsLo[k];
        image[PF::kOutPeqQ + e] = DeviceSlots::OutPeqDefaultsQ[k];
        image[PF::kOutPeqGain + e] = kFlatGain;
        FilterMath::CalcPeqBandResponse(curves, device, destination, b);
    }
}

// Needed when a mode change did not stand, since ResetOutputBands has by then recomputed the
// curves of all bands from the defaults.
void RecalcOutputBands(PlotCurves::CurveStore& curves, qint16 device, qint16 destination) {
    for (qint16 b = 0; b < PF::kOutPeqBands; ++b)
        FilterMath::CalcPeqBandResponse(curves, device, destination, b);
}

// Same EQ mode: bands and both bypass bits copied and sent. Another mode: the destination
// takes the source's mode with its defaults, both EQs bypassed, and only the mode is sent.
void CopyOutputPeq(CopyRun& run, qint16 source, qint16 destination) {
    const qint16 device = run.Device();
    auto& image = Image(device);
    // The image is indexed by output number, while the send and curve functions take the channel
    // number; both forms are needed here and must not be mixed.
    const int o = OutputIndex(source), od = OutputIndex(destination);
    const qint16 ms = BitBytes::GetBit(o, image[PF::kOutputEqMode]);
    const qint16 md = BitBytes::GetBit(od, image[PF::kOutputEqMode]);
    if (ms != md) {
        const bool stands = run.Step(
            -1,
            [&] {
                // Mode, both bypass bits and all bands change in one step, so the single answer to
                // SendEqMode decides about them together.
                BitBytes::SetBit(od, ms, image[PF::kOutputEqMode]);
                BitBytes::SetBit(od, 1, image[PF::kOutputPeqBypass]);
                BitBytes::SetBit(od, 1, image[PF::kTargetPeqBypass]);
                ResetOutputBands(run.Curves(), device, destination, ms);
            },
            [&] { return run.Acknowledged(SendEqMode(device, destination) == 0); });
        if (!stands) RecalcOutputBands(run.Curves(), device, destination);
        return;
    }
    for (qint16 b = 0; b < PF::kOutPeqBands; ++b) {
        const int offset = DeviceTables::kChannelCount * b;
        const bool stands = run.Step(
            -1,
            [&] {
                CopyBytes(image, od + offset, image, o + offset, kOutputBand);
                FilterMath::CalcPeqBandResponse(run.Curves(), device, destination, b);
            },
            [&] { return run.Acknowledged(SendOutputPeqBand(device, destination, b) == 0); });
        // The curve is computed again from the band as it now stands in the image. Later bands and
        // both bypass bits are skipped, as in the input PEQ.
        if (!stands) {
            FilterMath::CalcPeqBandResponse(run.Curves(), device, destination, b);
            return;
        }
    }
    CopyBitField(run, PF::kOutputPeqBypass, o, od,
                 [&] { return SendOutputPeqBypass(device, destination); });
    CopyBitField(run, PF::kTargetPeqBypass, o, od,
                 [&] { return SendTargetPeqBypass(device, destination); });
}

// The flags' positions differ from the input side: 3 is the delay, 4 the crossover with its
// alignment delay, 5 the compressor, 6 the peak limiter and 8 the PEQ.
void CopyOutputBlocks(CopyRun& run, qint16 source, qint16 destination,
                      const CopyBlockFlags& blocks) {
    const qint16 device = run.Device();
    auto& image = Image(device);
    const int o = OutputIndex(source), od = OutputIndex(destination);
    if (blocks[0] == 1)
        CopyFields(run, o, od, kOutputGain, [&] { return SendGain(device, destination); });
    if (blocks[2] == 1)
        CopyBitField(run, PF::kOutputPolarity, o, od, [&] {
            return Send(device, DeviceLink::CmdPolarity,
                        {1, quint8(od), quint8(BitBytes::GetBit(od, image[PF::kOutputPolarity]))});
        });
    if (blocks[3] == 1)
        CopyFields(run, o, od, kDelay, [&] {
            return Send(device, DeviceLink::CmdDelay,
                        {kOutputDelayBlock, quint8(od), image[PF::kDelayHigh + od],
                         image[PF::kDelayLow + od], image[PF::kDelayFine + od]});
        });
    if (blocks[5] == 1)
        CopyFields(run, o, od, kCompressor, [&] { return SendCompressor(device, destination); });
    if (blocks[6] == 1)
        CopyFields(run, o, od, kPeakLimiter, [&] { return SendPeakLimiter(device, destination); });
    if (blocks[8] == 1) CopyOutputPeq(run, source, destination);
    // The crossover copy is called directly and not through run.Step. An earlier failure therefore
    // has to be tested here, and its own failure entered into the run by hand, or CopyChannel
    // would report success.
    if (blocks[4] == 1 && !run.Failed()) {
        if (!CopyOutputCrossover(run.Curves(), device, source, destination)) run.MarkFailed();
        CopyFields(run, o, od, kAlignment, [&] {
            return Send(device, DeviceLink::CmdDelay,
                        {kAlignmentBlock, quint8(od), image[PF::kAlignDelayHigh + od],
                         image[PF::kAlignDelayLow + od]});
        });
    }
}

void Refresh(PlotCurves::CurveStore& curves, qint16 device, qint16 destination,
             AutoUpdates::LiveViews& views) {
    // Has to be a named local: it lasts until the function returns and so spans all the refreshes
    // below, where a temporary would end at once.
    const DeviceLink::NoSend quiet;
    views.RefreshDeviceView(device);
    // The edit window and the plot are filled again if they show the destination; a copy to a
    // channel out of view needs just the device view.
    if (views.ShownChannel(device) == destination) {
        views.FillEditWindow(device);
        PlotCurves::RefreshChannelPlot(curves, device, views.SelectedChannel(device));
    }
}
}  // namespace

// Mutes the destination, copies the chosen blocks and then settles the mute. Two channels of
// different sides, or a channel onto itself, copy nothing and send no mute; the views are still
// refreshed and the result is true.
bool CopyChannel(PlotCurves::CurveStore& curves, qint16 device, qint16 source, qint16 destination,
                 const CopyBlockFlags& blocks, AutoUpdates::LiveViews& views) {
    // Without a valid slot there is nothing to copy, which counts as success and skips the refresh
    // too.
    if (!IsSlot(device)) return true;
    const bool inputs = IsInput(source) && IsInput(destination);
    const bool outputs = IsOutput(source) && IsOutput(destination);
    CopyRun run(device, curves);
    if ((inputs || outputs) && source != destination) {
        auto& image = Image(device);
        // Inputs use their channel number as the entry index; outputs are counted from their own
        // first entry through OutputIndex.
        const Side side = inputs ? Side{PF::kInputMute, 0, source, destination}
                                 : Side{PF::kOutputMute, 1, OutputIndex(source),
                                        OutputIndex(destination)};
        // Held muted while its blocks change, unless it is muted already.
        if (BitBytes::GetBit(side.d, image[side.MuteByte]) == 0)
            run.Step(
                -1, [] {}, [&] { return run.Acknowledged(MuteCommand(side, device, 1) == 0); });
        if (inputs)
            CopyInputBlocks(run, source, destination, blocks);
        else
            CopyOutputBlocks(run, source, destination, blocks);
        // The mute block, and the release of the hold when the destination ends up unmuted.
        run.Step(
            -1,
            [&] {
                // Comes after the other blocks so that the hold covers them. Before this line the
                // bit still is the destination's own setting, which is what remains when the mute
                // block isn't chosen.
                if (blocks[1] == 1) CopyBit(image[side.MuteByte], side.s, side.d);
            },
            [&] {
                // With the bit at 1 no command is needed, since the device is already muted, by
                // the hold or from before. With 0 the release is sent, also when a muted
                // destination takes over an unmuted source's setting.
                if (BitBytes::GetBit(side.d, image[side.MuteByte]) != 0) return true;
                return run.Acknowledged(MuteCommand(side, device, 0) == 0);
            });
    }
    // Runs after a failed copy too, so the views show the blocks that were copied before the
    // failure.
    Refresh(curves, device, destination, views);
    return !run.Failed();
}

}  // namespace BlockCommands
