// eqwizard/plotengine/tracepointmapper.h — TracePointMapper: turns a trace's sample arrays
// into picture points on the plot's mappings, thinned to at most four points per pixel column
// (first, lowest, highest, last), so a redraw costs the picture width, not the sample count.
#pragma once
#include "eqwizard/plotengine/plotaxes.h"

#include <QPolygon>
#include <QtGlobal>
#include <span>
#include <vector>

struct MapPointsArgs {
    qint32 Mode = 1;       // 0 time, 1 magnitude, 2 phase, 3 unwrapped phase, 4 group delay
    qint32 ScaleFlag = 0;  // frequency modes: 0 log10 of X, 1 X as it is
    std::span<const double> X;
    double XScale = 1;    // px per second (time) or per decade / Hz
    double XOrigin = 0;   // time: XMin (s)
    double XOffset = 0;   // time: TimeShift in seconds
    double XLow = 0;      // frequency modes: XLogMin or XLinMin of the plot
    qint32 Width = 0;
    std::span<const double> Y;
    double YScale = 1;
    double YOrigin = 0;
    double YOffset = 0;
};

// Sets t's terms for a trace of kind k (time: X scale; magnitude, phase: zero row; unwrapped
// phase, group delay: Y scale clamped to +-500000 px per unit, zero row, and the group delay
// offset) and the mapping of the arrays x, y on them, on the scale flag linLog. time is the time
// record, range the kind's. false for a kind without traces: nothing is set.
bool TraceMapArgs(qint16 k, qint16 linLog, const PlotCore::RangeRecord& time,
                  const PlotCore::RangeRecord& range, const PlotCore::PlotShifts& shifts,
                  std::span<const double> x, std::span<const double> y, PlotCore::PlotTransform& t,
                  MapPointsArgs& a);

class TracePointMapper {
public:
    // x = (t - (XOrigin - XOffset)) * XScale (time), (log10 f - XLow) * XScale or
    // (f - XLow) * XScale; y = YOrigin - (v + YOffset) * YScale. Points use the shorter of the
    // two arrays; coordinates are clamped to +-1e6 px.
    QPolygon MapPoints(const MapPointsArgs& a);
    // Forgets the mapped X columns kept for arrays already seen.
    void ClearCache() { m_cache.clear(); }

private:
    // The columns of an X array on one mapping. An entry is found by its values, not by where
    // they lie: the result arrays are refilled in place and freed buffers are reused, so an
    // address can stand for other values from one redraw to the next.
    struct XColumns {
        std::vector<double> x;
        qint32 mode = 0, scaleFlag = 0;
        double scale = 0, origin = 0, offset = 0, low = 0;
        std::vector<int> runX;       // pixel column of each run of samples
        std::vector<int> runStart;   // first sample of each run; one more entry: n
    };
    const XColumns& Columns(const MapPointsArgs& a, std::size_t n);
    std::vector<XColumns> m_cache;  // a few X arrays are shared by all traces
};
