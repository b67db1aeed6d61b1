/*
 * Carries the shared mute, gain and PEQ of a channel group from its record to the member channels
 * and to the windows. A group-wide send walks the reachable members and passes each one through
 * MemberSends to a per-channel function, which compares the group's value with the slot's stored
 * image or settings, and on a difference stores it, sends it and updates the open views. These
 * functions read the value from the record, so the caller must change the record first.
 * RefreshGroupWindow and CopyChannelPeqToGroup go the other way and take values from channels into
 * the record. The device tables are shared by all of this.
 */
#include "rackpilot/groups/grouping.h"

#include <algorithm>

#include "common/device/programimage.h"
#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/blockcmd/editviews.h"
#include "rackpilot/dspmath/filtermath.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/exchangeoutcome.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/lockrules.h"
#include "rackpilot/link/lostreply.h"
#include "rackpilot/link/slotwindows.h"
#include "rackpilot/mainwin/linkfailure.h"
#include "rackpilot/mainwin/liveviews.h"
#include "rackpilot/mainwin/lostreplywatch.h"

namespace Grouping {

namespace {
namespace PF = DeviceTables::ProgramField;
namespace SF = DeviceTables::SettingsField;
using BitBytes::GetBit;

constexpr int kLockPeq = 7;         // lock function number of the PEQ
constexpr qint32 kGrey = 0x646464;  // &HBBGGRR
constexpr qint32 kRed = 0x0000FF;
constexpr qint32 kYellow = 0x00FFFF;
constexpr qint32 kIdleBorder = 0x836352;

bool ValidGroup(qint16 g) { return g >= 0 && g < kGroupCount; }
bool ValidMember(qint16 s, qint16 i) {
    return s >= 1 && s < DeviceTables::kSlotCount && i >= 0 && i < DeviceTables::kChannelCount;
}
bool ValidBand(qint16 b) { return b >= 0 && b < GroupRecord::kBands; }
// Members, ChannelConflict and ChannelPeqOutOfStep are all indexed this way; ChannelWords is not.
int MemberIndex(qint16 s, qint16 i) { return s * DeviceTables::kChannelCount + i; }

DeviceTables::ProgramImage& Image(qint16 s) { return DeviceTables::ProgramImages[s]; }
DeviceTables::SettingsBlock& Settings(qint16 s) { return DeviceTables::DeviceSettings[s]; }
const DeviceEntry& Entry(qint16 s) { return DeviceTables::DeviceTable[s]; }

// Image bytes of input band b of input i, in PeqBand order.
std::array<int, 5> InputBandBytes(qint16 i, qint16 b) {
    // GroupBand returns its bytes in the same order, so callers compare and copy the two arrays
    // element by element.
    return {DeviceTables::TableByte(PF::kInPeqType, i, b),
            DeviceTables::TableByte(PF::kInPeqFreqHigh, i, b),
            DeviceTables::TableByte(PF::kInPeqFreqLow, i, b),
            DeviceTables::TableByte(PF::kInPeqQ, i, b),
            DeviceTables::TableByte(PF::kInPeqGain, i, b)};
}

// True only with a non-null editViews, so a caller may use the pointer after this test.
bool EditShowing(const BlockCommands::EditViews* editViews, qint16 s, qint16 i) {
    return Entry(s).Listed != 0 && Entry(s).EditOpen == -1 && editViews &&
           editViews->ShownChannel(s) == i;
}

// The edit window's docked plot shows the selected channel on every page, the overview included.
bool PlotShowing(const BlockCommands::EditViews* editViews, qint16 s, qint16 i) {
    const qint16 selected = editViews ? editViews->SelectedChannel(s) : 0;
    return Entry(s).Listed != 0 && Entry(s).EditOpen == -1 && selected == i;
}

// Goes through slots and channels in ascending order, leaving out slot 0. CanApplyToChannel is
// asked just before each call, so its answer can take account of what the earlier calls changed.
template <class F>
void ForReachableMembers(const GroupState& groups, qint16 g, F&& f) {
    const GroupRecord& r = groups.GroupTable[g];
    for (qint16 s = 1; s < DeviceTables::kSlotCount; ++s)
        for (qint16 i = 0; i < DeviceTables::kChannelCount; ++i)
            if (r.Members[MemberIndex(s, i)] == -1 && CanApplyToChannel(groups, g, s, i)) f(s, i);
}

// The sends of one group edit to its members. A member whose amplifier leaves an exchange
// unanswered is settled at once: read back, the edit goes on to its other members; silent, it is
// marked off-line with what it confirmed last and left out of the rest of the edit. Finish shows
// each amplifier that failed again on views and names it once in their language, unless its open
// edit window said so.
class MemberSends {
public:
    explicit MemberSends(const DeviceSlots::CurveStoreHooks& curves) : m_curves(curves) {}

