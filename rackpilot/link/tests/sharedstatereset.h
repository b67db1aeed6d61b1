// rackpilot/link/tests/sharedstatereset.h — the program-wide flags, paths, units, captions and
// dialog choices of the link folder back to their start-up values, for test fixtures.
#pragma once
#include "rackpilot/link/dialogchoices.h"
#include "rackpilot/link/exchangeoutcome.h"
#include "rackpilot/link/installpaths.h"
#include "rackpilot/link/levelunits.h"
#include "rackpilot/link/plotranges.h"
#include "rackpilot/link/slotcaptions.h"

inline void ResetSharedState() {
    ExchangeOutcome::ResetState();
    LevelUnits::ResetState();
    InstallPaths::ResetState();
    PlotRanges::ResetState();
    SlotCaptions::ResetState();
    DialogChoices::ResetState();
}
