// rackpilot/link/tests/sharedstatereset.h — the program-wide flags, units and captions of
// the link folder back to their start-up values, for test fixtures.
#pragma once
#include "rackpilot/link/exchangeoutcome.h"
#include "rackpilot/link/levelunits.h"
#include "rackpilot/link/slotcaptions.h"

inline void ResetSharedState() {
    ExchangeOutcome::ResetState();
    LevelUnits::ResetState();
    SlotCaptions::ResetState();
}
