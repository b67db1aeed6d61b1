/*
 * Paints a small square pixmap in layers: background, a two-tone edge for relief, then the stacked
 * outlines, with the pressed state choosing the colours of each layer.
 */
#include "eqwizard/app/plotviewpicture.h"

#include <QPainter>

#include "platform/color.h"

namespace eqwizard {

namespace {
constexpr quint32 kNormalBack = 0x303030;
constexpr quint32 kPressedBack = 0x141414;
constexpr quint32 kNormalLine = 0xA0A0A0;
constexpr quint32 kPressedLine = 0x1C9FFA;  // the tool's active colour
constexpr int kMargin = 3, kGap = 2;
}  // namespace

QPixmap PlotViewPicture(int plots, bool pressed) {
    plots = qBound(1, plots, 3);
    QPixmap pm(kPlotViewPicturePx, kPlotViewPicturePx);
    pm.fill(Platform::ColorFromVb(pressed ? kPressedBack : kNormalBack));
    QPainter p(&pm);
    // A pressed button is sunk: dark edge at the top left, light at the bottom right.
    const int last = kPlotViewPicturePx - 1;
    p.setPen(Platform::ColorFromVb(pressed ? 0x000000 : 0x707070));
    p.drawLine(0, 0, last, 0);
    p.drawLine(0, 0, 0, last);
    p.setPen(Platform::ColorFromVb(pressed ? 0x707070 : 0x000000));
    p.drawLine(0, last, last, last);
    p.drawLine(last, 0, last, last);
    const int inner = kPlotViewPicturePx - 2 * kMargin;
    // Integer division: inner is 24 - 6 = 18, so one, two or three plots are 18, 8 or 4 px high;
    // with three, 2 px stay free at the bottom.
    const int h = (inner - (plots - 1) * kGap) / plots;
    p.setPen(Platform::ColorFromVb(pressed ? kPressedLine : kNormalLine));
    // The pen adds a pixel to each rectangle's width and height, hence the two minus ones.
    for (int i = 0; i < plots; ++i)
        p.drawRect(kMargin, kMargin + i * (h + kGap), inner - 1, h - 1);
    return pm;
}

}  // namespace eqwizard
