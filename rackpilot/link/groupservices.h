// rackpilot/link/groupservices.h — what the connect, disconnect and project code needs of the
// channel groups: the group senders and windows as hooks the group code fills, the state the group
// windows keep between calls, the member check and the group-bytes write.
#pragma once
#include <QtGlobal>
#include <array>
#include <functional>

#include "rackpilot/link/grouprecord.h"

namespace Grouping {

// The main window holds them and hands them to what calls them; the composition root fills them
// from the group code. An empty hook does nothing.
struct GroupServiceHooks {
    // Takes the group off its member channels and the devices; the record is reset afterwards.
    std::function<void(qint16 group)> RemoveGroup;
    std::function<void(qint16 group)> UnloadGroupWindow;
    // Shows the group window g (created when missing) at its saved top and left.
    std::function<void(qint16 group)> ShowGroupWindow;
    std::function<void(qint16 group)> InitGroupWindow;
    std::function<void(qint16 group, qint16 slot)> RefreshGroupList;
    // Bring one member channel (slot, input channel 0..3) in step with its group.
    std::function<void(qint16 group, qint16 slot, qint16 ch)> SendChannelGain;
    std::function<void(qint16 group, qint16 slot, qint16 ch)> SendChannelMute;
    std::function<void(qint16 group, qint16 slot, qint16 ch)> SendChannelPeqEnable;
    std::function<void(qint16 group, qint16 slot, qint16 ch, qint16 band)> ApplyChannelPeqBand;
};

// Every entry of GroupServiceHooks by name; the composition root's test checks each is filled.
template <class Visit>
void ForEachHook(const GroupServiceHooks& h, Visit&& v) {
    v("Grouping::GroupServices.RemoveGroup", h.RemoveGroup);
    v("Grouping::GroupServices.UnloadGroupWindow", h.UnloadGroupWindow);
    v("Grouping::GroupServices.ShowGroupWindow", h.ShowGroupWindow);
    v("Grouping::GroupServices.InitGroupWindow", h.InitGroupWindow);
    v("Grouping::GroupServices.RefreshGroupList", h.RefreshGroupList);
    v("Grouping::GroupServices.SendChannelGain", h.SendChannelGain);
    v("Grouping::GroupServices.SendChannelMute", h.SendChannelMute);
    v("Grouping::GroupServices.SendChannelPeqEnable", h.SendChannelPeqEnable);
    v("Grouping::GroupServices.ApplyChannelPeqBand", h.ApplyChannelPeqBand);
}
static_assert(sizeof(GroupServiceHooks) == 9 * sizeof(std::function<void()>),
              "a new entry of GroupServiceHooks belongs in ForEachHook too");

// What the group windows, their plots and the group dialog keep from one call to the next. The
// group window set the composition root creates holds it and hands it to what it makes.
struct GroupWindowState {
    qint16 ClosingByProgram = 0;       // -1: windows and the dialog close without a question
    qint16 RefreshingGroupWindow = 0;  // -1: a member's mute view leaves the group windows alone
    std::array<qint16, 8> GroupWindowMode{};   // per group: 0 expanded, 1 compact
    std::array<qint16, 8> GroupCursorFlags{};  // per group: 0 = plot handles hidden
    // Per group: the lower and upper limit (dB) of the group plot's magnitude range; memory only.
    std::array<std::array<float, 2>, 8> GroupPlotRange = [] {
        std::array<std::array<float, 2>, 8> r{};
        r.fill({-30.0f, 30.0f});
        return r;
    }();
};

// True when the slot is not connected or the member (slot, ch) has no conflict in groups.
bool CanApplyToChannel(const GroupState& groups, qint16 group, qint16 slot, qint16 ch);
// Writes the input channel's two group band mask bytes (settings 82 + ch, 86 + ch), which the
// device keeps side by side at 82 + 2 ch; 0 on success, else -1 (also for arguments out of range,
// nothing sent).
qint16 SendChannelGroupBytes(qint16 slot, qint16 ch);

}  // namespace Grouping
