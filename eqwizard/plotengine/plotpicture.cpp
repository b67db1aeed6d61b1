// eqwizard/plotengine/plotpicture.cpp — the plot picture and the inner scales.
#include "eqwizard/plotengine/plotpicture.h"

#include "eqwizard/cursors/markerhandle.h"
#include "platform/color.h"

#include <QMouseEvent>
#include <QPainter>

// Connects two widgets to a plot. PlotPictureBox holds no scene: it passes painting and mouse
// events to its host, which it keeps by reference and which must therefore outlive its use. It is
// marked opaque, so Qt does not clear the background and RenderPicture has to cover the whole
// area. InnerScale paints itself from positions computed by Layout, which has to run before the
// scale is shown.
PlotPictureBox::PlotPictureBox(PlotPictureHost& plot, QWidget* parent) : QWidget(parent), m_plot(plot) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PlotPictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    m_plot.RenderPicture(p);
}

void PlotPictureBox::mousePressEvent(QMouseEvent* e) {
    m_plot.PictureMouseDown(VbButton(e->buttons() | e->button()), VbShift(e->modifiers()),
                         float(e->position().x()), float(e->position().y()));
}

void PlotPictureBox::mouseMoveEvent(QMouseEvent* e) {
    // During a move no single button caused the event, so only the held ones are reported.
    m_plot.PictureMouseMove(VbButton(e->buttons()), VbShift(e->modifiers()), float(e->position().x()),
                         float(e->position().y()));
}

void PlotPictureBox::mouseReleaseEvent(QMouseEvent* e) {
    m_plot.PictureMouseUp(VbButton(e->button()), VbShift(e->modifiers()), float(e->position().x()),
                       float(e->position().y()));
}

InnerScale::InnerScale(std::array<QString, 3> labels, quint32 colour, QWidget* parent)
    : QWidget(parent), m_labels(std::move(labels)), m_colour(colour) {
    hide();
}

void InnerScale::Layout(double frameHeightPx, double pixelsPerTwipY) {
    // A factor of zero or less would break the divisions below, so it falls back to 15 twips per
    // pixel.
    m_ppt = pixelsPerTwipY > 0 ? pixelsPerTwipY : 1.0 / 15;
    const double ft = frameHeightPx / m_ppt;
    m_bodyHeight = (frameHeightPx - 1) / m_ppt;
    // Labels are 195 twips high, so taking off 97.5 centres them on their level. A frame of 3600
    // twips puts the centres at 450, 1800 and 3150.
    m_labelTops = {ft * 1.5 / 12 - 97.5, ft * 0.5 - 97.5, ft * 10.5 / 12 - 97.5};
    m_lineY1 = m_labelTops[0];
    m_lineY2 = m_labelTops[2] + 195;
    m_ticks = {ft * 3 / 12, ft * 4.5 / 12, ft * 7.5 / 12, ft * 9 / 12};
    update();
}

void InnerScale::SetColour(quint32 vb) {
    if (m_colour == vb) return;
    m_colour = vb;
    update();
}

void InnerScale::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const auto px = [this](double tw) { return tw * m_ppt; };
    p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
    p.fillRect(QRectF(px(15), px(15), px(375), px(m_bodyHeight)), Qt::black);
    const QColor c = Platform::ColorFromVb(m_colour);
    p.setPen(c);
    p.drawLine(QPointF(px(210), px(m_lineY1)), QPointF(px(210), px(m_lineY2)));
    for (double y : m_ticks) p.drawLine(QPointF(px(90), px(y)), QPointF(px(330), px(y)));
    QFont f = font();
    f.setPixelSize(9);
    p.setFont(f);
    for (int i = 0; i < 3; ++i) {
        const QRectF r(px(15), px(m_labelTops[std::size_t(i)]), px(360), px(195));
        // Blanks the part of the vertical line behind the caption, so this has to come after the
        // line is drawn.
        p.fillRect(r, Qt::black);
        p.drawText(r, Qt::AlignCenter, m_labels[std::size_t(i)]);
    }
}
