// eqwizard/plotengine/plotraster.h — draws trace polylines straight into the plot's picture
// buffer (clipped, one or two pixels wide), far cheaper than a general painter path for the
// thousands of short segments a trace has.
#pragma once
#include <QImage>
#include <QPolygon>

// image must be Format_RGB32 or ARGB32. width 1 or 2 (the second pixel below a flat segment,
// right of a steep one).
void RasterPolyline(QImage& image, const QPolygon& points, QRgb colour, int width);

// Each of red, green and blue x 0.8, rounded half to even; the top byte dropped (&HBBGGRR).
quint32 DarkenColor(quint32 c);
