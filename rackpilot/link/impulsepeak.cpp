/*
 * Finds the main peak in one pass that tracks the highest and the lowest value with their indices.
 */
#include "rackpilot/link/impulsepeak.h"

#include <algorithm>

namespace ImpulsePeak {

int FindPeakIndex(std::span<const double> a) {
    double max = 0, min = 0;
    int imax = 0, imin = 0;
    for (int i = 0; i < int(a.size()); ++i) {
        if (a[i] > max) {
            max = a[i];
            imax = i;
        } else if (a[i] < min) {
            min = a[i];
            imin = i;
        }
    }
    // For {0, 1, -2}, 1 <= 1 gives imax, 1; for {0, 1, -3}, 1.5 > 1 gives the smaller index, also
    // 1.
    return -(min / 2) <= max ? imax : std::min(imax, imin);
}

}  // namespace ImpulsePeak
