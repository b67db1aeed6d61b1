// rackpilot/link/tests/sharedstatereset.h — the program-wide flags of the link folder back to
// their start-up values, for test fixtures.
#pragma once
#include "rackpilot/link/exchangeoutcome.h"

inline void ResetSharedState() { ExchangeOutcome::ResetState(); }
