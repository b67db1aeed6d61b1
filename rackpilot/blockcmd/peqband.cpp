/*
 * Accepts a band only at its exact size and with each field in range; the size test comes first
 * because the later tests index bytes 0 to 4.
 */
#include "rackpilot/blockcmd/peqband.h"

#include "rackpilot/link/blockranges.h"

namespace BlockCommands {

bool ValidPeqBand(std::span<const quint8> band) {
    if (band.size() != std::size_t(kPeqBandBytes)) return false;
    const int frequency = band[1] * 256 + band[2];
    return band[0] <= BlockRanges::kPeqTypeMax && frequency >= BlockRanges::kPeqFreqMin &&
           frequency <= BlockRanges::kPeqFreqMax && band[3] <= 105 &&
           (band[4] & 0x7F) <= BlockRanges::kPeqGainIndexMax;
}

}  // namespace BlockCommands
