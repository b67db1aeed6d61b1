/*
 * Applies the tool's requests to a slot's program image and carries each change on to the device,
 * the linked channels, the plots and the edit window. A setting is written into the image first
 * and sent from there; if the device does not acknowledge it, the old bytes go back and nothing
 * that depends on it follows. The Load functions write and send an upload, while the Finish
 * functions compare an upload with what the image already holds and complete it only if everything
 * matches. Functions that take the ToolSession pass ToolGuard first; the others check only slot
 * and channel. Channels 0 to 3 are inputs, 4 to 7 outputs.
 */
#include "rackpilot/mainwin/wizardrequests.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/device/programimage.h"
#include "common/device/tapcode.h"
#include "platform/vbnum.h"
#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/blockcmd/editviews.h"
#include "rackpilot/dspmath/filtermath.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/devicememory.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/lockrules.h"

namespace WizardRequests {

namespace {

namespace E = BlockCommands;
namespace P = DeviceTables::ProgramField;
// Image offsets of a band's bytes, one table per byte, each with four channels side by side per
// band: byte k of band b is at table[k] + 4 * b + c. Byte 0 of band 2 on channel 1 is at 84 + 8 +
// 1 = 93. The tables lie 48 apart, which is 12 bands of 4 channels.
constexpr int kInPeqTables[5] = {84, 132, 180, 228, 276};
// The same layout for the outputs, with c counted from 0 for channel 4; 88 apart is 22 bands of 4
// channels.
constexpr int kOutPeqTables[5] = {527, 615, 703, 791, 879};
// One byte for all four inputs, a bit for each; the FIR and output PEQ bypass bytes are built the
// same way.
constexpr int kInputPeqBypass = 83;
constexpr int kCrossoverMode = 378;
constexpr int kFirBypass = 415;
// High and low byte of the tap count stand in separate tables, each with one byte per output.
constexpr int kFirTapCountHigh = 416;
constexpr int kFirTapCountLow = 420;
constexpr int kFirType = 496;
// A bit per output: clear allows 22 PEQ bands, set allows 15; see PeqUpload.
constexpr int kEqModeBits = 524;
constexpr int kOutputPeqBypass = 525;
constexpr quint8 kFirTypeStoredTaps = 4;
constexpr char kToolFirName[] = "EQWIZARD OUT";

// Neither index is checked here, so callers validate the slot first. The result refers into the
// image itself, and writing to it changes the image.
quint8& Image(qint16 slot, int k) {
    return DeviceTables::ProgramImages[std::size_t(slot)][std::size_t(k)];
}

bool ValidInput(qint16 slot, qint16 channel) {
    return DeviceTables::IsValidSlot(slot) && channel >= 0 && channel <= 3;
}
bool ValidOutput(qint16 slot, qint16 channel) {
    return DeviceTables::IsValidSlot(slot) && channel >= 4 && channel <= 7;
}

// Sets the channel's tool flag and writes that byte to the device.
void MarkChannel(qint16 slot, qint16 channel) {
    // All eight channels share this byte, so the bit number is the channel itself, not the output
    // index counted from 4.
    BitBytes::SetBit(channel, 1, Image(slot, P::kEqToolFlags));
    const std::array<quint8, 1> flags{Image(slot, P::kEqToolFlags)};
    DeviceLink::SendWriteBlock(slot, quint32(192 + DeviceTables::FieldOffsets().EqToolFlags),
                               flags);
}

quint8 ToolFirNameByte(int k) {
    // sizeof counts the terminating zero, hence the - 1. Byte 11 is the final T, and from byte 12
    // on the name is padded with spaces.
    return quint8(k < int(sizeof(kToolFirName)) - 1 ? kToolFirName[k] : ' ');
}

// The tap record of an upload of these codes (up to 512): their 24-bit patterns, zero after.
std::array<qint32, DeviceTables::kFirTapCount> AeqFirTaps(std::span<const qint32> codes) {
    // Codes past the record's length are dropped. StoreAeqFirTaps and FinishAeqFir both build
    // their taps here, so the comparison in the latter fits what the former stored.
    const std::size_t n = std::min<std::size_t>(codes.size(), DeviceTables::kFirTapCount);
    std::array<qint32, DeviceTables::kFirTapCount> taps{};
    for (std::size_t i = 0; i < n; ++i) taps[i] = qint32(TapCode::Pattern(codes[i]));
    return taps;
}

}  // namespace

bool ToolGuard(const ToolSession& tool, qint16 slot) {
    // Has to come before the table is indexed with slot.
    if (!DeviceTables::IsValidSlot(slot)) return false;
    const DeviceEntry& e = DeviceTables::DeviceTable[std::size_t(slot)];
    return e.Listed != 0 && e.EditOpen != 0 && slot == tool.AeqDevice;
}

qint16 GetAeqLockState(qint16 slot, qint16 channel) {
    if (channel < 4 || channel > 7 || !DeviceTables::IsValidSlot(slot)) return 0;
    const bool admin = LockRules::IsAdminEditAllowed(slot) == 1;
    const qint16 bit0 = (LockRules::IsLockedAny(slot, 3) == 1 && !admin) ? 1 : 0;
    const qint16 bit1 = (LockRules::IsLockedAny(slot, 7) == 1 && !admin) ? 1 : 0;
    // Both locks in force give 1 + 2 * 1 = 3. Allowed admin editing clears both bits, and an input
    // channel or an invalid slot gives 0.
    return qint16(bit0 + 2 * bit1);
}

bool SetAeqPeqBypass(const ToolSession& tool, PlotCurves::CurveStore& curves,
                     const BlockCommands::ServiceHooks& blockServices,
                     BlockCommands::EditViews* editViews, qint16 slot, qint16 channel,
                     qint16 value) {
    // The only place on this path where the tool's slot is checked; the two functions below test
    // just the range.
    if (!ToolGuard(tool, slot) || channel < 0 || channel > 7) return false;
    if (channel < 4)
        return SetAeqInputPeqBypass(curves, blockServices, editViews, slot, channel, value);
    return SetAeqOutputPeqBypass(curves, blockServices, editViews, slot, channel, value);
}

// A bypass the device does not acknowledge takes back its old bit and goes no further: no
// linked channel, plot or window follows it, so the image keeps what the device holds.
bool SetAeqInputPeqBypass(PlotCurves::CurveStore& curves,
                          const BlockCommands::ServiceHooks& blockServices,
                          BlockCommands::EditViews* editViews, qint16 slot, qint16 channel,
                          qint16 value) {
    if (!ValidInput(slot, channel)) return false;
    quint8& bits = Image(slot, kInputPeqBypass);
    const qint16 before = BitBytes::GetBit(channel, bits);
    // The send is given slot and channel but no value, so the image has to hold the new bit before
    // it.
    BitBytes::SetBit(channel, value, bits);
    if (E::SendInputPeqBypass(slot, channel) != 0) {
        BitBytes::SetBit(channel, before, bits);
        return false;
    }
    E::ApplyInputPeqBypassToLinkedChannels(slot, channel);
    PlotCurves::RefreshChannelPlot(curves, slot, channel);
    E::PlaceAllPlotCursors(blockServices, slot, channel);
    // editViews may be null; the change is then complete without a window to show it.
    if (editViews) editViews->InpPeqUploadEQByp(value);
    return true;
}

bool SetAeqOutputPeqBypass(PlotCurves::CurveStore& curves,
                           const BlockCommands::ServiceHooks& blockServices,
                           BlockCommands::EditViews* editViews, qint16 slot, qint16 channel,
                           qint16 value) {
    if (!ValidOutput(slot, channel)) return false;
    quint8& bits = Image(slot, kOutputPeqBypass);
    const qint16 before = BitBytes::GetBit(channel - 4, bits);
    // Output bits count from 0, so channel 6 is bit 2.
    BitBytes::SetBit(channel - 4, value, bits);
    if (E::SendOutputPeqBypass(slot, channel) != 0) {
        BitBytes::SetBit(channel - 4, before, bits);
        return false;
    }
    E::ApplyOutputPeqBypassToLinkedChannels(slot, channel);
    PlotCurves::RefreshChannelPlot(curves, slot, channel);
    E::PlaceAllPlotCursors(blockServices, slot, channel);
    if (editViews) {
        // The button shows the PEQ as on or off, the reverse of the bypass: value 1 gives on = 0
        // and the first name, value 0 gives on = 1 and the second.
        const qint16 on = qint16(1 - value);
        editViews->ButtonStatus(E::EditButton::BtnOutPEQByp, 0, on,
                                editViews->Texts().OffOnNames[on == 0 ? 0 : 1]);  // off, on
        editViews->OutPeqUploadEQByp(value);
    }
    return true;
}

bool SetAeqFirBypass(const ToolSession& tool, PlotCurves::CurveStore& curves,
                     BlockCommands::EditViews* editViews, qint16 slot, qint16 channel,
                     qint16 value) {
    // Adds the tool's guard to ApplyAeqFirBypass, which can also be called without a tool session.
    return ToolGuard(tool, slot) && channel >= 4 && channel <= 7 &&
           ApplyAeqFirBypass(curves, editViews, slot, channel, value);
}

bool ApplyAeqFirBypass(PlotCurves::CurveStore& curves, BlockCommands::EditViews* editViews,
                       qint16 slot, qint16 channel, qint16 value) {
    if (!ValidOutput(slot, channel)) return false;
    const int o = channel - 4;
    // With a crossover mode other than 0 the bypass is left alone, and the request still counts as
    // done.
    if (Image(slot, kCrossoverMode + o) != 0) return true;
    quint8& bits = Image(slot, kFirBypass);
    const qint16 before = BitBytes::GetBit(o, bits);
    BitBytes::SetBit(o, value, bits);
    // The frame's own result: the latency alignment after it sends commands of its own.
    if (E::SendFirBypassFrame(editViews, slot, channel) != 0) {
        BitBytes::SetBit(o, before, bits);
        // Shows the bit just put back, so that the window agrees with the image again.
        E::ShowFirBypass(editViews, slot, channel);
        return false;
    }
    E::UpdateLatencyAlignment(editViews, slot);
    E::ApplyFirBypassToLinkedChannels(editViews, slot, channel);
    PlotCurves::RefreshChannelPlot(curves, slot, channel);
    // Run a second time because the linked channels' bypass has changed since the first alignment.
    E::UpdateLatencyAlignment(editViews, slot);
    return true;
}

bool LoadAeqFir(const ToolSession& tool, PlotCurves::CurveStore& curves,
                BlockCommands::EditViews* editViews, qint16 slot, qint16 channel,
                std::span<const qint32> codes, const DeviceSlots::SlotState& slotState) {
    if (!ToolGuard(tool, slot) || channel != tool.AeqChannel) return false;
    // Stays true for an input channel, for which no taps are stored.
    bool stored = true;
    if (channel >= 4 && channel <= 7) {
        stored = StoreAeqFirTaps(curves, editViews, slot, channel, codes);
        // The flag marks a complete upload, so it is not set when the device took only a part.
        if (stored) MarkChannel(slot, channel);
    }
    // Also done after a failed store, as the image may have changed in part. A channel the slot
    // does not show needs no redraw.
    if (slotState.EditChannel[std::size_t(slot)] == channel)
        PlotCurves::RefreshChannelPlot(curves, slot, channel);
    return stored;
}

bool StoreAeqFirTaps(PlotCurves::CurveStore& curves, BlockCommands::EditViews* editViews,
                     qint16 slot, qint16 channel, std::span<const qint32> codes) {
    const int o = channel - 4;
    const std::size_t n = std::min<std::size_t>(codes.size(), DeviceTables::kFirTapCount);
    // An empty upload is refused before the image or the tap record is touched.
    if (n == 0 || !ValidOutput(slot, channel)) return false;

    DeviceTables::FirTapRecord& rec =
        DeviceTables::FirTaps[std::size_t(DeviceTables::FirTapIndex(slot, o))];
    // Has to stand before the first write below, or the old state would be lost to SendOutputFir.
    const OutputFir::FirFieldsBefore before{DeviceTables::ProgramImages[std::size_t(slot)], rec};
    rec.Taps = AeqFirTaps(codes);
    rec.Name = QString::fromLatin1(kToolFirName);
    // The name the FIR panel shows is the image's copy, space padded.
    for (int k = 0; k < P::kFirNameLength; ++k)
        Image(slot, DeviceTables::TableByte(P::kFirNames, o, k)) = ToolFirNameByte(k);
    // 300 taps are stored as 1 and 44, 512 taps as 2 and 0.
    Image(slot, kFirTapCountHigh + o) = quint8(n >> 8);
    Image(slot, kFirTapCountLow + o) = quint8(n & 0xFF);
    Image(slot, kFirType + o) = kFirTypeStoredTaps;
    // False when the device did not take it all: the image and tap record then hold what it
    // took, from `before` where it took nothing.
    const bool sent = BlockCommands::SendOutputFir(curves, editViews, slot, channel, &before);
    // Shown whatever the result, since after a failure the fields may hold old values again.
    DeviceSlots::ShowFirName(DeviceSlots::Views, slot, channel);
    DeviceSlots::ShowFirTaps(DeviceSlots::Views, slot, channel);
    DeviceSlots::ShowFirLatency(DeviceSlots::Views, slot, channel, 0);
    return sent;
}

namespace {
// The bands of an upload to the channel: the image tables, the last band it takes, the routines.
struct PeqUpload {
    // The members are initialised in the order of their declaration: c needs input, and highest
    // needs both. Moving the declarations would make these read unset values.
    explicit PeqUpload(qint16 slot, qint16 channel)
        : input(channel < 4),
          c(input ? channel : channel - 4),
          highest(input ? 11 : (BitBytes::GetBit(c, Image(slot, kEqModeBits)) == 0 ? 21 : 14)),
          tables(input ? kInPeqTables : kOutPeqTables),
          show(input ? &E::ShowInputPeqBand : &E::ShowOutputPeqBand),
          send(input ? &E::SendInputPeqBand : &E::SendOutputPeqBand),
          sendLinked(input ? &E::ApplyInputPeqBandToLinkedChannels
                           : &E::ApplyOutputPeqBandToLinkedChannels) {}
    int Last(std::span<const quint8> bands) const {
        // Index of the last band to handle, -1 for an empty upload, so that loops up to it do not
        // run. Bytes that do not fill a band are ignored. 22 bands for an output whose mode bit is
        // set give min(21, 14) = 14.
        return std::min(int(bands.size()) / kBandBytes - 1, highest);
    }
    bool input;
    int c, highest;
    const int* tables;
    void (*show)(BlockCommands::EditViews*, qint16, qint16, qint16);
    qint16 (*send)(qint16, qint16, qint16);
    void (*sendLinked)(PlotCurves::CurveStore&, qint16, qint16, qint16);
};
}  // namespace

bool LoadAeqPeq(const ToolSession& tool, PlotCurves::CurveStore& curves,
                BlockCommands::EditViews* editViews, qint16 slot, qint16 channel,
                std::span<const quint8> bands, int* notTaken) {
    if (!ToolGuard(tool, slot) || channel != tool.AeqChannel || channel < 0 || channel > 7)
        return false;
    // Built after the guard, as it reads the mode bit from the slot's image.
    const PeqUpload u(slot, channel);
    const int c = u.c;
    const int* tables = u.tables;
    const auto show = u.show;
    const auto send = u.send;
    const auto sendLinked = u.sendLinked;
    for (int b = 0; b <= u.Last(bands); ++b) {
        std::array<quint8, kBandBytes> before{};
        for (int k = 0; k < kBandBytes; ++k) {
            // For channel 5, c is 1, so byte 1 of band 3 is at 615 + 12 + 1 = 628 and comes from
            // bands[kBandBytes * 3 + 1].
            before[std::size_t(k)] = Image(slot, tables[k] + 4 * b + c);
            Image(slot, tables[k] + 4 * b + c) = bands[std::size_t(kBandBytes * b + k)];
        }
        // A band the device did not acknowledge takes back its old bytes, and the bands after
        // it are not sent: the image keeps what the device holds.
        show(editViews, slot, channel, qint16(b));
        // If band 4 fails, bands 0 to 3 stay in the image as acknowledged, band 4 gets its old
        // bytes back and later bands were never written.
        if (send(slot, channel, qint16(b)) != 0) {
            for (int k = 0; k < kBandBytes; ++k)
                Image(slot, tables[k] + 4 * b + c) = before[std::size_t(k)];
            show(editViews, slot, channel, qint16(b));
            PlotCurves::RefreshChannelPlot(curves, slot, channel);
            // Tells the caller where the upload stopped, for FinishAeqPeq to go on from. It is not
            // written on success or when the guard refuses, so the caller has to preset it.
            if (notTaken) *notTaken = b;
            return false;
        }
        // Linked channels follow band by band, each only after the device has acknowledged it for
        // this channel.
        sendLinked(curves, slot, channel, qint16(b));
        FilterMath::CalcPeqBandResponse(curves, slot, channel, qint16(b));
    }
    MarkChannel(slot, channel);
    PlotCurves::RefreshChannelPlot(curves, slot, channel);
    return true;
}

bool FinishAeqFir(const ToolSession& tool, PlotCurves::CurveStore& curves,
                  BlockCommands::EditViews* editViews, qint16 slot, qint16 channel,
                  std::span<const qint32> codes) {
    if (!ToolGuard(tool, slot) || channel != tool.AeqChannel || !ValidOutput(slot, channel))
        return false;
    const int o = channel - 4;
    const std::size_t n = std::min<std::size_t>(codes.size(), DeviceTables::kFirTapCount);
    const DeviceTables::FirTapRecord& rec =
        DeviceTables::FirTaps[std::size_t(DeviceTables::FirTapIndex(slot, o))];
    // Compares the taps, count and type that StoreAeqFirTaps would have written, so an upload held
    // only in part does not pass as complete. An empty one never does.
    bool held = n > 0 && rec.Taps == AeqFirTaps(codes) &&
                Image(slot, kFirTapCountHigh + o) == quint8(n >> 8) &&
                Image(slot, kFirTapCountLow + o) == quint8(n & 0xFF) &&
                Image(slot, kFirType + o) == kFirTypeStoredTaps;
    // Stops at the first byte of the name that differs.
    for (int k = 0; k < P::kFirNameLength && held; ++k)
        held = Image(slot, DeviceTables::TableByte(P::kFirNames, o, k)) == ToolFirNameByte(k);
    if (!held) return false;
    E::LoadOutputFir(curves, editViews, slot, channel);
    MarkChannel(slot, channel);
    return true;
}

bool FinishAeqPeq(const ToolSession& tool, PlotCurves::CurveStore& curves, qint16 slot,
                  qint16 channel, std::span<const quint8> bands, int notTaken) {
    if (!ToolGuard(tool, slot) || channel != tool.AeqChannel || channel < 0 || channel > 7)
        return false;
    const PeqUpload u(slot, channel);
    // Compares the whole upload before anything is done, so a single differing byte leaves the
    // linked channels, curves and flag untouched.
    for (int b = 0; b <= u.Last(bands); ++b)
        for (int k = 0; k < kBandBytes; ++k)
            if (Image(slot, u.tables[k] + 4 * b + u.c) != bands[std::size_t(kBandBytes * b + k)])
                return false;
    // Bands before notTaken had these two steps in LoadAeqPeq already. With notTaken 4 and ten
    // bands, 4 to 9 are done here; a negative value starts from band 0.
    for (int b = std::max(notTaken, 0); b <= u.Last(bands); ++b) {
        u.sendLinked(curves, slot, channel, qint16(b));
        FilterMath::CalcPeqBandResponse(curves, slot, channel, qint16(b));
    }
    // LoadAeqPeq returned before this step when a band failed, so the flag is set here.
    MarkChannel(slot, channel);
    PlotCurves::RefreshChannelPlot(curves, slot, channel);
    return true;
}

}  // namespace WizardRequests
