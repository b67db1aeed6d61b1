// rackpilot/dspmath/dspengines.h — the program's three DSP engines: window-method design,
// crossover design, and responses of tap sets and imported impulse responses.
#pragma once
#include "rackpilot/dspmath/dspengine.h"

namespace DspEngines {
inline constexpr double kSampleRate = 48000.0;
extern Platform::DspEngine WindowFir;  // window-method FIRs, 48000 Hz
extern Platform::DspEngine Response;   // responses; its rate is set by the caller
extern Platform::DspEngine Crossover;  // crossover FIRs from the system data, 48000 Hz
}  // namespace DspEngines
