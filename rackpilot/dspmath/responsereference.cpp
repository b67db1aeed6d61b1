/*
 * Sums the dB and the phase of a chain of biquad sections over the plot grid, section by section,
 * from the kernel's table of grid angles, with one library log10 and atan2 for each point.
 */
#include "rackpilot/dspmath/responsereference.h"

#include <algorithm>
#include <cmath>

namespace ResponseReference {

void SectionSum(std::span<const ResponseKernel::Section> sections, std::span<double> db,
                std::span<double> rad) {
    const ResponseKernel::GridAngles& g = ResponseKernel::Angles();
    const std::size_t n = std::min({db.size(), rad.size(), g.Size()});
    std::fill(db.begin(), db.end(), 0.0);
    std::fill(rad.begin(), rad.end(), 0.0);
    for (const ResponseKernel::Section& s : sections) {
        const double a1 = -s.Fb1, a2 = -s.Fb2;
        for (std::size_t k = 0; k < n; ++k) {
            // Continuing here also leaves this section's phase at 0.
            if (k == 0 && g.Sin1[0] == 0.0) {  // 0 Hz reads as the floor
                db[k] += ResponseKernel::kFloorDb;
                continue;
            }
            const double nr = s.B0 + s.B1 * g.Cos1[k] + s.B2 * g.Cos2[k];
            const double ni = -(s.B1 * g.Sin1[k] + s.B2 * g.Sin2[k]);
            const double dr = 1.0 + a1 * g.Cos1[k] + a2 * g.Cos2[k];
            const double di = -(a1 * g.Sin1[k] + a2 * g.Sin2[k]);
            const double amplitude = std::sqrt((nr * nr + ni * ni) / (dr * dr + di * di));
            db[k] += amplitude > ResponseKernel::kFloorAmplitude ? 20.0 * std::log10(amplitude)
                                                                 : ResponseKernel::kFloorDb;
            // N times the conjugate of D has the angle of N / D, so no division is needed; each
            // term is wrapped, but the running sum may pass pi.
            rad[k] += std::atan2(ni * dr - nr * di, nr * dr + ni * di);
        }
    }
}

}  // namespace ResponseReference
