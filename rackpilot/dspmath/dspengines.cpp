#include "rackpilot/dspmath/dspengines.h"

namespace ModRxTx {
Platform::DspEngine DspEngine1(kEngineSampleRate);
Platform::DspEngine DspEngine2(kEngineSampleRate);
Platform::DspEngine SysDataEngine(kEngineSampleRate);
}  // namespace ModRxTx
