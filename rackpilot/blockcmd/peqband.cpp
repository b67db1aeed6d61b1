#include "rackpilot/blockcmd/peqband.h"

namespace ModEditDevice {

bool ValidPeqBand(std::span<const quint8> band) {
    if (band.size() != std::size_t(kPeqBandBytes)) return false;
    const int frequency = band[1] * 256 + band[2];
    return band[0] <= 16 && frequency >= 20 && frequency <= 20000 && band[3] <= 105 &&
           (band[4] & 0x7F) <= 60;
}

}  // namespace ModEditDevice
