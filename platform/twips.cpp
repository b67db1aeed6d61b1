/*
 * Converts lengths between twips and pixels; the overloads without a dpi ask for the primary
 * screen's value on every call.
 */
#include "platform/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace Platform {

double LogicalDpi() {
    // The cast gives null without an application or with a non-GUI one, where no screen may be
    // asked for.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return dpi > 0 ? dpi : 96.0;
}

int TwipsToPx(double twips, double dpi) { return int(std::lround(twips * dpi / kTwipsPerInch)); }

int TwipsToPx(double twips) { return TwipsToPx(twips, LogicalDpi()); }

double PxToTwips(double px, double dpi) { return px * kTwipsPerInch / dpi; }

double PxToTwips(double px) { return PxToTwips(px, LogicalDpi()); }

}  // namespace Platform
