/*
 * Holds two plot ranges as shared globals and restores their starting values on request.
 */
#include "rackpilot/link/plotranges.h"

namespace PlotRanges {

float PlotYMin = -30, PlotYMax = 30;
float ViewPlotYMin = -30, ViewPlotYMax = 30;

void ResetState() {
    PlotYMin = -30;
    PlotYMax = 30;
    ViewPlotYMin = -30;
    ViewPlotYMax = 30;
}

}  // namespace PlotRanges
