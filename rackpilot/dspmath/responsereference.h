// rackpilot/dspmath/responsereference.h — the plain scalar loops the response kernels are
// checked and measured against: every section's dB and phase per point with log10 and atan2,
// summed, as the per-section curves give them.
#pragma once
#include <span>

#include "rackpilot/dspmath/responsekernel.h"

namespace ResponseReference {

// db: the sum of each section's dB (floor kFloorDb per section, and at 0 Hz); rad: the sum of
// each section's wrapped phase (not folded again). Both need the grid's point count.
void SectionSum(std::span<const ResponseKernel::Section> sections, std::span<double> db,
                std::span<double> rad);

}  // namespace ResponseReference
