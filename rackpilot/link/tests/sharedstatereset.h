// rackpilot/link/tests/sharedstatereset.h — the program-wide flags and paths of
// the link folder back to their start-up values, for test fixtures.
#pragma once
#include "rackpilot/link/exchangeoutcome.h"
#include "rackpilot/link/installpaths.h"

inline void ResetSharedState() {
    ExchangeOutcome::ResetState();
    InstallPaths::ResetState();
}
