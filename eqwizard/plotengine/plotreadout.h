// eqwizard/plotengine/plotreadout.h — the pointer read-out and the rubber-band conversion of
// every plot family: picture pixels to the kind's values, on the plot's ranges and offsets.
#pragma once
#include "eqwizard/plotengine/plotaxes.h"

#include <QChar>
#include <QSize>
#include <QString>
#include <array>
#include <optional>
#include <utility>

namespace PlotCore {

struct PointerInput {
    qint16 Kind = kMagn;
    qint16 LinLog = 0;  // the kind's scale flag
    float X = 0, Y = 0;  // picture pixels
    double PicWidth = 0, PicHeight = 0;
    RangeRecord Range;       // the kind's record (time: X in seconds)
    double TimeShift = 0;    // ms
    double KindShift = 0;    // unwrapped phase / group delay offset
    double LogTimePxPerDb = 0.0083;  // the family's logarithmic time scale (x picture height)
    QChar Dec = '.';
};

// The read-out input of a plot at picture point X, Y: the kind, its scale flag (0 for a kind
// outside 0..5), the picture size, the kind's record r and the offsets; the logarithmic time
// scale keeps its default.
PointerInput PlotPointerInput(qint16 kind, const std::array<qint16, 6>& linLog, float X, float Y,
                              QSize pic, const RangeRecord& r, double timeShift, double kindShift,
                              QChar dec);

// "y:<value><unit>; x:<value>ms|Hz" at the pointer; t keeps the Y scale and zero row it used.
// nullopt (nothing shown) when the time or magnitude span is not positive or the kind has none.
std::optional<QString> PointerReadout(const PointerInput& in, PlotTransform& t);

// Unit of the rubber band and pan captions of a kind's Y axis: "dB" (magnitude), "Deg" (unwrapped
// phase), "ms" otherwise.
QString AxisUnit(qint16 kind);

// The range a rubber band between picture positions a <= b selects (x on the time kind, y on
// the others): time lo..hi in seconds, refused below 0.1 ms; Y bottom..top less offset, refused
// when both lines meet. t keeps the scale it used.
std::optional<std::pair<double, double>> AreaZoomRange(qint16 kind, const RangeRecord& r, double a,
                                                       double b, double w, double h, double offset,
                                                       PlotTransform& t);

}  // namespace PlotCore
