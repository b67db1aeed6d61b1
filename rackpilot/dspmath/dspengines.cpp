#include "rackpilot/dspmath/dspengines.h"

namespace DeviceLink {
Platform::DspEngine DspEngine1(kEngineSampleRate);
Platform::DspEngine DspEngine2(kEngineSampleRate);
Platform::DspEngine SysDataEngine(kEngineSampleRate);
}  // namespace DeviceLink
