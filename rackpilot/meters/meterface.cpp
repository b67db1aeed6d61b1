/*
 * Holds the colours and texts of a level meter and draws them. SetLabelScale fills the captions
 * and, for some model groups, remembers the scale that ShowMeterLevel later uses to choose orange
 * segments, so a new scale recolours a bar at its next level rather than at once. Lamp and segment
 * colours are compared before they are written, and the count of real writes tells the control
 * whether to repaint.
 */
#include "rackpilot/meters/meterface.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "platform/twips.h"

namespace MeterScale {

namespace {
// Segments are 165 high on a 150 pitch, so each one painted covers the bottom 15 twips of the one
// above it.
constexpr int kLedWidth = 255, kLedHeight = 165, kSegmentPitch = 150, kLabelHeight = 165;
const QColor kBackground{20, 20, 20};
const QColor kText{128, 128, 128};

QRect Twips(int left, int top, int width, int height) {
    return {Platform::TwipsToPx(left), Platform::TwipsToPx(top), Platform::TwipsToPx(width),
            Platform::TwipsToPx(height)};
}
}  // namespace

MeterFace::MeterFace(Meter meter, int bars)
    : Kind(meter), Bars(bars), Segments(std::size_t(bars) * kSegments, kOff) {
    const std::array<const char*, kSegments> initial = {
        "+12", "+ 9", "+ 6", "+ 3", "   0", "- 3", "- 6", "- 9", "-12", "-18", "-24", "-30", "-36"};
    ScaleCaptions[0] = QStringLiteral("Limit");
    ScaleCaptions[1] = QStringLiteral("Clip");
    for (int j = 0; j < kSegments; ++j) ScaleCaptions[j + 2] = initial[j];
    ScaleCaptions[15] = meter == Meter::Chn ? QStringLiteral("Watt @4Ohm") : QStringLiteral("dBu");
    LabelWidth.fill(375);
}

void MeterFace::Write(QColor& element, const QColor& wanted) {
    if (element == wanted) return;
    element = wanted;
    ++Writes;
}

void MeterFace::WriteText(QString& element, const QString& wanted) {
    if (element == wanted) return;
    element = wanted;
    ++Writes;
}

bool MeterFace::ShowMeterLevel(const DeviceScale& device, qint16 ch, int bar, qint16 db,
                               qint16 clip, qint16 limit) {
    // Checked before the lamps are written, so a refused bar changes nothing at all.
    if (bar < 0 || bar >= Bars) return false;
    const int before = Writes;
    // The lamps are shared by all bars: the latest call decides them, whichever bar it is for.
    Write(Yellow, limit != 0 ? kYellow : kOff);
    Write(Red, clip != 0 ? kRed : kOff);
    std::array<QColor, kSegments> colors;
    if (ch < 4) {
        colors.fill(kGreen);
        // Inputs ignore the device's gain: only the +12 segment is orange.
        colors[0] = kOrange;
    } else {
        // The threshold depends on the scale remembered by SetLabelScale. In group 1 with no scale
        // remembered it is 34, so a mark of 36 is orange and one of 33 is green.
        const int n = OutputThreshold(Kind, device.Group, CurrentScaleIndex);
        for (int j = 0; j < kSegments; ++j) colors[j] = device.GainDb[j] >= n ? kOrange : kGreen;
    }
    const int first = FirstLitPosition(db);
    for (int j = 0; j < kSegments; ++j)
        Write(Segments[bar * kSegments + j], j < first ? kOff : colors[j]);
    return Writes != before;
}

bool MeterFace::SetLabelScale(const DeviceScale& device, qint16 scale) {
    const auto texts = Texts(Kind, device.Group, device.GainDb, scale);
    if (!texts) return false;
    // Scales 0 and 1 are input scales. Skipping them keeps the output colouring: scale 4 followed
    // by scale 0 still leaves 4.
    if (scale >= 2 && KeepsScaleIndex(device.Group)) CurrentScaleIndex = scale;
    if (Kind == Meter::Label) {
        WriteText(ScaleCaptions[0], texts->LimitCaption);
        WriteText(ScaleCaptions[1], texts->ClipCaption);
    }
    for (int j = 0; j < kSegments; ++j) {
        ScaleCaptions[j + 2] = texts->Labels[j];
        // A width of 0 comes with a volts label shown as dashes and leaves the label's present
        // width in place.
        if (texts->Widths[j] > 0) LabelWidth[j + 2] = texts->Widths[j];
    }
    ScaleCaptions[15] = texts->Unit;
    // True means the scale was accepted, not that a text differs.
    return true;
}

QRect MeterFace::LabelRect(const Geometry& g, int i, int width) const {
    const QRect r = Twips(g.LabelLeft, g.LabelTop[i], LabelWidth[i], kLabelHeight);
    return QRect(r.x(), r.y(), std::max(r.width(), width - r.x()), r.height());
}

QRect MeterFace::UnitRect(const Geometry& g, int width) {
    QRect r = Twips(g.Unit.x(), g.Unit.y(), g.Unit.width(), g.Unit.height());
    // QRect::right() is the last pixel inside the rectangle, hence width - 1.
    r.setRight(std::min(r.right(), width - 1));
    return r;
}

QFont MeterFace::LabelFont() {
    QFont small(QStringLiteral("MS Serif"));
    small.setPointSizeF(6.75);
    return small;
}

QFont MeterFace::FittedFont(QFont base, const QString& text, int px) {
    constexpr double kSmallest = 4;
    // Qt reports a point size of -1 for a font sized in pixels; 9 points is then the starting
    // size.
    double size = base.pointSizeF() > 0 ? base.pointSizeF() : 9;
    base.setPointSizeF(size);
    // Shrinks by a quarter point at a time and stops at 4 points, even if the text is still too
    // wide there.
    while (QFontMetrics(base).horizontalAdvance(text) > px && size > kSmallest) {
        size = std::max(kSmallest, size - 0.25);
        base.setPointSizeF(size);
    }
    return base;
}

void MeterFace::Paint(QPainter& p, const Geometry& g, int width) const {
    p.fillRect(p.window(), kBackground);
    for (int m = 0; m < Bars; ++m)
        for (int j = 0; j < kSegments; ++j)
            p.fillRect(Twips(g.BarLeft[m], g.SegmentTop + kSegmentPitch * j, kLedWidth, kLedHeight),
                       Segments[m * kSegments + j]);
    p.fillRect(Twips(g.RedLamp.x(), g.RedLamp.y(), kLedWidth, kLedHeight), Red);
    if (LimitVisible)
        p.fillRect(Twips(g.YellowLamp.x(), g.YellowLamp.y(), kLedWidth, kLedHeight), Yellow);
    const QFont small = LabelFont();
    p.setPen(kText);
    for (int i = 0; i < 15; ++i) {
        if (i == 0 && !LimitVisible) continue;
        const QRect r = LabelRect(g, i, width);
        p.setFont(FittedFont(small, ScaleCaptions[i], r.width()));
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, ScaleCaptions[i]);
    }
    const QRect unit = UnitRect(g, width);
    p.setFont(FittedFont(Kind == Meter::Chn ? QFont() : small, ScaleCaptions[15], unit.width()));
    p.drawText(unit, Qt::AlignCenter, ScaleCaptions[15]);
    // Bar captions use the default font, not the one shrunk for the unit caption.
    p.setFont(QFont());
    for (int m = 0; m < Bars && Kind == Meter::Chn; ++m)
        p.drawText(Twips(g.CaptionLeft[m], g.CaptionTop, kLedWidth, kLedWidth), Qt::AlignCenter,
                   BarCaptions[m]);
}

}  // namespace MeterScale
