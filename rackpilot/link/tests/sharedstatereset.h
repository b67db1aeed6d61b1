// rackpilot/link/tests/sharedstatereset.h — the program-wide flags, paths and units of
// the link folder back to their start-up values, for test fixtures.
#pragma once
#include "rackpilot/link/exchangeoutcome.h"
#include "rackpilot/link/installpaths.h"
#include "rackpilot/link/levelunits.h"

inline void ResetSharedState() {
    ExchangeOutcome::ResetState();
    LevelUnits::ResetState();
    InstallPaths::ResetState();
}
