#include "rackpilot/link/groupservices.h"

#include <array>

#include "rackpilot/link/devicememory.h"
#include "rackpilot/link/grouprecord.h"
#include "rackpilot/link/modcommon.h"
#include "rackpilot/link/modvar.h"

namespace ModGroup {

GroupServiceHooks GroupServices;
qint16 WindowGroup = 0;
qint16 AddGroupMode = 0;
qint16 CurrentGroup = 0;
qint16 EditGroup = 0;
qint16 ClosingByProgram = 0;
qint16 RefreshingGroupWindow = 0;
std::array<qint16, 8> GroupWindowMode{};
std::array<qint16, 8> GroupCursorFlags{};
std::array<std::array<float, 2>, 8> GroupPlotRange = [] {
    std::array<std::array<float, 2>, 8> r{};
    r.fill({-30.0f, 30.0f});
    return r;
}();

bool CanApplyToChannel(qint16 /*group*/, qint16 slot, qint16 ch) {
    if (!ModVar::IsValidSlot(slot) || ch < 0 || ch >= ModVar::kChannelCount) return false;
    return ModVar::DeviceTable[slot].Connected == 0 ||
           ChannelConflict[slot * ModVar::kChannelCount + ch] == 0;
}

void SendChannelGroupBytes(qint16 slot, qint16 ch) {
    if (!ModVar::IsValidSlot(slot) || ch < 0 || ch >= ModVar::kChannelCount) return;
    const auto& s = ModVar::DeviceSettings[slot];
    const int base = ModVar::SettingsField::kGroupBandMasks;
    const std::array<quint8, 2> bytes = {s[base + ch], s[base + ModVar::kChannelCount + ch]};
    const bool ok = ModDevice::WriteBlock(slot, base + 2 * ch, 2, bytes);
    ModCommon::LastResult = ok ? 0 : -1;
}

}  // namespace ModGroup
