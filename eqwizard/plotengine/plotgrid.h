// eqwizard/plotengine/plotgrid.h — the grid pass as data: sets the transform state of a kind
// and gives the grid lines and the tick labels (texts, places, visibility) to show.
#pragma once
#include "eqwizard/plotengine/plotaxes.h"

#include <QString>
#include <array>
#include <vector>

namespace PlotCore {

// What the grid pass reads of a plot.
struct GridInput {
    qint16 Kind = kMagn;
    std::array<qint16, 6> LinLog{};  // 0 log, 1 linear, per kind
    RangeRecord Time, Magn, Unwrap, GroupDly;
    double TimeShift = 0, MagnShift = 0, UnwrapShift = 0, GroupDlyShift = 0;
    float PicWidth = 0, PicHeight = 0;
    QChar Dec = '.';
    // Family variant of the grid: the logarithmic time axis spans 0 .. -LogTimeFloorDb with
    // LogTimePxPerDb x height pixels per dB (the design plot 120 dB at 0.0083, the review plots
    // 200 dB at 0.005); with TicksInRange a time or group-delay range that does not hold 0 gets
    // its ticks from the first multiple of the step inside it instead of none.
    int LogTimeFloorDb = 120;
    double LogTimePxPerDb = 0.0083;
    bool TicksInRange = false;
};

// The grid input of a plot's state: its kind, scale flags, the four kinds' records, pan offsets,
// picture size and decimal separator; the family variant keeps the design plot's defaults.
GridInput PlotGridInput(qint16 kind, const std::array<qint16, 6>& linLog, const RangeRecord& time,
                        const RangeRecord& magn, const RangeRecord& unwrap,
                        const RangeRecord& groupDly, const PlotShifts& shifts, float picWidth,
                        float picHeight, QChar dec);

// One tick label: shown or hidden; Placed when this pass gave it a text and a place (picture
// pixels along its axis: x for LabelX, y for LabelY).
struct GridLabel {
    bool Visible = false;
    bool Placed = false;
    QString Text;
    double Pos = 0;
};

struct GridPass {
    bool Drawn = false;  // false: the range had no width; the picture stays cleared
    std::vector<double> HLines;  // picture y of horizontal lines
    std::vector<double> VLines;  // picture x of vertical lines
    std::array<GridLabel, 21> X;
    std::array<GridLabel, 16> Y;
};

// Runs the pass for in.Kind on t (writes PicWidth/PicHeight, PxPerUnitX/Y, ZeroPixelY,
// LabelOffsetY, and for the magnitude kind the frequency terms and the EQ scale).
GridPass BuildGrid(const GridInput& in, PlotTransform& t);

// Transform of the kind without the grid (used by the pass and the mouse handlers).
bool SetupKindTransform(const GridInput& in, PlotTransform& t);

}  // namespace PlotCore
