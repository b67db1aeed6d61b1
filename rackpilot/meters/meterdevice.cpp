/*
 * Validates the slot before it indexes the device table, then pairs the model's group with the
 * slot's gain marks.
 */
#include "rackpilot/meters/meterdevice.h"

#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/levelunits.h"

namespace MeterScale {
std::optional<DeviceScale> DeviceScaleOf(qint16 slot) {
    if (!DeviceTables::IsValidSlot(slot)) return std::nullopt;
    const auto group = ModelGroup(DeviceTables::DeviceTable[slot].ModelCode);
    if (!group) return std::nullopt;
    return DeviceScale{*group, LevelUnits::GetAmpGainDb(slot)};
}
}  // namespace MeterScale
