/*
 * Holds the PEQ band cache of all device slots and clears one slot's input and output bands
 * together, by overwriting them with entries that are not Valid.
 */
#include "rackpilot/dspmath/peqcurvecache.h"

namespace DeviceTables {

std::array<std::array<std::array<PeqCurveCacheEntry, 12>, 4>, kSlotCount> InPeqCurveCache{};
std::array<std::array<std::array<PeqCurveCacheEntry, 22>, 4>, kSlotCount> OutPeqCurveCache{};

void ClearPeqCurveCache(qint16 device) {
    if (device < 0 || device >= kSlotCount) return;
    for (auto& channel : InPeqCurveCache[device]) channel.fill({});
    for (auto& channel : OutPeqCurveCache[device]) channel.fill({});
}

}  // namespace DeviceTables
