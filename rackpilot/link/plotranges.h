// rackpilot/link/plotranges.h — module PlotRanges: the dB ranges the channel plot and the
// all-channel plot keep between openings.
#pragma once

namespace PlotRanges {

// -30..+30 at start.
extern float PlotYMin, PlotYMax;          // the channel plot
extern float ViewPlotYMin, ViewPlotYMax;  // the all-channel plot

// Both ranges back to -30..+30.
void ResetState();

}  // namespace PlotRanges
