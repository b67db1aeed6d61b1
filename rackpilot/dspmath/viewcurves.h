// rackpilot/dspmath/viewcurves.h — the all-channel view's curve store of PlotCurves: which channels
// the all-channel window shows and the curves it computed for them.
#pragma once
#include <QtGlobal>
#include <array>
#include <vector>

namespace PlotCurves {
// Per channel 0..7 (inputs A..D, outputs 1..4): 1 = drawn.
extern std::array<qint16, 8> ViewChannelFlags;
// Per channel: magnitude (dB) and phase (degrees) over the plot points; empty until the
// all-channel window sizes them.
extern std::array<std::vector<float>, 8> ViewCurveMag;
extern std::array<std::vector<float>, 8> ViewCurvePhase;
}  // namespace PlotCurves
