#include "platform/paintedtext.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace Platform {

PaintedTexts::~PaintedTexts() = default;

QRect InkRect(const PaintedText& t, int minAlpha) {
    if (t.Text.isEmpty()) return {};
    // Drawn as the control draws it, on a canvas with room all round; the ink is where the
    // glyphs cover at least half a pixel (a line box may be taller than what it draws, and a
    // fallback font's glyphs sit elsewhere in it than the font's own metrics say).
    const QFontMetrics fm(t.Font);
    const QRect box = fm.boundingRect(t.Drawn, t.Flags | Qt::TextDontClip, t.Text);
    const int room = fm.height();
    const QRect canvas = box.united(t.Drawn).adjusted(-room, -room, room, room);
    QImage img(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setFont(t.Font);
        p.setPen(Qt::black);
        p.translate(-canvas.topLeft());
        p.drawText(t.Drawn, t.Flags | Qt::TextDontClip, t.Text);
    }
    QRect ink;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(line[x]) >= minAlpha) ink |= QRect(x, y, 1, 1);
    }
    return ink.translated(canvas.topLeft());
}

bool Fits(const PaintedText& t) {
    if (t.Text.isEmpty()) return true;
    return t.Space.adjusted(-1, -1, 1, 1).contains(InkRect(t));
}

}  // namespace Platform
