#include "rackpilot/meters/meterdevice.h"

#include "rackpilot/link/modcommon.h"
#include "rackpilot/link/modvar.h"

namespace MeterScale {
std::optional<DeviceScale> DeviceScaleOf(qint16 slot) {
    if (!ModVar::IsValidSlot(slot)) return std::nullopt;
    const auto group = ModelGroup(ModVar::DeviceTable[slot].ModelCode);
    if (!group) return std::nullopt;
    return DeviceScale{*group, ModCommon::GetAmpGainDb(slot)};
}
}  // namespace MeterScale
