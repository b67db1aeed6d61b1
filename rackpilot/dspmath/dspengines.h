// rackpilot/dspmath/dspengines.h — the program's three DSP engines: window-method design,
// crossover design, and responses of tap sets and imported impulse responses.
#pragma once
#include "rackpilot/dspmath/dspengine.h"

namespace DeviceLink {
inline constexpr double kEngineSampleRate = 48000.0;
extern Platform::DspEngine DspEngine1;     // window-method FIRs, 48000 Hz
extern Platform::DspEngine DspEngine2;     // responses; its rate is set by the caller
extern Platform::DspEngine SysDataEngine;  // crossover FIRs, 48000 Hz
}  // namespace DeviceLink
