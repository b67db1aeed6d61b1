// Output dynamics and level: RMS compressor, peak limiter, hard limiter and makeup gain.
#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/blockcmd/blockpattern.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"

namespace BlockCommands {
namespace {
namespace PF = DeviceTables::ProgramField;

// Copy order of each block's bytes (the order the device command carries them).
constexpr std::array<int, 7> kCompressorBytes = {
    PF::kCompAttack, PF::kCompRelease, PF::kCompThreshold, PF::kCompRatio,
    PF::kCompKnee,   PF::kCompMakeup,  PF::kCompAuto};
// Like the compressor's table, this order serves both copying and sending, so reordering the
// entries changes the command's parameters.
constexpr std::array<int, 3> kPeakLimiterBytes = {PF::kPeakAttack, PF::kPeakRelease,
                                                  PF::kPeakThreshold};
constexpr std::array<int, 2> kHardLimiterBytes = {PF::kHardLimitLevel, PF::kHardLimitAttack};
constexpr std::array<int, 2> kMakeupBytes = {PF::kMakeupHigh, PF::kMakeupLow};
// Goes out as the first parameter of CmdGain, ahead of the output index.
constexpr quint8 kMakeupGainBlock = 3;  // gain command block of the makeup

// p1 = o, then the block's bytes in the order of `bases`.
qint16 SendBlock(qint16 device, qint16 channel, quint8 cmd, std::span<const int> bases) {
    // Returns -1 for a bad slot or a channel that is not an output; otherwise the bytes come from
    // the stored image, so changes must be stored there first.
    if (!IsSlot(device) || !IsOutput(channel)) return -1;
    const int o = OutputIndex(channel);
    const auto& image = Image(device);
    // Parameters beyond the block's bytes stay 0. The peak limiter on output 2 sends 2, attack,
    // release, threshold and four zeros; the compressor's seven bytes fill the array exactly.
    std::array<quint8, 8> p{quint8(o)};
    // The second condition keeps a longer table from writing past the eight parameters; bytes
    // beyond the seventh would be left out.
    for (std::size_t i = 0; i < bases.size() && i + 1 < p.size(); ++i)
        p[i + 1] = image[bases[i] + o];
    return Send(device, cmd, {p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]});
}

// Copies the block to the linked outputs and sends each one. The sender is a plain two-argument
// function that reads channel k's bytes from the image, so the copy has to come before the
// callback.
void ApplyBlock(qint16 device, qint16 channel, std::span<const int> bases,
                qint16 (*send)(qint16, qint16)) {
    if (!IsOutput(channel)) return;
    ApplyBlockToLinked(device, channel, bases, 0, [&](qint16 k) { send(device, k); });
}

// Takes the block over; true when the shown page is this channel's.
bool SyncBlock(EditViews* views, qint16 device, const DeviceTables::ProgramImage& received,
               qint16 channel, std::span<const int> bases) {
    // False here also keeps the editor unchanged while syncing is not allowed, even if the channel
    // is shown.
    if (!SyncAllowed(device) || !IsOutput(channel)) return false;
    // The result is not used: the return value depends on the shown page alone, so callers redraw
    // even when the received bytes equal the stored ones.
    TakeOverBlock(device, received, OutputIndex(channel), bases);
    return IsShown(views, device, channel);
}
}  // namespace

qint16 SendCompressor(qint16 device, qint16 channel) {
    // Seven block bytes follow the output index, in table order from attack to the auto flags.
    return SendBlock(device, channel, DeviceLink::CmdRmsCompressor, kCompressorBytes);
}
void ApplyCompressorToLinkedChannels(qint16 device, qint16 channel) {
    ApplyBlock(device, channel, kCompressorBytes, &SendCompressor);
}

// The editor is refreshed whenever the channel is shown, changed or not; it shows the channel's
// own output (the page's selected channel on every channel page).
void SyncCompressorFromDevice(EditViews* views, qint16 device,
                              const DeviceTables::ProgramImage& received, qint16 channel) {
    if (!SyncBlock(views, device, received, channel, kCompressorBytes)) return;
    const int o = OutputIndex(channel);
    const auto& image = Image(device);
    OnWindow(views, [&](EditViews& v) {
        // The editor takes threshold, ratio, knee, release, attack, makeup, auto flags, which is
        // not the command order. It gets the channel number, while the image is indexed by output;
        // swapping the two would read another output's bytes.
        v.RmsCmpUpload(device, channel, image[PF::kCompThreshold + o], image[PF::kCompRatio + o],
                       image[PF::kCompKnee + o], image[PF::kCompRelease + o],
                       image[PF::kCompAttack + o], image[PF::kCompMakeup + o],
                       image[PF::kCompAuto + o]);
    });
}

