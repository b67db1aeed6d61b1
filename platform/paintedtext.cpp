#include "platform/paintedtext.h"

#include <QFontMetrics>

namespace Platform {

PaintedTexts::~PaintedTexts() = default;

QRect InkRect(const PaintedText& t) {
    return QFontMetrics(t.Font).boundingRect(t.Drawn, t.Flags | Qt::TextDontClip, t.Text);
}

bool Fits(const PaintedText& t) {
    if (t.Text.isEmpty()) return true;
    return t.Space.adjusted(-1, -1, 1, 1).contains(InkRect(t));
}

}  // namespace Platform
