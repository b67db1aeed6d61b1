// rackpilot/meters/meterdevice.h — what the meter controls read of a listed device for their
// face: its model group and its output gain table.
#pragma once
#include <QtGlobal>
#include <optional>

#include "rackpilot/meters/meterface.h"

namespace MeterScale {
// Empty for a slot outside 0..32 or a model code outside 0..8: such a device shows nothing.
std::optional<DeviceScale> DeviceScaleOf(qint16 slot);
}  // namespace MeterScale
