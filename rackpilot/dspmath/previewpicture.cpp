/*
 * Draws lines given in twips into an off-screen image and paints the widget from that image, so
 * the drawing survives repaints until Clear starts it over.
 */
#include "rackpilot/dspmath/previewpicture.h"

#include <QPainter>

#include "platform/twips.h"

namespace {
const QColor kBackground{0, 0, 0};
}

PreviewPicture::PreviewPicture(QWidget* parent) : QWidget(parent) {
    // Qt then skips erasing the widget, so paintEvent has to cover it with the image or the
    // background.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewPicture::Clear() {
    if (m_canvas.size() != size())
        m_canvas = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    m_canvas.fill(kBackground);
    update();
}

double PreviewPicture::ScaleWidth() const { return Platform::PxToTwips(width()); }
double PreviewPicture::ScaleHeight() const { return Platform::PxToTwips(height()); }

void PreviewPicture::DrawLine(double x1, double y1, double x2, double y2) {
    if (m_canvas.isNull()) Clear();
    const double px = 1.0 / Platform::PxToTwips(1.0);
    QPainter p(&m_canvas);
    p.setPen(QPen(m_fore, 1));
    p.drawLine(QPointF(x1 * px, y1 * px), QPointF(x2 * px, y2 * px));
    update();
}

void PreviewPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_canvas.isNull())
        p.fillRect(rect(), kBackground);
    else
        p.drawImage(0, 0, m_canvas);
}

void PreviewPicture::resizeEvent(QResizeEvent*) {
    if (!m_canvas.isNull() && m_canvas.size() != size()) {
        QImage grown(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        grown.fill(kBackground);
        // The temporary painter ends with this statement, before the image is handed over; a
        // smaller widget crops what lies outside it.
        QPainter(&grown).drawImage(0, 0, m_canvas);
        m_canvas = grown;
    }
}
