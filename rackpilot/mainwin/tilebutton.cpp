/*
 * Draws a rounded, captioned button and emits Click when the left button is released inside it
 * while enabled. Initialize converts colours and sizes, then goes through eEnabled and eStatus,
 * which hold the state the paint and mouse handlers read. A click changes no state here; the new
 * look waits for the host's eStatus.
 */
#include "rackpilot/mainwin/tilebutton.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/color.h"
#include "platform/twips.h"

namespace {
const QColor kActive{250, 160, 28};
const QColor kNormalBorder{48, 48, 48};
}  // namespace

TileButton::TileButton(QWidget* parent) : QWidget(parent) {}

void TileButton::Initialize(const QString& tCaption, qint16 tFontSize, const QString& ttoolTip,
                            qint16 tStatus, quint32 tBackColor, quint32 tForeColor, bool tEnable,
                            float tHeight, float tWidth) {
    m_back = Platform::ColorFromVb(tBackColor);
    m_fore = Platform::ColorFromVb(tForeColor);
    QFont f = font();
    f.setPointSize(tFontSize);
    setFont(f);
    setToolTip(ttoolTip);
    resize(Platform::TwipsToPx(tWidth), Platform::TwipsToPx(tHeight));
    eEnabled(tEnable);
    eStatus(tStatus, tCaption);
}

void TileButton::eEnabled(bool tEnable) {
    m_enabled = tEnable;
    // QWidget's own enabled flag stays untouched, so a disabled button still receives mouse events
    // and mouseReleaseEvent filters them.
    setCursor(tEnable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TileButton::eStatus(qint16 tStatus, const QString& tCaption) {
    m_status = tStatus;
    m_caption = tCaption;
    update();
}

void TileButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool active = m_status == 1;
    p.setPen(active ? kActive : kNormalBorder);
    p.setBrush(active ? kActive : m_back);
    // The half-pixel inset keeps the outline inside the widget: at width 80 the frame runs from
    // 0.5 to 79.5.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    p.setPen(m_fore);
    p.drawText(rect(), Qt::AlignCenter, m_caption);
}

void TileButton::mouseReleaseEvent(QMouseEvent* e) {
    if (m_enabled && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit Click();
}
