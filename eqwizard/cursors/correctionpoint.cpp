// eqwizard/cursors/correctionpoint.cpp — the correction point marker.
#include "eqwizard/cursors/correctionpoint.h"

#include <QMouseEvent>
#include <QPainter>

#include "eqwizard/cursors/markerhandle.h"
#include "platform/twips.h"

namespace {
const QColor kPointColor{250, 160, 28};
float Tw(double px) { return float(Platform::PxToTwips(px)); }
}  // namespace

CorrectionPoint::CorrectionPoint(QWidget* parent) : QWidget(parent) {
    // This is 11 pixels at 15 twips to a pixel; the first FillColor brings the marker to its 9.
    resize(Platform::TwipsToPx(165), Platform::TwipsToPx(165));
    setCursor(HandPointer());
    hide();
}

void CorrectionPoint::FillColor(qint16 indexColor) {
    if (m_look != indexColor) {
        m_look = indexColor;
        update();
    }
    // Checked on every call, even when the look is unchanged, so a marker resized elsewhere
    // returns to its size.
    const int s = Platform::TwipsToPx(135);
    if (height() != s || width() != s) resize(s, s);
}

void CorrectionPoint::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // One less than the side keeps the outline inside the widget: 9 pixels give s = 8 and m = 4,
    // so the corners are (4,0), (8,4), (4,8) and (0,4).
    const int s = std::min(width(), height()) - 1, m = s / 2;
    const QPolygon diamond{{m, 0}, {s, m}, {m, s}, {0, m}};
    p.setPen(kPointColor);
    p.setBrush(m_look == 1 ? QBrush(kPointColor) : QBrush(Qt::black));
    p.drawPolygon(diamond);
}

void CorrectionPoint::mousePressEvent(QMouseEvent* e) {
    m_pressed = true;
    if (m_look != 1) {
        m_look = 1;  // the selected look shows at once
        update();
    }
    // Positions are relative to the marker's own corner, not its parent's.
    emit mMouseDown(VbButton(e->buttons() | e->button()), VbShift(e->modifiers()),
                    Tw(e->position().x()), Tw(e->position().y()));
}

void CorrectionPoint::mouseMoveEvent(QMouseEvent* e) {
    // Moves count only between a press and the next release, even if mouse tracking is on.
    if (!m_pressed) return;
    emit mMouseMove(VbButton(e->buttons()), VbShift(e->modifiers()), Tw(e->position().x()),
                    Tw(e->position().y()));
}

void CorrectionPoint::mouseReleaseEvent(QMouseEvent* e) {
    m_pressed = false;
    // On release buttons() no longer holds the released button, so button() is reported.
    emit mMouseUp(VbButton(e->button()), VbShift(e->modifiers()), Tw(e->position().x()),
                  Tw(e->position().y()));
}
