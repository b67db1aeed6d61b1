// rackpilot/dspmath/viewcurves.h — the all-channel view's curves: which channels the all-channel
// window shows and the curves it computed for them.
#pragma once
#include <QtGlobal>
#include <array>
#include <vector>

namespace PlotCurves {
// Kept by the all-channel window and drawn by its plot.
struct ViewCurves {
    // Per channel 0..7 (inputs A..D, outputs 1..4): 1 = drawn.
    std::array<qint16, 8> ChannelFlags{};
    // Per channel: magnitude (dB) and phase (degrees) over the plot points; empty until the
    // window loads.
    std::array<std::vector<float>, 8> Mag;
    std::array<std::vector<float>, 8> Phase;
};
}  // namespace PlotCurves
