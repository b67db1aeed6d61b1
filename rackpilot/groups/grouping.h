// rackpilot/groups/grouping.h — module Grouping, group side: the fan-out of a group's mute, gain
// and PEQ to its member input channels (images, device commands, views), the group-wide
// operations the group windows call, group removal and the PEQ sync comparison.
// Arguments: the group state groups (the main window's), group g 0..7, device slot s 1..32,
// input i 0..3, band b 0..11; out-of-range arguments do nothing. Member index m = 4 x s + i.
// blockServices: the block routines' hooks (the composition root's), for the views of a member;
// editViews: the edit window a member shows on (nullptr: none). The fan-outs take it from live.
#pragma once
#include <QtGlobal>
#include <array>

#include "rackpilot/blockcmd/editviews.h"
#include "rackpilot/link/grouprecord.h"
#include "rackpilot/link/groupservices.h"

namespace AutoUpdates {
class LiveViews;
}
namespace DeviceSlots {
struct CurveStoreHooks;
}
namespace PlotCurves {
class CurveStore;
}

namespace Grouping {

// What the group operations show on the group windows. The implementation (the group window set
// the composition root creates) creates a group's window when it does not exist yet.
class GroupViews {
public:
    virtual ~GroupViews() = default;
    virtual void ShowGain(qint16 g, quint8 code) = 0;  // the fader, no event
    // The mute body's fill and border (&HBBGGRR values) and the compact window's picture 0..2.
    virtual void ShowMute(qint16 g, qint32 fill, qint32 border, qint16 picture) = 0;
    virtual void ShowPeqBand(qint16 g, qint16 b, const std::array<quint8, 5>& band) = 0;
    virtual void ShowPeqEnable(qint16 g, quint8 bypass) = 0;
    virtual void MarkPeqBand(qint16 g, qint16 b, bool flag) = 0;
};

// Five bytes of group band b in PeqBand order.
std::array<quint8, 5> GroupBand(const GroupRecord& r, qint16 b);
void SetGroupBand(GroupRecord& r, qint16 b, const std::array<quint8, 5>& band);

// True when the PEQ of slot s is locked for the user and no allowed administrator is logged in:
// group PEQ values then stay off that member.
bool PeqUserLocked(qint16 s);

// Per-channel operations: each compares first and acts only on a difference.
void SendChannelMute(const GroupState& groups, const BlockCommands::ServiceHooks& blockServices,
                     BlockCommands::EditViews* editViews, qint16 g, qint16 s, qint16 i);
void SendChannelGain(const GroupState& groups, BlockCommands::EditViews* editViews, qint16 g,
                     qint16 s, qint16 i);
void ApplyChannelPeqBand(const GroupState& groups, PlotCurves::CurveStore& curves,
                         BlockCommands::EditViews* editViews, qint16 g, qint16 s, qint16 i,
                         qint16 b);
void SendChannelPeqEnable(const GroupState& groups, PlotCurves::CurveStore& curves,
                          const BlockCommands::ServiceHooks& blockServices,
                          BlockCommands::EditViews* editViews, qint16 g, qint16 s, qint16 i);
// Claims group bands 0..n-1 of the member in its band mask (n..11 released, 12..15 kept),
// copies those bands and, for n > 0, the PEQ bypass to it. The mask is not written.
void PushGroupPeq(const GroupState& groups, PlotCurves::CurveStore& curves,
                  const BlockCommands::ServiceHooks& blockServices,
                  BlockCommands::EditViews* editViews, qint16 g, qint16 s, qint16 i, qint16 n);

// Fan-out walks over the reachable members (Member set and CanApplyToChannel). An amplifier that
// leaves an exchange unanswered is found again at once and what the command touched read back,
// so its images hold what it holds and the edit goes on to its other members; one that stays
// silent is marked off-line with what it confirmed last, is left out of the rest of the edit and
// is read back once it answers again. Either way it is shown again on live (the program's live
// views) and named in one message afterwards (its open edit window names it itself). FIR taps
// read back have their curves computed through curves (the main window's store).
void SendGroupMute(const GroupState& groups, const BlockCommands::ServiceHooks& blockServices,
                   const DeviceSlots::CurveStoreHooks& curves, AutoUpdates::LiveViews& live,
                   qint16 g);
void SendGroupGain(const GroupState& groups, const DeviceSlots::CurveStoreHooks& curves,
                   AutoUpdates::LiveViews& live, qint16 g);
// Sends nothing for a band at or above the group's PeqCount: those bands are the members' own.
void SendGroupPeqBand(const GroupState& groups, PlotCurves::CurveStore& curves,
                      AutoUpdates::LiveViews& live, qint16 g, qint16 b);
// Every group band, band by band, as one edit.
void SendGroupPeqBands(const GroupState& groups, PlotCurves::CurveStore& curves,
                       AutoUpdates::LiveViews& live, qint16 g);
// The group's bands and PEQ bypass to member (s, i) that is out of step, as one edit; each step
// only while CanApplyToChannel.
void SyncMemberToGroup(const GroupState& groups, PlotCurves::CurveStore& curves,
                       const BlockCommands::ServiceHooks& blockServices,
                       AutoUpdates::LiveViews& live, qint16 g, qint16 s, qint16 i);
// Band b is one the group drives (0 <= b < its PeqCount, at most 12).
bool IsGroupBand(const GroupState& groups, qint16 g, qint16 b);
void SendGroupPeqEnable(const GroupState& groups, PlotCurves::CurveStore& curves,
                        const BlockCommands::ServiceHooks& blockServices,
                        AutoUpdates::LiveViews& live, qint16 g);

// Group-wide operations of the group window; views: the group windows they show on.
// The mute indicator; Mute follows unanimous members.
void RefreshGroupWindow(GroupState& groups, PlotCurves::CurveStore& curves, GroupViews& views,
                        qint16 g);
// ShowGroupGain, then SendGroupGain
void ApplyGroupGain(GroupState& groups, GroupViews& views,
                    const DeviceSlots::CurveStoreHooks& curves, AutoUpdates::LiveViews& live,
                    qint16 g);
void ShowGroupGain(const GroupState& groups, GroupViews& views, qint16 g);
void ShowGroupPeqBand(const GroupState& groups, PlotCurves::CurveStore& curves, GroupViews& views,
                      qint16 g, qint16 b);
void ShowGroupPeqEnable(const GroupState& groups, GroupViews& views, qint16 g);
void MarkGroupPeqBand(GroupViews& views, qint16 g, qint16 b, bool flag);

// The group's settings from input channel source = 4 x s + i (flat when source is 0). Sends
// nothing.
void CopyChannelPeqToGroup(GroupState& groups, qint16 g, qint16 source);

// Withdraws the group's claims from its members on their devices (members in conflict are left
// alone), clears their out-of-step flags and empties the record but for its settings.
void RemoveGroup(GroupState& groups, const BlockCommands::ServiceHooks& blockServices,
                 BlockCommands::EditViews* editViews, qint16 g);

// True when input band b of member (s, i) and the member's input PEQ bypass bit equal group
// band b and the group's bypass: the bytes the fan-out writes.
bool SameAsGroupBand(const GroupState& groups, qint16 g, qint16 s, qint16 i, qint16 b);

}  // namespace Grouping
