/*
 * Paints a flat two-state button into an indexed surface and reports left clicks on it. Changes of
 * state, caption or size set m_redraw and go through RequestLayout, which rebuilds the surface and
 * clears the flag; painting then copies the surface and draws the caption over it. The button does
 * not change its own state on a click: the owner hears Click and calls PrintBtn with the new one.
 */
#include "eqwizard/widgets/ucstatebuttonctrl.h"

#include <QMouseEvent>
#include <QPainter>

#include "common/widgets/uilayout.h"
#include "platform/color.h"

namespace eqwizard {

using ModAEQDesign::IntFloor;

UCStateButtonCtrl::UCStateButtonCtrl(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(20, 20, 20));
    setPalette(pal);
}

void UCStateButtonCtrl::Inizialize(qint16 tFontSize, qint16 tActived, const QString& tlabel,
                                   const QString& ttoolTip, quint32 tLabelColor, float tHeight,
                                   float tWidth) {
    m_fontSize = tFontSize;
    m_caption = tlabel;
    m_labelColor = Platform::ColorFromVb(tLabelColor);
    setToolTip(ttoolTip);
    m_active = tActived;
    resize(UiLayout::Px(tWidth), UiLayout::Px(tHeight));
    // Set even after resize, which sends no resize event when the size stays the same, although
    // state and caption may be new.
    m_redraw = true;
    RequestLayout();
}

void UCStateButtonCtrl::ToolTip(const QString& ttoolTip) { setToolTip(ttoolTip); }

void UCStateButtonCtrl::PrintBtn(qint16 tActived, const QString& tlabel) {
    m_active = tActived;
    m_caption = tlabel;
    m_redraw = true;
    RequestLayout();
}

void UCStateButtonCtrl::eCaption(const QString& tlabel) {
    m_caption = tlabel;
    m_redraw = true;
    RequestLayout();
}

// Gates only the Click signal; look, press tracking and tooltip stay as they are.
void UCStateButtonCtrl::Enabled(bool tEnabled) { m_clickEnabled = tEnabled; }

void UCStateButtonCtrl::resizeEvent(QResizeEvent*) {
    m_redraw = true;
    RequestLayout();
}

void UCStateButtonCtrl::RequestLayout() {
    if (width() <= 0 || height() <= 0 || !m_redraw) return;
    LayoutButton();
    m_redraw = false;
}

void UCStateButtonCtrl::LayoutButton() {
    // Sides below 15 pixels are laid out as 15.
    const int sw = std::max(width(), 15);
    const int sh = std::max(height(), 15);
    // Rounds the height down to an even number and the width to one less than a multiple of 4: 100
    // by 31 gives a face of 99 by 30.
    const int h = 2 * IntFloor(sh / 2.0);
    const int w = IntFloor(sw / 4.0) * 4 - 1;
    if (m_fontSize < 8) m_fontSize = 8;
    m_surface = ModAEQDesign::DibSurface(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool edgeX = x == 0 || x == w - 1;
            const bool edgeY = y == 0 || y == h - 1;
            quint8 c = 0;
            if (edgeX && edgeY)
                c = 0;  // corners take the background
            else if (edgeX || edgeY)
                c = m_active == 1 ? 18 : 20;
            else
                c = m_active == 1 ? 19 : 21;
            m_surface.SetPixel(x, y, c);
        }
    }
    update();
}

std::vector<Platform::PaintedText> UCStateButtonCtrl::Texts() const {
    const QRect face(0, 0, m_surface.Width(), m_surface.Height());
    return {{m_caption, UiLayout::DesignFont(m_fontSize, false), face, Qt::AlignCenter, face}};
}

void UCStateButtonCtrl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, m_surface.Image());
    p.setPen(m_labelColor);
    for (const Platform::PaintedText& t : Texts()) {
        p.setFont(t.Font);
        p.drawText(t.Drawn, t.Flags, t.Text);
    }
}

void UCStateButtonCtrl::mousePressEvent(QMouseEvent* e) {
    m_pressed = e->button() == Qt::LeftButton;
}

// The release must follow a left press and fall on the painted face, which can be narrower than
// the widget. Qt's default double-click handler calls mousePressEvent, so quick clicks each count.
void UCStateButtonCtrl::mouseReleaseEvent(QMouseEvent* e) {
    const bool click = m_pressed && e->button() == Qt::LeftButton &&
                       QRect(0, 0, m_surface.Width(), m_surface.Height())
                           .contains(e->position().toPoint());
    m_pressed = false;
    if (click && m_clickEnabled) emit Click();
}

}  // namespace eqwizard
