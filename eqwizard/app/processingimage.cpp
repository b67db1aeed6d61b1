#include "eqwizard/app/processingimage.h"

#include <QPainter>

#include "platform/color.h"

namespace eqwizard {

namespace {
constexpr quint32 kRing = 0x404040;
constexpr quint32 kMark = 0x1C9FFA;  // the tool's active colour (red 250, green 159, blue 28)
constexpr int kSizePx = 20;
}  // namespace

ProcessingImage::ProcessingImage(QWidget* parent) : QWidget(parent) {
    setFixedSize(kSizePx, kSizePx);
}

void ProcessingImage::ShowFrame(int frame) {
    if (frame < 0 || frame > 8) return;
    m_frame = frame;
    repaint();  // the animation is shown at once, as the engine runs on
}

void ProcessingImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF ring = QRectF(rect()).adjusted(3, 3, -3, -3);
    p.setPen(QPen(Platform::ColorFromVb(kRing), 3));
    p.drawEllipse(ring);
    if (m_frame == 0) return;
    // Qt angles: 1/16 degree, counter-clockwise from 3 o'clock; the mark turns clockwise.
    p.setPen(QPen(Platform::ColorFromVb(kMark), 3));
    p.drawArc(ring, (90 - 45 * (m_frame - 1)) * 16, -60 * 16);
}

}  // namespace eqwizard
