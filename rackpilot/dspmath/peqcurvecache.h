// rackpilot/dspmath/peqcurvecache.h — the bytes each PEQ band curve was last computed from.
#pragma once
#include <QtGlobal>
#include <array>

#include "common/device/programimage.h"

namespace DeviceTables {

// The five PeqBand bytes (type, frequency high, frequency low, Q index, gain with the bypass in
// bit 7) of a band's last computation. An entry that is not Valid matches no bytes, so a band
// is always computed once after a clear, whatever its bytes.
struct PeqCurveCacheEntry {
    std::array<quint8, 5> Bytes{};
    bool Valid = false;
};

// [slot][input 0..3][band 0..11] and [slot][output 0..3][band 0..21]; all invalid at start-up.
extern std::array<std::array<std::array<PeqCurveCacheEntry, 12>, 4>, kSlotCount> InPeqCurveCache;
extern std::array<std::array<std::array<PeqCurveCacheEntry, 22>, 4>, kSlotCount> OutPeqCurveCache;

// Forgets every band of one slot (0..32), so each is recomputed on its next request; the view
// refresh of a device calls it. A slot out of range is ignored.
void ClearPeqCurveCache(qint16 device);

}  // namespace DeviceTables
