/*
 * Converts between packed colour values and QColor, and picks readable text colours by stepping a
 * colour towards white or black until its contrast ratio against the background suffices.
 */
#include "platform/color.h"

#include <algorithm>
#include <cmath>

namespace Platform {

QColor ColorFromVb(quint32 value) {
    // 0xFF8000 gives red 0, green 128, blue 255.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

quint32 VbFromColor(const QColor& c) {
    // A QColor may hold HSV or another model, so it is converted before its channels are read;
    // alpha is dropped.
    const QColor rgb = c.toRgb();
    return quint32(rgb.red()) | (quint32(rgb.green()) << 8) | (quint32(rgb.blue()) << 16);
}

namespace {
double Linear(int channel) {
    const double v = channel / 255.0;
    // Undoes the sRGB transfer curve, since luminance weights apply to linear light.
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c) {
    const QColor rgb = c.toRgb();
    return 0.2126 * Linear(rgb.red()) + 0.7152 * Linear(rgb.green()) + 0.0722 * Linear(rgb.blue());
}
}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& c, const QColor& back, double ratio) {
    const QColor from = c.toRgb();
    // White and black contrast equally with a luminance near 0.18, about 4.6 each, so the chosen
    // end can reach the default ratio of 4.5.
    const QColor to = Luminance(back) < 0.18 ? QColor(Qt::white) : QColor(Qt::black);
    constexpr int kSteps = 20;
    for (int i = 0; i <= kSteps; ++i) {
        const double t = double(i) / kSteps;
        const auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
        const QColor m(mix(from.red(), to.red()), mix(from.green(), to.green()),
                       mix(from.blue(), to.blue()));
        if (ContrastRatio(m, back) >= ratio) return m;
    }
    // Reached when even the pure end colour falls short of ratio.
    return to;
}

}  // namespace Platform
