/*
 * Holds three separate 48 kHz engines, each with its own results.
 */
#include "rackpilot/dspmath/dspengines.h"

namespace DspEngines {
Platform::DspEngine WindowFir(kSampleRate);
Platform::DspEngine Response(kSampleRate);
Platform::DspEngine Crossover(kSampleRate);
}  // namespace DspEngines
