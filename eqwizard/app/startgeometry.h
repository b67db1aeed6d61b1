// eqwizard/app/startgeometry.h — where the wizard window opens: its start size fitted to the
// screen's available area and centred on it.
#pragma once
#include <QRect>
#include <QSize>

namespace eqwizard {

// The window's outer rectangle (px): wanted, shrunk to the available area where it is larger,
// centred on that area. Without an area (no screen) wanted at the origin.
QRect StartRect(QSize wanted, const QRect& available);

}  // namespace eqwizard
