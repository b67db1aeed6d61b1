/*
 * Decides whether a group may act on a member channel and writes that channel's two group mask
 * bytes from the settings table to the device.
 */
#include "rackpilot/link/groupservices.h"

#include <array>

#include "rackpilot/link/devicememory.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/grouprecord.h"

namespace Grouping {

bool CanApplyToChannel(const GroupState& groups, qint16 /*group*/, qint16 slot, qint16 ch) {
    if (!DeviceTables::IsValidSlot(slot) || ch < 0 || ch >= DeviceTables::kChannelCount)
        return false;
    // The conflict mark counts only while the slot is not at Connected 0. Slot 3, channel 2 has
    // its mark at index 14.
    return DeviceTables::DeviceTable[slot].Connected == 0 ||
           groups.ChannelConflict[slot * DeviceTables::kChannelCount + ch] == 0;
}

qint16 SendChannelGroupBytes(qint16 slot, qint16 ch) {
    if (!DeviceTables::IsValidSlot(slot) || ch < 0 || ch >= DeviceTables::kChannelCount) return -1;
    const auto& s = DeviceTables::DeviceSettings[slot];
    const int base = DeviceTables::SettingsField::kGroupBandMasks;
    // The table keeps the first masks of all channels, then the second ones: channel 1 takes bytes
    // 83 and 87 and writes them to 84 and 85.
    const std::array<quint8, 2> bytes = {s[base + ch], s[base + DeviceTables::kChannelCount + ch]};
    return DeviceSlots::WriteBlock(slot, base + 2 * ch, 2, bytes) ? 0 : -1;
}

}  // namespace Grouping
