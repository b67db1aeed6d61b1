// The all-channel view's curve store.
#include "rackpilot/dspmath/viewcurves.h"

namespace PlotCurves {
std::array<qint16, 8> ViewChannelFlags{};
std::array<std::vector<float>, 8> ViewCurveMag;
std::array<std::vector<float>, 8> ViewCurvePhase;
}  // namespace PlotCurves
