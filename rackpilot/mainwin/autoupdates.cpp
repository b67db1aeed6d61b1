/*
 * Brings the live settings and program of a device, and the windows that show them, in line with
 * what the amplifier now holds. CheckDeviceChanges reads both blocks and takes one of three ways:
 * a whole copy when the edit window is closed, a whole copy with a refilled window when another
 * program is current, or a field-by-field comparison when the program is the same. The field steps
 * compare received bytes with the live ones, so the live blocks must keep their old contents until
 * those steps are done. Group membership is checked afterwards, and a connected tool hears last.
 */
#include "rackpilot/mainwin/autoupdates.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <optional>
#include <ranges>
#include <span>

#include "platform/cp1252.h"
#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/blockcmd/blocktexts.h"
#include "rackpilot/blockcmd/editviews.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/devicememory.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/factorydefaults.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/memorymap.h"
#include "rackpilot/link/slotwindows.h"

namespace AutoUpdates {

const LanguageTexts& LiveViews::Texts() const {
    // Static, because the caller gets a reference that must outlive the call.
    static const LanguageTexts kNone;
    return kNone;
}

namespace {
namespace P = DeviceTables::ProgramField;
namespace S = DeviceTables::SettingsField;
using BitBytes::GetBit;

constexpr qint32 kOrange = 0x80FF;
constexpr qint32 kLightGrey = 0xC0C0C0;
constexpr int kGroupCount = 8;

DeviceTables::ProgramImage& Live(qint16 dev) { return DeviceTables::ProgramImages[dev]; }
DeviceTables::SettingsBlock& LiveSettings(qint16 dev) { return DeviceTables::DeviceSettings[dev]; }
bool EditOpen(qint16 dev) { return DeviceTables::DeviceTable[dev].EditOpen != 0; }

// The edit window's docked plot shows the selected channel on every page, the overview
// included, so it is redrawn whether or not that channel's page is shown.
void RefreshShownPlot(PlotCurves::CurveStore& curves, LiveViews& v, qint16 dev) {
    if (EditOpen(dev)) PlotCurves::RefreshChannelPlot(curves, dev, v.SelectedChannel(dev));
}

// Copies the listed bytes that differ from copy into live; true when any did.
bool TakeOver(std::span<quint8> live, std::span<const quint8> copy,
              std::initializer_list<int> offsets) {
    bool changed = false;
    for (int at : offsets) {
        // An offset beyond either block is skipped and does not count as a change.
        if (std::size_t(at) >= live.size() || std::size_t(at) >= copy.size()) continue;
        if (live[at] == copy[at]) continue;
        live[at] = copy[at];
        changed = true;
    }
    return changed;
}

// Copies the bytes base + step x k (k = 0..count-1) that differ; true when any did.
bool TakeOverRun(std::span<quint8> live, std::span<const quint8> copy, int base, int step,
                 int count) {
    bool changed = false;
    // The |= form still calls TakeOver after a first difference, so the rest of the run is copied
    // too; a short-circuiting || would stop there.
    for (int k = 0; k < count; ++k) changed |= TakeOver(live, copy, {base + step * k});
    return changed;
}

// Both blocks of one follow-up, read back from the device it follows.
struct ReceivedBlocks {
    DeviceTables::SettingsBlock Settings{};
    DeviceTables::ProgramImage Program{};
};

// The settings block and then the program block of dev; nullopt unless both reads succeeded
// (both are asked for either way).
std::optional<ReceivedBlocks> ReadBothBlocks(qint16 dev) {
    const auto settings = DeviceSlots::ReadSettingsCopy(dev);
    const auto program = DeviceSlots::ReadProgramCopy(dev);
    if (!settings || !program) return std::nullopt;
    return ReceivedBlocks{*settings, *program};
}

void TakeOverWhole(qint16 dev, const ReceivedBlocks& received) {
    LiveSettings(dev) = received.Settings;
    Live(dev) = received.Program;
}

void ReadChangedFirTaps(const DeviceSlots::CurveStoreHooks& curves, qint16 dev, quint8 tapBits) {
    // Bit k stands for output channel 4 + k; tapBits 5 reads the taps of channels 4 and 6.
    for (int k = 0; k < 4; ++k)
        if (GetBit(k, tapBits) == 1) DeviceSlots::ReadFirTaps(curves, dev, qint16(4 + k));
}

// Re-applies the group to member channels whose group bit is clear in the live settings, so it has
// to run after the received settings were taken over. SyncGroupChannel sets that bit; if a later
// group also contains the channel, its list is refreshed but the channel is not synced again.
void GroupCheck(LiveViews& v, qint16 dev) {
    for (qint16 g = 0; g < kGroupCount; ++g) {
        if (!v.GroupInUse(g)) continue;
        for (qint16 ch = 0; ch < 4; ++ch) {
            // Members are numbered through the devices, four to each: device 3, channel 2 is
            // member 14.
            const qint16 m = qint16(dev * 4 + ch);
            if (!v.GroupMember(g, m)) continue;
            if (GetBit(ch, LiveSettings(dev)[S::kDeviceGroupBits]) == 0) {
                v.SetChannelConflict(m, 0);
                // SyncGroupChannel takes non-const references, so it gets copies and the loop
                // counters stay out of its reach.
                qint16 group = g, device = dev, channel = ch;
                SyncGroupChannel(v, group, device, channel);
            }
            v.RefreshGroupList(g, dev);
        }
    }
}

struct ToolChange {
    bool Notice = false, FlagA = false, FlagB = false;
};

// Which of the tool channel's bypass or mode settings the fresh program changes.
ToolChange CheckToolChannel(LiveViews& v, qint16 dev, const DeviceTables::ProgramImage& received) {
    ToolChange t;
    if (v.AeqConnected() != -1 || dev != v.AeqDevice()) return t;
    const qint16 ch = v.AeqChannel();
    const auto bitDiffers = [dev, &received](int at, int bit) {
        return GetBit(bit, Live(dev)[at]) != GetBit(bit, received[at]);
    };
    const auto bypass = [&t] { t = {true, true, false}; };
    if (ch >= 0 && ch <= 3) {
        if (bitDiffers(P::kInputPeqBypass, ch)) bypass();
    } else if (ch >= 4 && ch <= 7) {
        const int o = ch - 4;
        // A changed EQ or crossover mode outranks the bypass bits: the notice then carries FlagB
        // alone, even if a bypass changed as well.
        if (bitDiffers(P::kOutputEqMode, o) ||
            Live(dev)[P::kXoverMode + o] != received[P::kXoverMode + o]) {
            t = {true, false, true};
        } else {
            if (bitDiffers(P::kOutputPeqBypass, o)) bypass();
            if (bitDiffers(P::kFirBypass, o)) bypass();
        }
    }
    return t;
}

void SendToolNotice(LiveViews& v, qint16 dev, const ToolChange& t) {
    if (!t.Notice || v.AeqConnected() != -1 || dev != v.AeqDevice()) return;
    // Written before the tool is notified, so the data is in place when the notice arrives.
    v.WriteBinIni(v.AeqDevice(), v.AeqChannel());
    // FlagA counts 1 and FlagB 2, so a bypass change sends 1 and a mode change sends 2.
    const qint16 flags = qint16((t.FlagA ? 1 : 0) + (t.FlagB ? 2 : 0));
    quint8 reply5 = 0;
    v.NotifyTool(v.AeqDevice(), flags, reply5);
    const QString path = v.HandOverPath();
    // The reply starts at 0, so the hand-over file stays in place unless the answer is 1.
    if (reply5 == 1 && !path.isEmpty() && QFile::exists(path)) QFile::remove(path);
}

void FollowProgramChange(PlotCurves::CurveStore& curves, LiveViews& v, qint16 dev,
                         const ReceivedBlocks& received, quint8 tapBits) {
    // With another program current a comparison by field has no use; both blocks are replaced
    // first, and the refreshes below read them.
    TakeOverWhole(dev, received);
    ReadChangedFirTaps(curves.DeviceHooks, dev, tapBits);
    DeviceSlots::RefreshTileName(dev);
    DeviceSlots::RefreshTileStatus(dev);
    {
        // The guard lasts for this block, which covers refilling the window and redrawing the
        // plot.
        const DeviceLink::NoSend quiet(DeviceLink::NoSend::End::Clear);
        v.RefreshDeviceView(dev);
        v.FillEditWindow(dev);  // the selected channel, shown in the plot on every page
        RefreshShownPlot(curves, v, dev);
    }
    // The low seven bits hold the program number from 0, shown from 1: a byte of 132 gives P5.
    const int program = (LiveSettings(dev)[S::kCurrentProgram] & 127) + 1;
    const QString programCaption =
        QStringLiteral(" - P%1: %2").arg(program).arg(DeviceSlots::GetProgramName(dev));
    v.SetProgramCaption(dev, programCaption);
    v.SetEditCaption(dev, DeviceTables::DeviceTable[dev].Name + QStringLiteral(" - ") +
                              v.LinkCaption(dev) + programCaption);
}

ToolChange FollowSameProgram(PlotCurves::CurveStore& curves,
                             const BlockCommands::ServiceHooks& blockServices, LiveViews& v,
                             qint16 dev, const ReceivedBlocks& received, quint8 tapBits) {
    // Must stay first: the steps below overwrite the modes it compares.
    const ToolChange tool = CheckToolChannel(v, dev, received.Program);
    // EQ modes are synced before the guard below exists, and ahead of the bands and filters that
    // SyncProgramFromDevice handles.
    for (qint16 o = 0; o < 4; ++o) {
        const qint16 bit = GetBit(o, received.Program[P::kOutputEqMode]);
        if (GetBit(o, Live(dev)[P::kOutputEqMode]) != bit)
            BlockCommands::SyncEqModeFromDevice(curves, blockServices, v.EditWindow(), dev,
                                                qint16(4 + o), bit);
    }
    {
        const DeviceLink::NoSend quiet(DeviceLink::NoSend::End::Clear);
        for (qint16 o = 0; o < 4; ++o) {
            const quint8 mode = received.Program[P::kXoverMode + o];
            if (Live(dev)[P::kXoverMode + o] == mode) continue;
            Live(dev)[P::kXoverMode + o] = mode;  // the field-by-field steps read the new mode
            v.SyncCrossoverFromDevice(dev, received.Program, qint16(4 + o), mode);
        }
    }
    ReadChangedFirTaps(curves.DeviceHooks, dev, tapBits);
    {
        const DeviceLink::NoSend quiet(DeviceLink::NoSend::End::Clear);
        qint16 device = dev;
        // Settings go before the program, because SyncProgramFromDevice takes the current program
        // number from the live settings.
        SyncSettingsFromDevice(blockServices, v, device, received.Settings);
        SyncProgramFromDevice(curves, blockServices, v, device, received.Program);
        RefreshShownPlot(curves, v, dev);
    }
    return tool;
}

void LockButton(LiveViews& v, qint16 index, quint8 value, const char* onKey, const char* offKey) {
    // 1 counts as locked; other values show the unlocked look.
    if (value == 1)
        v.SetLockButton(index, kOrange, v.Texts().Table.Text(onKey));
    else
        v.SetLockButton(index, kLightGrey, v.Texts().Table.Text(offKey));
}

// Link byte (1027 / 1028) and link switch (1029 / 1030) of one side: the ProgramListRecord link
// modes, the switch and the link control.
void FollowLinks(LiveViews& v, qint16 dev, const DeviceTables::ProgramImage& received,
                 qint16 side) {
    const int linkAt = P::kInputLink + side;
    const int switchAt = P::kLinkFlag1 + side;
    // Link byte and switch are taken over in two separate statements, so a changed link byte does
    // not keep the switch from being copied.
    const bool linkChanged = TakeOver(Live(dev), received, {linkAt});
    const bool switchChanged = TakeOver(Live(dev), received, {switchAt});
    if (linkChanged) {
        // The link byte holds one bit pair per channel, and LinkMode lists side 0 before side 1:
        // channel 2 of side 1 goes to entry 6.
        for (int ch = 0; ch < 4; ++ch)
            DeviceTables::ProgramLists[dev].LinkMode[side * 4 + ch] =
                BitBytes::GetBitPair(ch, Live(dev)[linkAt]);
    }
    if (!linkChanged && !switchChanged) return;
    const auto& names = v.Texts().OffOnNames;
    // Nothing is linked when the byte is 0, so the control shows off and is disabled whatever
    // switch value arrived.
    if (Live(dev)[linkAt] == 0) {
        Live(dev)[switchAt] = 0;
        v.LinkGainStatus(side, 0, names[0]);
        v.LinkGainEnabled(side, false);
    } else {
        const quint8 s = Live(dev)[switchAt];
        v.LinkGainEnabled(side, true);
        // A switch value without an entry in the on/off names shows as on.
        v.LinkGainStatus(side, s, names[s == 0 ? 0 : 1]);
    }
    v.LinkUpload(side, Live(dev)[linkAt], DeviceTables::DeviceTable[dev].ModelCode);
}

void FollowBlocks(PlotCurves::CurveStore& curves, const BlockCommands::ServiceHooks& blockServices,
                  LiveViews& v, qint16 dev, const DeviceTables::ProgramImage& received) {
    using namespace BlockCommands;
    // Channels 0..3 are inputs and 4..7 outputs. Gain, mute and polarity cover all eight; the
    // other loops cover the side that has the block.
    EditViews* const window = v.EditWindow();
    for (qint16 ch = 0; ch < 8; ++ch) SyncGainFromDevice(curves, window, dev, received, ch);
    for (qint16 ch = 0; ch < 8; ++ch) SyncMuteFromDevice(blockServices, window, dev, received, ch);
    for (qint16 ch = 0; ch < 8; ++ch) SyncPolarityFromDevice(curves, window, dev, received, ch);
    for (qint16 ch = 0; ch < 4; ++ch) SyncGateFromDevice(window, dev, received, ch);
    for (qint16 ch = 4; ch < 8; ++ch) SyncDelayFromDevice(window, dev, received, ch);
    for (qint16 ch = 4; ch < 8; ++ch) SyncCompressorFromDevice(window, dev, received, ch);
    for (qint16 ch = 0; ch < 4; ++ch)
        SyncInputPeqBypassFromDevice(curves, window, dev, received, ch);
    for (qint16 ch = 4; ch < 8; ++ch) {
        SyncOutputPeqBypassFromDevice(curves, window, dev, received, ch);
        SyncTargetPeqBypassFromDevice(curves, window, dev, received, ch);
    }
    for (qint16 ch = 0; ch < 4; ++ch) SyncDlfFromDevice(window, dev, received, ch);
    for (qint16 ch = 4; ch < 8; ++ch) SyncPeakLimiterFromDevice(window, dev, received, ch);
    // Samples the live load bytes before and after the speaker drive sync. The arrays compare by
    // value, so the scales are refreshed once, even when several outputs changed.
    const auto loads = [dev] {
        return std::array{Live(dev)[P::kOutputModes], Live(dev)[P::kOutputModes + 1]};
    };
    const auto before = loads();
    for (qint16 o = 0; o < 4; ++o) SyncSpeakerDriveFromDevice(window, dev, received, o);
    // Meter scales and threshold units in watts depend on the load: a load the amplifier
    // reports relabels them, as a load chosen in the window does.
    if (loads() != before) v.RefreshMeterScales(dev);
}

void FollowCrossover(LiveViews& v, qint16 dev, const DeviceTables::ProgramImage& received,
                     qint16 o) {
    const qint16 ch = qint16(4 + o);
    // Reads the live mode, which FollowSameProgram has already set to the received one; the choice
    // of fields below depends on that.
    const quint8 mode = Live(dev)[P::kXoverMode + o];
    if (mode == 0 || mode == 1) {
        v.SyncHpLpFromDevice(dev, received, ch, 0);
        v.SyncHpLpFromDevice(dev, received, ch, 1);
        // Both lists are named variables because an initializer_list does not own its elements;
        // the arrays behind them live until the end of this block. Mode 0 compares five FIR bytes
        // of the output, mode 1 also its frequencies, attenuation and window. The FIR is
        // calculated again if one of them differs.
        std::initializer_list<int> iirFir = {P::kFirTapCountHigh + o, P::kFirTapCountLow + o,
                                             P::kFirLatencyHigh + o, P::kFirLatencyLow + o,
                                             P::kFirType + o};
        std::initializer_list<int> firIir = {
            P::kFirTapCountHigh + o, P::kFirTapCountLow + o, P::kFirLatencyHigh + o,
            P::kFirLatencyLow + o,   P::kFirType + o,        P::kFirFreq1 + o,
            P::kFirFreq1 + 4 + o,    P::kFirFreq2 + o,       P::kFirFreq2 + 4 + o,
            P::kFirAttenuation + o,  P::kFirWindow + o};
        if (TakeOver(Live(dev), received, mode == 0 ? iirFir : firIir)) v.CalcOutputFir(dev, ch);
    } else if (mode == 2) {
        v.SyncFirHpLpFromDevice(dev, received, ch);
    }
    // Comes after the live bytes are updated, and just for the channel on show.
    if (v.ShownChannel(dev) == ch) v.ShowCrossover(dev, ch);
}

}  // namespace

// Entry point for a reported change. The updating sign is switched on first and has to be switched
// off on each way out, the early returns included.
void CheckDeviceChanges(PlotCurves::CurveStore& curves,
                        const BlockCommands::ServiceHooks& blockServices, LiveViews& v, qint16 dev,
                        const DeviceChanges& changes) {
    // Slot 0 and numbers beyond the table are refused here, since the helpers index the device
    // arrays unchecked.
    const bool valid = dev >= 1 && dev < DeviceTables::kSlotCount;
    v.ShowGuiUpdating(true);
    std::optional<ReceivedBlocks> received;
    if (valid && changes.SettingsChanged) received = ReadBothBlocks(dev);
    // Without both blocks freshly read from this device nothing is taken over. The taps byte 49
    // names are read straight into the device's own table (a device reporting only new taps sets
    // bit 2 alone); on a device that dropped, those reads fail and change nothing.
    if (!received) {
        if (valid) {
            ReadChangedFirTaps(curves.DeviceHooks, dev, changes.TapBits);
            RefreshShownPlot(curves, v, dev);
        }
        v.ShowGuiUpdating(false);
        return;
    }
    // Uses the received program number, because the live settings still hold the previous one.
    DeviceSlots::ReadStoredProgramName(dev, qint16(received->Settings[S::kCurrentProgram] & 127));

    // No controls are open to refresh one by one, so the blocks are copied whole. The group check
    // comes after the copy, since it reads the live group bits.
    if (!EditOpen(dev)) {
        TakeOverWhole(dev, *received);
        ReadChangedFirTaps(curves.DeviceHooks, dev, changes.TapBits);
        DeviceSlots::RefreshTileName(dev);
        GroupCheck(v, dev);
        DeviceSlots::RefreshTileStatus(dev);
        v.ShowGuiUpdating(false);
        return;
    }

    ToolChange tool;
    // XOR leaves the differing bits and 127 drops bit 7: 5 and 133 count as the same program, 5
    // and 6 do not. It has to be worked out before either follow-up overwrites the live number.
    const bool programChanged =
        ((LiveSettings(dev)[S::kCurrentProgram] ^ received->Settings[S::kCurrentProgram]) & 127) !=
        0;
    // On a program change the tool result stays empty, so SendToolNotice below returns at once.
    if (programChanged)
        FollowProgramChange(curves, v, dev, *received, changes.TapBits);
    else
        tool = FollowSameProgram(curves, blockServices, v, dev, *received, changes.TapBits);

    GroupCheck(v, dev);
    if (EditOpen(dev))
        for (qint16 ch = 0; ch < 4; ++ch)
            SlotWindows::SyncChannelToggle(DeviceSlots::Views, dev, ch);
    BlockCommands::UpdateLatencyAlignment(v.EditWindow(), dev);
    // The notice goes out after the live blocks and the group check are complete.
    SendToolNotice(v, dev, tool);
    v.ShowGuiUpdating(false);
}

// Puts the group's gain, mute and PEQ bands on one channel and records the membership in the
// device's settings. The order matters: the band mask is stored before SendChannelGroupBytes,
// which is told just the slot and channel, and the group bit is set before the device's group byte
// is sent.
void SyncGroupChannel(LiveViews& v, qint16& group, qint16& device, qint16& channel) {
    // Copied first, so the target stays the same if a call below changes the caller's variables.
    const qint16 g = group, dev = device, ch = channel;
    v.SendChannelGain(g, dev, ch);
    v.SendChannelMute(g, dev, ch);
    auto& settings = LiveSettings(dev);
    // The mask is split: its high byte lies at the channel's offset, its low byte four further on.
    // High 0x0F and low 0xF0 give 0x0FF0.
    quint16 mask =
        quint16(settings[S::kGroupBandMasks + 4 + ch] | (settings[S::kGroupBandMasks + ch] << 8));
    // The count is held to 0..12, the bands the mask covers. With n = 3 bits 0..2 are set and
    // 3..11 cleared, so 0x0FF0 becomes 0x0007; bits 12..15 keep their value.
    const qint16 n = std::clamp<qint16>(v.GroupPeqCount(g), 0, 12);
    for (qint16 b = 0; b < n; ++b) {
        // The bit is set even when the band cannot be applied to this channel right now.
        mask |= quint16(1u << b);
        if (v.CanApplyToChannel(g, dev, ch)) v.ApplyChannelPeqBand(g, dev, ch, b);
    }
    for (qint16 b = n; b < 12; ++b) mask &= quint16(~(1u << b));
    settings[S::kGroupBandMasks + 4 + ch] = quint8(mask & 0xFF);
    settings[S::kGroupBandMasks + ch] = quint8(mask >> 8);
    if (v.CanApplyToChannel(g, dev, ch)) v.SendChannelPeqEnable(g, dev, ch);
    v.SendChannelGroupBytes(dev, ch);
    if (EditOpen(dev)) SlotWindows::SyncChannelToggle(DeviceSlots::Views, dev, ch);
    // A channel already marked as grouped causes no further device group byte to be sent.
    if (GetBit(ch, settings[S::kDeviceGroupBits]) == 0) {
        BitBytes::SetBit(ch, 1, settings[S::kDeviceGroupBits]);
        v.SendDeviceGroupByte(dev);
    }
}

// Takes over the settings block field by field and refreshes the control of a field that differs.
// What has no control of its own here arrives with the whole copy at the end.
void SyncSettingsFromDevice(const BlockCommands::ServiceHooks& blockServices, LiveViews& v,
                            qint16& device, const DeviceTables::SettingsBlock& received) {
    const qint16 dev = device;
    auto& live = LiveSettings(dev);
    if (TakeOverRun(live, received, S::kDeviceName, 1, S::kDeviceNameLength))
        DeviceSlots::RefreshTileName(dev);
    if (TakeOver(live, received, {S::kMasterMute}))
        BlockCommands::ShowMuteState(blockServices, v.EditWindow(), dev, 9, live[S::kMasterMute]);
    BlockCommands::SyncNoiseGeneratorFromDevice(v.EditWindow(), dev, received);
    // TakeOver stands first in the condition, so the lock byte is copied even while AdminState is
    // not 0; just the button and the lock state of the window wait for it.
    if (TakeOver(live, received, {S::kUiLock}) && DeviceTables::ProgramLists[dev].AdminState == 0) {
        LockButton(v, EditToolbar::UiLock, live[S::kUiLock], "StrUnLockGUI", "StrLockGUI");
        v.ApplyModelAndLockState(dev);
    }
    if (TakeOver(live, received, {S::kFrontPanelLock}))
        LockButton(v, EditToolbar::FrontPanelLock, live[S::kFrontPanelLock], "StrunLockPanel",
                   "StrLockPanel");
    for (qint16 ch = 0; ch < 4; ++ch)
        if (TakeOver(live, received, {S::kGroupGain + ch}) && EditOpen(dev))
            BlockCommands::ShowGroupGain(v.EditWindow(), dev, ch);
    for (qint16 ch = 0; ch < 4; ++ch) {
        const int high = S::kGroupBandMasks + ch, low = S::kGroupBandMasks + 4 + ch;
        // Both halves of the mask are compared together, so a change in both syncs the toggle
        // once.
        if (live[high] == received[high] && live[low] == received[low]) continue;
        live[high] = received[high];
        live[low] = received[low];
        if (EditOpen(dev)) SlotWindows::SyncChannelToggle(DeviceSlots::Views, dev, ch);
    }
    for (int ch = 0; ch < 4; ++ch) {
        const qint16 bit = GetBit(ch, received[S::kDeviceGroupBits]);
        // SetBit is given 1 to set a bit and -1 to clear it, not 0.
        if (GetBit(ch, live[S::kDeviceGroupBits]) != bit)
            BitBytes::SetBit(ch, bit == 1 ? 1 : -1, live[S::kDeviceGroupBits]);
    }
    BlockCommands::SyncStandbyFromDevice(v.EditWindow(), dev, received);
    // Must stay last: an earlier copy would make the comparisons above find no difference, and the
    // controls would keep their old values.
    live = received;
}

// Takes over the program block of the current program in the same way: fields with a control are
// compared and shown, the rest is copied at the end. The crossover modes are expected to be live
// already, as the FIR bypass and crossover steps select by them.
void SyncProgramFromDevice(PlotCurves::CurveStore& curves,
                           const BlockCommands::ServiceHooks& blockServices, LiveViews& v,
                           qint16& device, const DeviceTables::ProgramImage& received) {
    const qint16 dev = device;
    auto& live = Live(dev);
    auto& record = DeviceTables::ProgramLists[dev];

    bool anyName = false;
    for (qint16 ch = 0; ch < 8; ++ch) {
        // The characters of four names are interleaved, hence the step of 4: output channel 6
        // starts at kOutputNames + 2 and goes on at + 6, + 10.
        const int base = ch < 4 ? P::kInputNames + ch : P::kOutputNames + ch - 4;
        if (!TakeOverRun(live, received, base, 4, P::kChannelNameLength)) continue;
        // Read after the new bytes are live; a name that did not differ keeps its recorded text.
        record.ChannelNames[ch] = v.ChannelName(dev, ch);
        anyName = true;
    }
    if (anyName) v.ShowChannelNames(dev);

    FollowLinks(v, dev, received, 0);
    FollowLinks(v, dev, received, 1);
    FollowBlocks(curves, blockServices, v, dev, received);

    for (qint16 b = 0; b < 2; ++b) {
        const qint16 bit = GetBit(b, received[P::kInputSource]);
        if (GetBit(b, live[P::kInputSource]) == bit) continue;
        BitBytes::SetBit(b, bit == 1 ? 1 : -1, live[P::kInputSource]);
        BlockCommands::ShowInputSource(v.EditWindow(), dev, b);
    }
    if (TakeOverRun(live, received, P::kOutputSource, 1, 4))
        BlockCommands::ShowOutputSources(v.EditWindow(), dev);
    for (qint16 o = 0; o < 4; ++o) {
        for (qint16 a = 0; a < 2; ++a) {
            // The matrix bytes run by output within each input, while RoutSetValues counts by
            // input within each output: output 2, input 1 is byte 6 but point 5. Bit 7 is passed
            // apart from the seven-bit value.
            const int at = P::kMixMatrix + o + 4 * a;
            if (!TakeOver(live, received, {at})) continue;
            v.RoutSetValues(qint16(2 * o + a), quint8(live[at] & 127), GetBit(7, live[at]));
            BlockCommands::ShowRoutingPoint(v.EditWindow(), dev, a, o);
        }
    }
    for (qint16 ch = 0; ch < 4; ++ch)
        for (qint16 b = 0; b < P::kInPeqBands; ++b)
            BlockCommands::SyncInputPeqBandsFromDevice(curves, v.EditWindow(), dev, received, ch,
                                                       b);
    for (qint16 ch = 4; ch < 8; ++ch)
        for (qint16 b = 0; b < P::kOutPeqBands; ++b)
            BlockCommands::SyncOutputPeqBandsFromDevice(curves, v.EditWindow(), dev, received, ch,
                                                        b);
    // The FIR bypass is followed for outputs in crossover mode 0 alone.
    for (qint16 o = 0; o < 4; ++o)
        if (live[P::kXoverMode + o] == 0) v.SyncFirBypassFromDevice(dev, received, qint16(4 + o));
    for (qint16 o = 0; o < 4; ++o) {
        const qint16 ch = qint16(4 + o);
        if (!TakeOverRun(live, received, P::kFirNames + o, 4, P::kFirNameLength)) continue;
        // The stored name is fetched after the live bytes changed; the window is updated just when
        // it shows this output.
        DeviceTables::FirTaps[DeviceTables::FirTapIndex(dev, o)].Name =
            DeviceSlots::GetFirName(dev, ch);
        if (v.ShownChannel(dev) == ch) DeviceSlots::ShowFirName(DeviceSlots::Views, dev, ch);
    }
    for (qint16 o = 0; o < 4; ++o) FollowCrossover(v, dev, received, o);
    // The amplifier's program number indexes its 50 memories; one beyond them names none.
    const int program = LiveSettings(dev)[S::kCurrentProgram] & 127;
    // The flag byte is copied before the range test, so it reaches the live program even when the
    // number names no memory.
    if (TakeOver(live, received, {P::kFlag}) && program < ProgramListRecord::kPrograms)
        record.ProgramFlags[program] = live[P::kFlag];
    if (TakeOver(live, received, {P::kAmpGain})) v.RefreshMeterScales(dev);
    // Last for the same reason as in SyncSettingsFromDevice: the steps above need the old bytes to
    // see a change.
    live = received;
}

}  // namespace AutoUpdates
