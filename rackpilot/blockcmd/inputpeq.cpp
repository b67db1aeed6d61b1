// Input PEQ: bypass, bands, band marks, and the group-band masks of grouped inputs.
#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/blockcmd/blockpattern.h"
#include "rackpilot/dspmath/filtermath.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/groupservices.h"
#include "rackpilot/link/hooks.h"
#include "rackpilot/link/memorymap.h"

namespace BlockCommands {
namespace {
namespace PF = DeviceTables::ProgramField;
namespace SF = DeviceTables::SettingsField;

// Keeps the input PEQ of the program image in step with the device, the linked inputs and the edit
// window. An edit is stored in the image first; then a sender passes it to the device and an apply
// routine copies it to linked inputs. In the other direction, a sync routine takes received bytes
// into the image, then redraws if that input is shown. Separate routines set, in the settings
// block, the mask bits for the bands a channel group uses. The order of these five offsets matches
// PeqBandBytes.
constexpr std::array<int, 5> kBandBytes = {PF::kInPeqType, PF::kInPeqFreqHigh, PF::kInPeqFreqLow,
                                           PF::kInPeqQ, PF::kInPeqGain};
constexpr int kGroupCount = 8;
constexpr int kMaskBits = 16;

bool IsBand(qint16 band) { return band >= 0 && band < PF::kInPeqBands; }
// The element is relative to a field's start: with base 0, TableByte yields an offset that is
// added to each entry of kBandBytes.
int BandElement(qint16 input, qint16 band) { return DeviceTables::TableByte(0, input, band); }

PeqBandBytes BandBytes(qint16 device, qint16 input, qint16 band) {
    return ReadPeqBand(device, kBandBytes, BandElement(input, band));
}

}  // namespace

qint16 SendInputPeqBypass(qint16 device, qint16 input) {
    if (!IsSlot(device) || !IsInput(input)) return -1;
    const qint16 bit = BitBytes::GetBit(input, Image(device)[PF::kInputPeqBypass]);
    return Send(device, DeviceLink::CmdPeqBypass, {0, quint8(input), quint8(bit)});
}

void ApplyInputPeqBypassToLinkedChannels(qint16 device, qint16 input) {
    if (!IsInput(input)) return;
    for (qint16 k : LinkedChannels(device, input)) {
        // The bit must be copied before the send, because SendInputPeqBypass reads the linked
        // input's own bit from the image.
        CopyBit(Image(device)[PF::kInputPeqBypass], input, k);
        SendInputPeqBypass(device, k);
    }
}

void SyncInputPeqBypassFromDevice(PlotCurves::CurveStore& curves, EditViews* views, qint16 device,
                                  const DeviceTables::ProgramImage& received, qint16 input) {
    if (!SyncAllowed(device) || !IsInput(input)) return;
    // TakeOverBit stands first so the image also follows the device for an input that is not
    // shown; the window and plot work is what gets skipped.
    if (!TakeOverBit(device, received, PF::kInputPeqBypass, input) ||
        !IsShown(views, device, input))
        return;
    const qint16 value = BitBytes::GetBit(input, Image(device)[PF::kInputPeqBypass]);
    OnWindow(views, [&](EditViews& v) { v.InpPeqUploadEQByp(value); });
    PlotCurves::RefreshChannelPlot(curves, device, input);
}

qint16 SendInputPeqBand(qint16 device, qint16 input, qint16 band) {
    if (!IsSlot(device) || !IsInput(input) || !IsBand(band)) return -1;
    // Sends what the image holds now, so a changed band has to be stored before this call.
    return SendInputPeqBandBytes(device, input, band, BandBytes(device, input, band));
}

// Sends the caller's bytes and neither reads nor changes the image, so the device can be given
// values that are not stored.
qint16 SendInputPeqBandBytes(qint16 device, qint16 input, qint16 band, const PeqBandBytes& b) {
    if (!IsSlot(device) || !IsInput(input) || !IsBand(band)) return -1;
    return Send(device, DeviceLink::CmdPeqBand,
                {0, quint8(input), quint8(band), b[0], b[1], b[2], b[3], b[4]});
}

void ApplyInputPeqBandToLinkedChannels(PlotCurves::CurveStore& curves, qint16 device, qint16 input,
                                       qint16 band) {
    if (!IsInput(input) || !IsBand(band)) return;
    // The offset passed is the band's element for input 0, since the input itself goes in as a
    // separate argument. The callback sends and recalculates from the linked input's stored bytes,
    // so they must be in place by then.
    ApplyBlockToLinked(device, input, kBandBytes, BandElement(0, band), [&](qint16 k) {
        SendInputPeqBand(device, k, band);
        FilterMath::CalcPeqBandResponse(curves, device, k, band);
    });
}

void SyncInputPeqBandsFromDevice(PlotCurves::CurveStore& curves, EditViews* views, qint16 device,
                                 const DeviceTables::ProgramImage& received, qint16 input,
                                 qint16 band) {
    if (!SyncAllowed(device) || !IsInput(input) || !IsBand(band)) return;
    if (!TakeOverBlock(device, received, BandElement(input, band), kBandBytes)) return;
    // Recalculated before the shown test, so the curve store stays current for inputs that are not
    // on screen.
    FilterMath::CalcPeqBandResponse(curves, device, input, band);
    if (!IsShown(views, device, input)) return;
    ShowInputPeqBand(views, device, input, band);
    PlotCurves::RefreshChannelPlot(curves, device, input);
}

void ShowInputPeqBand(EditViews* views, qint16 device, qint16 input, qint16 band) {
    if (!IsSlot(device) || !IsInput(input) || !IsBand(band)) return;
    const PeqBandBytes b = BandBytes(device, input, band);
    OnWindow(views, [&](EditViews& v) { v.InpPeqUploadSingleFilter(band, b); });
}

// Device and input are ignored: the mark goes to whatever the edit window shows.
void MarkInputPeqBand(EditViews* views, qint16, qint16, qint16 band, bool mark) {
    OnWindow(views, [&](EditViews& v) { v.InpPeqMarkOut(band, mark); });
}

void RefreshGroupPeqMask(const ServiceHooks& services, qint16 device, qint16 channel) {
    if (IsInput(channel)) MarkGroupPeqBands(services, device, channel, 1);
}

// Writes flag into the mask bits of input for the bands of each group it belongs to. Bits above a
// group's band count keep their value, so with flag 1 an input in groups of 3 and 5 filters ends
// with at least bits 0..4 set.
void MarkGroupPeqBands(const ServiceHooks& services, qint16 device, qint16 input, qint16 flag) {
    if (!IsSlot(device) || !IsInput(input)) return;
    auto& s = Settings(device);
    for (qint16 g = 0; g < kGroupCount; ++g) {
        // An empty hook counts as no membership, so without a group module nothing is changed or
        // sent.
        if (!Hooks::CallOr(false, services.GroupHasMember, "BlockCommands::Services.GroupHasMember",
                           g, device, input))
            continue;
        // This settings bit belongs to the input, not to a group: while it is not 1, no group
        // marks the input's bands.
        if (BitBytes::GetBit(input, s[SF::kDeviceGroupBits]) != 1) continue;
        const qint16 n = Hooks::CallOr(qint16(0), services.GroupPeqCount,
                                       "BlockCommands::Services.GroupPeqCount", g);
        if (n <= 0) continue;
        // Bits beyond 15 fall outside the two mask bytes.
        for (int i = 0; i < qMin<int>(n, kMaskBits); ++i) {
            // The two mask bytes of an input lie four apart, at input and 4 + input. They enter as
            // the last two of four bytes and come back as bytes[2] and bytes[3]. They must be
            // stored in each round, because the next round reads them again.
            const auto bytes = BitBytes::SetBit32(i, flag, 0, 0, s[SF::kGroupBandMasks + input],
                                                  s[SF::kGroupBandMasks + 4 + input]);
            s[SF::kGroupBandMasks + input] = bytes[2];
            s[SF::kGroupBandMasks + 4 + input] = bytes[3];
        }
        // Sent once per matching group, after all its bits are stored, so the device does not get
        // a message for each band.
        Grouping::SendChannelGroupBytes(device, input);
    }
}

void RefreshPairGroupPeqMask(const ServiceHooks& services, qint16 device, qint16 input) {
    if (!IsInput(input)) return;
    // Marks the linked inputs, each according to its own group membership rather than that of the
    // given input.
    for (qint16 k : LinkedChannels(device, input)) MarkGroupPeqBands(services, device, k, 1);
}

}  // namespace BlockCommands