    template <class F>
    void To(qint16 s, F&& send) {
        // Silence is kept per slot, not per channel: once an amplifier is unreachable, the sends
        // to its other channels are skipped too, including what they would have stored in the
        // tables.
        if (m_silent[s]) return;
        const bool online = Entry(s).Connected == -1;
        // Must be taken before send(), which overwrites the stored values; afterwards there would
        // be no record of what the amplifier held before this edit.
        const DeviceSlots::HeldState before =
            online ? DeviceSlots::TakeHeldState(s) : DeviceSlots::HeldState{};
        send();
        // A lost reply shows as Connected going from -1 to 0 during send(). A slot that was not
        // connected beforehand still gets its send() but has nothing to settle.
        if (!online || Entry(s).Connected != 0) return;
        m_failed[s] = true;
        m_silent[s] = DeviceSlots::SettleLostReply(m_curves, s, before, true) ==
                      DeviceSlots::Settled::Unreachable;
    }

    void Finish(AutoUpdates::LiveViews& views) {
        for (qint16 s = 1; s < DeviceTables::kSlotCount; ++s) {
            if (!m_failed[s]) continue;
            AfterLostReply::ShowSlotAgain(views, s);
            if (Entry(s).EditOpen == -1 || ExchangeOutcome::MessagesHeld()) continue;
            // Busy is put back to its former value rather than to 0, since it may already be set
            // when Finish is called.
            const qint16 busy = DeviceLink::Busy;
            DeviceLink::Busy = -1;  // no announce exchange while the message is up
            ReportLinkFailure(s, QString(), views.Texts().Table);
            DeviceLink::Busy = busy;
        }
    }

private:
    const DeviceSlots::CurveStoreHooks& m_curves;
    std::array<bool, DeviceTables::kSlotCount> m_failed{}, m_silent{};
};

// A group edit sent to every reachable member.
template <class F>
void SendToMembers(const GroupState& groups, const DeviceSlots::CurveStoreHooks& curves,
                   AutoUpdates::LiveViews& live, qint16 g, F&& f) {
    // One object serves one edit: an amplifier found silent is tried again at the next edit, and
    // failures are reported only after the last member has been served.
    MemberSends sends(curves);
    ForReachableMembers(groups, g, [&](qint16 s, qint16 i) { sends.To(s, [&] { f(s, i); }); });
    sends.Finish(live);
}
}  // namespace

std::array<quint8, 5> GroupBand(const GroupRecord& r, qint16 b) {
    return {r.PeqType[b], r.PeqFreqHigh[b], r.PeqFreqLow[b], r.PeqQ[b], r.PeqGain[b]};
}

// Counterpart of GroupBand, with the same byte order. PeqCount is not touched, so writing a band
// beyond it does not make that band part of the group.
void SetGroupBand(GroupRecord& r, qint16 b, const std::array<quint8, 5>& band) {
    r.PeqType[b] = band[0];
    r.PeqFreqHigh[b] = band[1];
    r.PeqFreqLow[b] = band[2];
    r.PeqQ[b] = band[3];
    r.PeqGain[b] = band[4];
}

// Only an answer of exactly 1 from IsAdminEditAllowed lifts the lock; the per-channel PEQ
// functions then leave image and amplifier as they are.
bool PeqUserLocked(qint16 s) {
    return LockRules::IsLockedAny(s, kLockPeq) != 0 && LockRules::IsAdminEditAllowed(s) != 1;
}

// ---- Per-channel operations

void SendChannelMute(const GroupState& groups, const BlockCommands::ServiceHooks& blockServices,
                     BlockCommands::EditViews* editViews, qint16 g, qint16 s, qint16 i) {
    if (!ValidGroup(g) || !ValidMember(s, i)) return;
    const quint8 mute = groups.GroupTable[g].Mute;
    // The byte holds one mute bit per input, so only bit i may change. A member that already has
    // the group's state returns below without a command, which keeps a repeated group send cheap.
    quint8& bits = Image(s)[PF::kInputMute];
    if (GetBit(i, bits) == mute) return;
    BitBytes::SetBit(i, mute, bits);
    DeviceLink::SendCommand(s, DeviceLink::CmdMute, 0, quint8(i), mute, 0, 0, 0, 0, 0);
    if (Entry(s).Listed != 0) BlockCommands::ShowMuteState(blockServices, editViews, s, i, mute);
}

// Gain lives in the settings block, not in the program image. An unlisted slot is left alone
// entirely, stored value included, whereas the mute and PEQ functions store their values without
// that check.
void SendChannelGain(const GroupState& groups, BlockCommands::EditViews* editViews, qint16 g,
                     qint16 s, qint16 i) {
    if (!ValidGroup(g) || !ValidMember(s, i)) return;
    const quint8 gain = groups.GroupTable[g].Gain;
    quint8& stored = Settings(s)[SF::kGroupGain + i];
    if (stored == gain || Entry(s).Listed == 0) return;
    stored = gain;
    DeviceLink::SendCommand(s, DeviceLink::CmdGain, 4, quint8(i), 0, gain, 0, 0, 0, 0);
    if (Entry(s).EditOpen != 0) BlockCommands::ShowGroupGain(editViews, s, i);
}

// Brings one band of one channel in line with the group: image first, then the calculated
// response, the send and the views. The response must be recalculated before RefreshChannelPlot,
// which draws from the same curve store.
void ApplyChannelPeqBand(const GroupState& groups, PlotCurves::CurveStore& curves,
                         BlockCommands::EditViews* editViews, qint16 g, qint16 s, qint16 i,
                         qint16 b) {
    if (!ValidGroup(g) || !ValidMember(s, i) || !ValidBand(b) || PeqUserLocked(s)) return;
    const std::array<quint8, 5> band = GroupBand(groups.GroupTable[g], b);
    const std::array<int, 5> at = InputBandBytes(i, b);
    auto& img = Image(s);
    // The band is skipped only if all five bytes match; a change in the low frequency byte alone
    // still stores and sends the whole band.
    bool same = true;
    for (int k = 0; k < 5; ++k) same = same && img[at[k]] == band[k];
    if (same) return;
    for (int k = 0; k < 5; ++k) img[at[k]] = band[k];
    FilterMath::CalcPeqBandResponse(curves, s, i, b);
    BlockCommands::SendInputPeqBandBytes(s, i, b, band);
    if (EditShowing(editViews, s, i)) BlockCommands::ShowInputPeqBand(editViews, s, i, b);
    if (PlotShowing(editViews, s, i)) PlotCurves::RefreshChannelPlot(curves, s, i);
}

void SendChannelPeqEnable(const GroupState& groups, PlotCurves::CurveStore& curves,
                          const BlockCommands::ServiceHooks& blockServices,
                          BlockCommands::EditViews* editViews, qint16 g, qint16 s, qint16 i) {
    if (!ValidGroup(g) || !ValidMember(s, i) || PeqUserLocked(s)) return;
    const quint8 bypass = groups.GroupTable[g].PeqBypass;
    quint8& bits = Image(s)[PF::kInputPeqBypass];
    if (GetBit(i, bits) == bypass) return;
    BitBytes::SetBit(i, bypass, bits);
    // For an unlisted slot the new bypass bit stays in the image, and nothing is sent or shown.
    if (Entry(s).Listed == 0) return;
    BlockCommands::SendInputPeqBypass(s, i);
    if (EditShowing(editViews, s, i)) editViews->InpPeqUploadEQByp(bypass);
    if (PlotShowing(editViews, s, i)) {
        PlotCurves::RefreshChannelPlot(curves, s, i);
        BlockCommands::RefreshPlotCursors(blockServices, s, i);
    }
}

// Makes the first n group bands those of channel i: marks them in the channel's band mask, applies
// each one, unmarks the rest and finally carries over the bypass. The mask is only stored here;
// sending it is left to the caller.
void PushGroupPeq(const GroupState& groups, PlotCurves::CurveStore& curves,
                  const BlockCommands::ServiceHooks& blockServices,
                  BlockCommands::EditViews* editViews, qint16 g, qint16 s, qint16 i, qint16 n) {
    if (!ValidGroup(g) || !ValidMember(s, i)) return;
    n = std::clamp<qint16>(n, 0, GroupRecord::kBands);
    quint8& high = Settings(s)[SF::kGroupBandMasks + i];
    quint8& low = Settings(s)[SF::kGroupBandMasks + DeviceTables::kChannelCount + i];
    // Bit b of the mask stands for group band b. The high bytes of all channels come first in the
    // settings, followed by the low bytes, hence the kChannelCount offset.
    quint16 mask = quint16(high << 8 | low);
    for (qint16 b = 0; b < n; ++b) {
        // The mask is stored before the band is applied, so the settings already mark it as a
        // group band while its bytes are being sent.
        mask |= quint16(1u << b);
        high = quint8(mask >> 8);
        low = quint8(mask & 0xFF);
        ApplyChannelPeqBand(groups, curves, editViews, g, s, i, b);
    }
    // Clears the bits from n up to the last band and leaves higher bits alone. With n = 2 a stored
    // mask of 0x0008 has become 0x000B in the loop above and ends here as 0x0003.
    for (int b = n; b < GroupRecord::kBands; ++b) mask &= quint16(~(1u << b));
    high = quint8(mask >> 8);
    low = quint8(mask & 0xFF);
    // With n = 0 the channel has no group bands left, so it keeps its own bypass state.
    if (n > 0) SendChannelPeqEnable(groups, curves, blockServices, editViews, g, s, i);
}

// ---- Fan-out

void SendGroupMute(const GroupState& groups, const BlockCommands::ServiceHooks& blockServices,
                   const DeviceSlots::CurveStoreHooks& curves, AutoUpdates::LiveViews& live,
                   qint16 g) {
    // Fetched once and captured by value, so every member of this edit is shown on the same edit
    // window.
    BlockCommands::EditViews* const editViews = live.EditWindow();
    if (ValidGroup(g))
        SendToMembers(groups, curves, live, g,
                      [&groups, &blockServices, editViews, g](qint16 s, qint16 i) {
                          SendChannelMute(groups, blockServices, editViews, g, s, i);
                      });
}

void SendGroupGain(const GroupState& groups, const DeviceSlots::CurveStoreHooks& curves,
                   AutoUpdates::LiveViews& live, qint16 g) {
    BlockCommands::EditViews* const editViews = live.EditWindow();
    if (ValidGroup(g))
        SendToMembers(groups, curves, live, g, [&groups, editViews, g](qint16 s, qint16 i) {
            SendChannelGain(groups, editViews, g, s, i);
        });
}

// The record has room for kBands bands, but only those below PeqCount belong to the group. The
// band loops below end at the first band that fails this test.
bool IsGroupBand(const GroupState& groups, qint16 g, qint16 b) {
    return ValidGroup(g) && ValidBand(b) && b < groups.GroupTable[g].PeqCount;
}

void SendGroupPeqBand(const GroupState& groups, PlotCurves::CurveStore& curves,
                      AutoUpdates::LiveViews& live, qint16 g, qint16 b) {
    if (!IsGroupBand(groups, g, b)) return;
    BlockCommands::EditViews* const editViews = live.EditWindow();
    SendToMembers(groups, curves.DeviceHooks, live, g,
                  [&groups, &curves, editViews, g, b](qint16 s, qint16 i) {
                      ApplyChannelPeqBand(groups, curves, editViews, g, s, i, b);
                  });
}

// One MemberSends spans all bands, so an amplifier that falls silent at the first band is not
// tried again for the others and is reported once. Each band reaches all members before the next
// one starts.
void SendGroupPeqBands(const GroupState& groups, PlotCurves::CurveStore& curves,
                       AutoUpdates::LiveViews& live, qint16 g) {
    if (!ValidGroup(g)) return;
    BlockCommands::EditViews* const editViews = live.EditWindow();
    MemberSends sends(curves.DeviceHooks);
    for (qint16 b = 0; IsGroupBand(groups, g, b); ++b)
        ForReachableMembers(groups, g, [&](qint16 s, qint16 i) {
            sends.To(s, [&] { ApplyChannelPeqBand(groups, curves, editViews, g, s, i, b); });
        });
    sends.Finish(live);
}

// Brings a single channel up to the group's PEQ, bands first and bypass last, as one edit with one
// report. CanApplyToChannel is asked again before each step instead of once at the start. With
// PeqCount 0 only the bypass is sent.
void SyncMemberToGroup(const GroupState& groups, PlotCurves::CurveStore& curves,
                       const BlockCommands::ServiceHooks& blockServices,
                       AutoUpdates::LiveViews& live, qint16 g, qint16 s, qint16 i) {
    if (!ValidGroup(g) || !ValidMember(s, i)) return;
    BlockCommands::EditViews* const editViews = live.EditWindow();
    MemberSends sends(curves.DeviceHooks);
    for (qint16 b = 0; IsGroupBand(groups, g, b); ++b)
        if (CanApplyToChannel(groups, g, s, i))
            sends.To(s, [&] { ApplyChannelPeqBand(groups, curves, editViews, g, s, i, b); });
    if (CanApplyToChannel(groups, g, s, i))
        sends.To(s,
                 [&] { SendChannelPeqEnable(groups, curves, blockServices, editViews, g, s, i); });
    sends.Finish(live);
}

void SendGroupPeqEnable(const GroupState& groups, PlotCurves::CurveStore& curves,
                        const BlockCommands::ServiceHooks& blockServices,
                        AutoUpdates::LiveViews& live, qint16 g) {
    if (!ValidGroup(g)) return;
    BlockCommands::EditViews* const editViews = live.EditWindow();
    SendToMembers(groups, curves.DeviceHooks, live, g,
                  [&groups, &curves, &blockServices, editViews, g](qint16 s, qint16 i) {
                      SendChannelPeqEnable(groups, curves, blockServices, editViews, g, s, i);
                  });
}

// ---- Group-wide operations

void RefreshGroupWindow(GroupState& groups, PlotCurves::CurveStore& curves, GroupViews& views,
                        qint16 g) {
    // Derives the mute display from the reachable members. When they agree, the record takes over
    // their state, so a mute made on the channels themselves also becomes the group's; when they
    // differ, the record keeps its value.
    if (!ValidGroup(g)) return;
    GroupRecord& r = groups.GroupTable[g];
    int muted = 0, unmuted = 0;
    ForReachableMembers(groups, g, [&](qint16 s, qint16 i) {
        (GetBit(i, Image(s)[PF::kInputMute]) != 0 ? muted : unmuted) += 1;
    });
    qint32 fill = kGrey, border = kGrey;
    qint16 picture = 0;
    if (muted == 0 && unmuted > 0) {
        r.Mute = 0;
    } else if (muted > 0 && unmuted == 0) {
        r.Mute = 1;
        fill = border = kRed;
        picture = 1;
    } else if (muted > 0) {
        // Mixed state: three muted members and one open one give yellow and picture 2.
        fill = border = kYellow;
        picture = 2;
    } else {
        // No member is reachable, so the record alone decides. Unmuted then gets the idle border,
        // which differs from the grey one shown when all reachable members are open.
        const bool on = r.Mute == 1;
        fill = on ? kRed : kGrey;
        border = on ? kRed : kIdleBorder;
        picture = on ? 1 : 0;
    }
    views.ShowMute(g, fill, border, picture);
}

// The window is updated before the sends, so the new gain is visible while the amplifiers are
// still being served.
void ApplyGroupGain(GroupState& groups, GroupViews& views,
                    const DeviceSlots::CurveStoreHooks& curves, AutoUpdates::LiveViews& live,
                    qint16 g) {
    if (!ValidGroup(g)) return;
    ShowGroupGain(groups, views, g);
    SendGroupGain(groups, curves, live, g);
}

void ShowGroupGain(const GroupState& groups, GroupViews& views, qint16 g) {
    if (ValidGroup(g)) views.ShowGain(g, groups.GroupTable[g].Gain);
}

// Updates the window and the group's own response only; the members get the band through
// SendGroupPeqBand. Bands at or beyond PeqCount are accepted here.
void ShowGroupPeqBand(const GroupState& groups, PlotCurves::CurveStore& curves, GroupViews& views,
                      qint16 g, qint16 b) {
    if (!ValidGroup(g) || !ValidBand(b)) return;
    views.ShowPeqBand(g, b, GroupBand(groups.GroupTable[g], b));
    PlotCurves::CalcGroupPeqBandResponse(curves, g, b);
}

void ShowGroupPeqEnable(const GroupState& groups, GroupViews& views, qint16 g) {
    if (ValidGroup(g)) views.ShowPeqEnable(g, groups.GroupTable[g].PeqBypass);
}

void MarkGroupPeqBand(GroupViews& views, qint16 g, qint16 b, bool flag) {
    if (ValidGroup(g) && ValidBand(b)) views.MarkPeqBand(g, b, flag);
}

// ---- Settings from a channel, removal, sync comparison

void CopyChannelPeqToGroup(GroupState& groups, qint16 g, qint16 source) {
    // source packs slot and channel as slot * 4 + channel: 9 is slot 2, channel 1. 0 means no
    // source, and 1 to 3 would be slot 0, which is not a valid member; all of these give a flat
    // PEQ.
    if (!ValidGroup(g)) return;
    GroupRecord& r = groups.GroupTable[g];
    const qint16 s = qint16(source / 4), i = qint16(source & 3);
    if (source == 0 || !ValidMember(s, i)) {
        SetGroupPeqFlat(r);
        return;
    }
    const auto& img = Image(s);
    // Copies every band the record can hold, not just those below PeqCount, which stays as it is.
    for (qint16 b = 0; b < GroupRecord::kBands; ++b) {
        const std::array<int, 5> at = InputBandBytes(i, b);
        SetGroupBand(r, b, {img[at[0]], img[at[1]], img[at[2]], img[at[3]], img[at[4]]});
    }
    r.PeqBypass = quint8(GetBit(i, img[PF::kInputPeqBypass]));
    r.ChannelExtra = {};
    r.Gain = Settings(s)[SF::kGroupGain + i];
    r.Mute = quint8(GetBit(i, img[PF::kInputMute]));
}

// Releases the member channels first and clears the record afterwards, because the loop still
// needs Members to find them and Mute to show their state.
void RemoveGroup(GroupState& groups, const BlockCommands::ServiceHooks& blockServices,
                 BlockCommands::EditViews* editViews, qint16 g) {
    if (!ValidGroup(g)) return;
    GroupRecord& r = groups.GroupTable[g];
    for (qint16 s = 1; s < DeviceTables::kSlotCount; ++s) {
        for (qint16 i = 0; i < DeviceTables::kChannelCount; ++i) {
            const int k = MemberIndex(s, i);
            if (r.Members[k] != -1) continue;
            // A channel with a conflict keeps its group bit and band masks, and nothing is sent or
            // shown for it; only its out-of-step mark is cleared.
            if (groups.ChannelConflict[k] == 0) {
                auto& st = Settings(s);
                // SendDeviceGroupByte and SendChannelGroupBytes are given no values, only where to
                // find them, so the settings must be cleared before each call.
                BitBytes::SetBit(i, 0, st[SF::kDeviceGroupBits]);
                SendDeviceGroupByte(s);
                st[SF::kGroupBandMasks + i] = 0;
                st[SF::kGroupBandMasks + DeviceTables::kChannelCount + i] = 0;
                SendChannelGroupBytes(s, i);
                if (Entry(s).Listed != 0)
                    BlockCommands::ShowMuteState(blockServices, editViews, s, i, r.Mute);
                if (Entry(s).EditOpen != 0) {
                    BlockCommands::ShowGroupGain(editViews, s, i);
                    SlotWindows::SyncChannelToggle(DeviceSlots::Views, s, i);
                }
            }
            groups.ChannelPeqOutOfStep[k] = 0;
        }
    }
    // ChannelWords is laid out channel by channel with a stride of 33: slot 2, channel 1 is
    // element 35, while MemberIndex counts slot by slot.
    for (int s = 1; s < DeviceTables::kSlotCount; ++s)
        for (int i = 0; i < DeviceTables::kChannelCount; ++i) r.ChannelWords[s + 33 * i] = 0;
    r.Members.fill(0);
    r.PeqCount = 0;
    r.InUse = 0;
    r.WindowHandle = 255;
    r.Name.clear();
}

// Arguments out of range count as equal, so they never mark a channel as out of step.
bool SameAsGroupBand(const GroupState& groups, qint16 g, qint16 s, qint16 i, qint16 b) {
    if (!ValidGroup(g) || !ValidMember(s, i) || !ValidBand(b)) return true;
    const GroupRecord& r = groups.GroupTable[g];
    const auto& img = Image(s);
    const std::array<quint8, 5> band = GroupBand(r, b);
    const std::array<int, 5> at = InputBandBytes(i, b);
    for (int k = 0; k < 5; ++k)
        if (img[at[k]] != band[k]) return false;
    // The bypass is part of the comparison: a band with five equal bytes still differs if the
    // channel's PEQ is bypassed and the group's is not.
    return GetBit(i, img[PF::kInputPeqBypass]) == r.PeqBypass;
}

}  // namespace Grouping
