// Channel blocks: mute (with master mute), polarity, gain, and the input gate and DLF.
#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/blockcmd/blockpattern.h"
#include "rackpilot/blockcmd/blocktexts.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/hooks.h"

namespace BlockCommands {
namespace {
namespace PF = DeviceTables::ProgramField;

constexpr qint16 kPageElement = 8;  // the shown channel's own mute button and fader
constexpr int kGroupCount = 8;
constexpr quint8 kNeutralGroupGain = 120;  // 0 dB
// Start offsets, one per field; the input number is added to reach an input's byte, so
// kGateThreshold + 2 belongs to input 2.
constexpr std::array<int, 3> kGateBytes = {PF::kGateThreshold, PF::kGateRelease, PF::kGateAttack};
constexpr std::array<int, 4> kDlfBytes = {PF::kLoudnessLow, PF::kLoudnessHigh, PF::kLoudnessSpeed2,
                                          PF::kLoudnessSpeed};

// Channel numbers 9 and 10 both stand for the device's single master mute setting, so either one
// reads and shows the same value.
bool IsMasterMute(qint16 channel) { return channel == 9 || channel == 10; }

// The byte holding the channel's mute or polarity bit and the bit's position in it.
struct BitField {
    int Byte;
    int Bit;
};
// Channels of one side share a byte, with SideIndex as the bit position, so a change has to touch
// a single bit and leave its neighbours as they are.
BitField ChannelBit(qint16 channel, int inputByte, int outputByte) {
    return {IsInput(channel) ? inputByte : outputByte, SideIndex(channel)};
}
BitField MuteBit(qint16 channel) { return ChannelBit(channel, PF::kInputMute, PF::kOutputMute); }
BitField PolarityBit(qint16 channel) {
    return ChannelBit(channel, PF::kInputPolarity, PF::kOutputPolarity);
}

// Gain bytes of a channel: high, low.
std::array<int, 2> GainBytes(qint16 channel) {
    // The results are finished image positions with the channel's index already added; callers
    // rely on high standing at index 0 and low at 1.
    const bool input = IsInput(channel);
    const int i = SideIndex(channel);
    return {(input ? PF::kInputGainHigh : PF::kOutputGainHigh) + i,
            (input ? PF::kInputGainLow : PF::kOutputGainLow) + i};
}

// SendMute uses a third code, 2, for the master mute.
quint8 SideCode(qint16 channel) { return IsInput(channel) ? 0 : 1; }

// Sends the message without guards or a button update, so linked channels can use it without
// disturbing the page.
qint16 SendPolarityCommand(qint16 device, qint16 channel, qint16 bit) {
    return Send(device, DeviceLink::CmdPolarity,
                {SideCode(channel), quint8(SideIndex(channel)), quint8(bit)});
}

// Asks for each of the groups 0 to 7 whether the input belongs to it and redraws those that say
// yes; the fallback answer false leaves a group alone.
void RefreshGroupWindows(const ServiceHooks& services, qint16 device, qint16 input) {
    for (qint16 g = 0; g < kGroupCount; ++g)
        if (Hooks::CallOr(false, services.GroupHasMember, "BlockCommands::Services.GroupHasMember",
                          g, device, input))
            Hooks::Call(services.RefreshGroupWindow, "BlockCommands::Services.RefreshGroupWindow",
                        g);
}
}  // namespace

// ---- Mute

qint16 SendMute(const ServiceHooks& services, EditViews* views, qint16 device, qint16 channel) {
    // Sends the state already stored, so the new bit or master setting has to be written before
    // the call. A bad slot or an unknown channel yields -1 with nothing shown or sent.
    if (!IsSlot(device)) return -1;
    quint8 p1 = 0, p2 = 0;
    qint16 value = 0;
    if (IsInput(channel) || IsOutput(channel)) {
        const BitField f = MuteBit(channel);
        value = BitBytes::GetBit(f.Bit, Image(device)[f.Byte]);
        p1 = SideCode(channel);
        p2 = quint8(SideIndex(channel));
    } else if (IsMasterMute(channel)) {
        value = Settings(device)[DeviceTables::SettingsField::kMasterMute];
        // p2 stays 0, as the master mute has no channel index.
        p1 = 2;
    } else {
        return -1;
    }
    // The windows are updated ahead of the send and do not depend on its result.
    ShowMuteState(services, views, device, channel, value);
    return Send(device, DeviceLink::CmdMute, {p1, p2, quint8(value)});
}

void ApplyMuteToLinkedChannels(const ServiceHooks& services, EditViews* views, qint16 device,
                               qint16 channel) {
    for (qint16 k : LinkedChannels(device, channel)) {
        const BitField from = MuteBit(channel);
        // Both bits are addressed in the source's byte, so this counts on linked channels lying on
        // the same side. With side indexes 0 and 2, bit 0 is copied onto bit 2 before SendMute
        // reads it back for k.
        CopyBit(Image(device)[from.Byte], from.Bit, MuteBit(k).Bit);
        SendMute(services, views, device, k);
    }
}

void SyncMuteFromDevice(const ServiceHooks& services, EditViews* views, qint16 device,
                        const DeviceTables::ProgramImage& received, qint16 channel) {
    if (!SyncAllowed(device) || !(IsInput(channel) || IsOutput(channel))) return;
    const BitField f = MuteBit(channel);
    if (!TakeOverBit(device, received, f.Byte, f.Bit)) return;
    // Calls ShowMuteState and not SendMute, so a state that came from the device is not sent
    // straight back to it.
    ShowMuteState(services, views, device, channel, BitBytes::GetBit(f.Bit, Image(device)[f.Byte]));
}

// Spreads one mute value over the tile, the edit window and the group windows. The value is passed
// in because it comes from a program bit for a channel but from the settings for the master mute.
void ShowMuteState(const ServiceHooks& services, EditViews* views, qint16 device, qint16 channel,
                   qint16 value) {
    const bool master = IsMasterMute(channel);
    if (!IsSlot(device) || !(master || IsInput(channel) || IsOutput(channel))) return;
    const DeviceEntry& entry = DeviceTables::DeviceTable[device];
    // The flags of the entry count as set at -1; an unlisted device gets no update, group windows
    // included.
    if (entry.Listed != -1) return;
    if (master) {
        // The tile is updated even while the edit window is closed, but a device may have none.
        if (DeviceSlots::DeviceTile* tile = DeviceSlots::TileOf(device))
            tile->SetMasterMuteStatus(value, CodeText(tile->Texts().OffOnNames, value));
    }
    if (entry.EditOpen == -1 && views) {
        const QString& mute = views->Texts().Mute;
        if (master) {
            views->ButtonStatus(EditButton::BtnMute, 9, value, mute);
            views->ButtonStatus(EditButton::BtnMute, 10, value, mute);
        } else {
            // Inputs are addressed by channel number, outputs by their index within the output
            // side.
            if (IsInput(channel))
                views->BlockInputCaption(channel, value, QStringLiteral("M"));
            else
                views->BlockOutputCaption(OutputIndex(channel), value, QStringLiteral("M"));
            views->ButtonStatus(EditButton::BtnMute, channel, value, mute);
            // The shown channel has a second button on its page, which would keep the old state
            // without this.
            if (IsShown(views, device, channel))
                views->ButtonStatus(EditButton::BtnMute, kPageElement, value, mute);
        }
    }
    // A non-zero answer holds back the group windows; the fallback 0 lets them refresh. This step
    // does not depend on the edit window being open.
    const qint16 groupRefresh = Hooks::CallOr(qint16(0), services.GroupRefreshActive,
                                              "BlockCommands::Services.GroupRefreshActive");
    if (groupRefresh == 0 && IsInput(channel)) RefreshGroupWindows(services, device, channel);
}

// ---- Polarity

qint16 SendPolarity(EditViews* views, qint16 device, qint16 channel) {
    // Button 0 is set below with no IsShown test, so the channel passed is expected to be the one
    // on the page.
    if (!IsSlot(device) || !(IsInput(channel) || IsOutput(channel))) return -1;
    const BitField f = PolarityBit(channel);
    const qint16 bit = BitBytes::GetBit(f.Bit, Image(device)[f.Byte]);
    OnWindow(views,
             [&](EditViews& v) { v.ButtonStatus(EditButton::BtnPolarity, 0, bit, v.Texts().Inv); });
    return SendPolarityCommand(device, channel, bit);
}

void ApplyPolarityToLinkedChannels(qint16 device, qint16 channel) {
    for (qint16 k : LinkedChannels(device, channel)) {
        const BitField from = PolarityBit(channel), to = PolarityBit(k);
        CopyBit(Image(device)[from.Byte], from.Bit, to.Bit);
        // Read back after the copy, so the message carries the target's new bit. As with mute,
        // source and target must share a byte.
        SendPolarityCommand(device, k, BitBytes::GetBit(to.Bit, Image(device)[to.Byte]));
    }
}

void SyncPolarityFromDevice(PlotCurves::CurveStore& curves, EditViews* views, qint16 device,
                            const DeviceTables::ProgramImage& received, qint16 channel) {
    if (!SyncAllowed(device) || !(IsInput(channel) || IsOutput(channel))) return;
    const BitField f = PolarityBit(channel);
    // The takeover stands first so that the image is updated even for a channel that is not on the
    // page; the button and the plot concern the shown channel alone.
    if (!TakeOverBit(device, received, f.Byte, f.Bit) || !IsShown(views, device, channel)) return;
    const qint16 value = BitBytes::GetBit(f.Bit, Image(device)[f.Byte]);
    OnWindow(views, [&](EditViews& v) {
        v.ButtonStatus(EditButton::BtnPolarity, 0, value, v.Texts().Inv);
    });
    PlotCurves::RefreshChannelPlot(curves, device, channel);
}

// ---- Gain

qint16 SendGain(qint16 device, qint16 channel) {
    // Gain goes out as the image holds it, so the two bytes have to be stored first.
    if (!IsSlot(device) || !(IsInput(channel) || IsOutput(channel))) return -1;
    const auto [high, low] = GainBytes(channel);
    const auto& image = Image(device);
    return Send(device, DeviceLink::CmdGain,
                {SideCode(channel), quint8(SideIndex(channel)), image[high], image[low]});
}

void ApplyGainToLinkedChannels(EditViews* views, qint16 device, qint16 channel) {
    for (qint16 k : LinkedChannels(device, channel)) {
        auto& image = Image(device);
        const auto from = GainBytes(channel), to = GainBytes(k);
        image[to[0]] = image[from[0]];
        image[to[1]] = image[from[1]];
        // Must follow the copy, since SendGain reads the target's bytes from the image.
        SendGain(device, k);
        OnWindow(views, [&](EditViews& v) { v.GainUpload(k, image[to[0]], image[to[1]]); });
    }
}

void SyncGainFromDevice(PlotCurves::CurveStore& curves, EditViews* views, qint16 device,
                        const DeviceTables::ProgramImage& received, qint16 channel) {
    if (!SyncAllowed(device) || !(IsInput(channel) || IsOutput(channel))) return;
    const auto bytes = GainBytes(channel);
    // Index 0 because the positions from GainBytes already include the channel; adding it again
    // would address a neighbour's bytes.
    if (!TakeOverBlock(device, received, 0, bytes)) return;
    const auto& image = Image(device);
    const auto high = bytes[0], low = bytes[1];  // plain locals: a lambda may capture them
    const bool shown = IsShown(views, device, channel);
    OnWindow(views, [&](EditViews& v) {
        v.GainUpload(channel, image[high], image[low]);
        // The channel's own fader is updated in either case, the page fader just for the shown
        // channel.
        if (shown) v.GainUpload(kPageElement, image[high], image[low]);
    });
    if (shown) PlotCurves::RefreshChannelPlot(curves, device, channel);
}

void ShowGroupGain(EditViews* views, qint16 device, qint16 channel) {
    if (!IsSlot(device) || !views) return;
    if (IsInput(channel)) {
        // Input numbers serve directly as offsets, one settings byte per input.
        const quint8 value = Settings(device)[DeviceTables::SettingsField::kGroupGain + channel];
        views->GainGroupText(channel, value);
        if (IsShown(views, device, channel)) views->GainGroupText(kPageElement, value);
    } else if (IsOutput(channel)) {
        // No group gain is read for an output, so the page shows the neutral value.
        views->GainGroupText(kPageElement, kNeutralGroupGain);
    }
}

// ---- Gate and DLF (inputs)

qint16 SendGate(qint16 device, qint16 input) {
    if (!IsSlot(device) || !IsInput(input)) return -1;
    const auto& image = Image(device);
    // The message order is attack, release, threshold, the reverse of kGateBytes, so that list
    // cannot simply be looped over here.
    return Send(device, DeviceLink::CmdGate,
                {quint8(input), image[PF::kGateAttack + input], image[PF::kGateRelease + input],
                 image[PF::kGateThreshold + input]});
}

void ApplyGateToLinkedChannels(qint16 device, qint16 input) {
    if (!IsInput(input)) return;
    ApplyBlockToLinked(device, input, kGateBytes, 0, [&](qint16 k) { SendGate(device, k); });
}

void SyncGateFromDevice(EditViews* views, qint16 device, const DeviceTables::ProgramImage& received,
                        qint16 input) {
    if (!SyncAllowed(device) || !IsInput(input)) return;
    // The image takes the bytes whether or not the input is on the page; the second test decides
    // just the redraw.
    if (TakeOverBlock(device, received, input, kGateBytes) && IsShown(views, device, input))
        ShowGate(views, device, input);
}

void ShowGate(EditViews* views, qint16 device, qint16 input) {
    if (!IsSlot(device) || !IsInput(input)) return;
    const auto& image = Image(device);
    OnWindow(views, [&](EditViews& v) {
        // kAmpGain is used without an input offset: whichever input is shown, the same byte goes
        // along with its gate values.
        v.GateUpload(image[PF::kGateThreshold + input], image[PF::kGateRelease + input],
                     image[PF::kGateAttack + input], image[PF::kAmpGain]);
    });
}

qint16 SendDlf(qint16 device, qint16 input) {
    if (!IsSlot(device) || !IsInput(input)) return -1;
    const auto& image = Image(device);
    return Send(device, DeviceLink::CmdDlf,
                {quint8(input), image[PF::kLoudnessLow + input], image[PF::kLoudnessHigh + input],
                 image[PF::kLoudnessSpeed2 + input], image[PF::kLoudnessSpeed + input]});
}

void ApplyDlfToLinkedChannels(qint16 device, qint16 input) {
    if (!IsInput(input)) return;
    // The callback runs SendDlf for a linked input k, which builds the message from k's own bytes
    // in the image.
    ApplyBlockToLinked(device, input, kDlfBytes, 0, [&](qint16 k) { SendDlf(device, k); });
}

void SyncDlfFromDevice(EditViews* views, qint16 device, const DeviceTables::ProgramImage& received,
                       qint16 input) {
    if (!SyncAllowed(device) || !IsInput(input)) return;
    if (TakeOverBlock(device, received, input, kDlfBytes) && IsShown(views, device, input))
        ShowDlf(views, device, input);
}

void ShowDlf(EditViews* views, qint16 device, qint16 input) {
    if (!IsSlot(device) || !IsInput(input)) return;
    const auto& image = Image(device);
    OnWindow(views, [&](EditViews& v) {
        // The window gets three of the four fields; kLoudnessSpeed is sent and copied to linked
        // inputs but not passed here.
        v.DlfUpload(image[PF::kLoudnessLow + input], image[PF::kLoudnessHigh + input],
                    image[PF::kLoudnessSpeed2 + input]);
    });
}

}  // namespace BlockCommands
