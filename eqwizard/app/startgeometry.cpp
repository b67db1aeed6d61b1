/*
 * Fits a wanted window size into a screen area and centres it there.
 */
#include "eqwizard/app/startgeometry.h"

namespace eqwizard {

QRect StartRect(QSize wanted, const QRect& available) {
    if (available.isEmpty()) return QRect(QPoint(0, 0), wanted);
    const QSize size = wanted.boundedTo(available.size());
    // A width of 1200 in an area 1920 wide leaves 360 each side.
    return QRect(available.left() + (available.width() - size.width()) / 2,
                 available.top() + (available.height() - size.height()) / 2, size.width(),
                 size.height());
}

}  // namespace eqwizard