qint16 SendPeakLimiter(qint16 device, qint16 channel) {
    return SendBlock(device, channel, DeviceLink::CmdPeakLimiter, kPeakLimiterBytes);
}
void ApplyPeakLimiterToLinkedChannels(qint16 device, qint16 channel) {
    // Each linked output is sent through SendPeakLimiter, which checks the slot and channel again.
    ApplyBlock(device, channel, kPeakLimiterBytes, &SendPeakLimiter);
}

void SyncPeakLimiterFromDevice(EditViews* views, qint16 device,
                               const DeviceTables::ProgramImage& received, qint16 channel) {
    // SyncBlock has already taken the bytes over, so the image read below holds the received
    // values.
    if (!SyncBlock(views, device, received, channel, kPeakLimiterBytes)) return;
    const int o = OutputIndex(channel);
    const auto& image = Image(device);
    OnWindow(views, [&](EditViews& v) {
        // Threshold comes first and attack last, the reverse of the command's order.
        v.PeakLimiterUpload(device, channel, image[PF::kPeakThreshold + o],
                            image[PF::kPeakRelease + o], image[PF::kPeakAttack + o]);
    });
}

namespace {
// Has the two-argument form that ApplyBlock expects; the public SendHardLimiter takes a flag as
// well and could not be passed there.
qint16 SendHardLimiterBlock(qint16 device, qint16 channel) {
    return SendBlock(device, channel, DeviceLink::CmdHardLimiter, kHardLimiterBytes);
}
// Makeup does not use SendBlock because its block number stands before the output index, where
// SendBlock would put the index first.
qint16 SendMakeupBlock(qint16 device, qint16 channel) {
    if (!IsSlot(device) || !IsOutput(channel)) return -1;
    const int o = OutputIndex(channel);
    const auto& image = Image(device);
    return Send(
        device, DeviceLink::CmdGain,
        {kMakeupGainBlock, quint8(o), image[PF::kMakeupHigh + o], image[PF::kMakeupLow + o]});
}

// A sender and its link-group fan-out that act only while limiterFlag is non-zero.
qint16 SendFlagged(qint16 limiterFlag, qint16 (*send)(qint16, qint16), qint16 device,
                   qint16 channel) {
    // A zero flag returns the same -1 as a bad slot or channel, so the caller cannot tell these
    // cases apart.
    return limiterFlag == 0 ? qint16(-1) : send(device, channel);
}
void ApplyFlagged(qint16 limiterFlag, std::span<const int> bases, qint16 (*send)(qint16, qint16),
                  qint16 device, qint16 channel) {
    // With a zero flag nothing is copied either, so the linked outputs keep their stored bytes as
    // well as their device state.
    if (limiterFlag != 0) ApplyBlock(device, channel, bases, send);
}
}  // namespace

qint16 SendHardLimiter(qint16 device, qint16 channel, qint16 limiterFlag) {
    return SendFlagged(limiterFlag, &SendHardLimiterBlock, device, channel);
}
void ApplyHardLimiterToLinkedChannels(qint16 device, qint16 channel, qint16 limiterFlag) {
    // The flag is tested once for the whole link group; the inner sender runs without it.
    ApplyFlagged(limiterFlag, kHardLimiterBytes, &SendHardLimiterBlock, device, channel);
}

qint16 SendMakeup(qint16 device, qint16 channel, qint16 limiterFlag) {
    return SendFlagged(limiterFlag, &SendMakeupBlock, device, channel);
}
void ApplyMakeupToLinkedChannels(qint16 device, qint16 channel, qint16 limiterFlag) {
    // kMakeupBytes serves the copy between outputs; SendMakeupBlock names the same two fields
    // itself, so a change to one must be made in the other.
    ApplyFlagged(limiterFlag, kMakeupBytes, &SendMakeupBlock, device, channel);
}

}  // namespace BlockCommands
