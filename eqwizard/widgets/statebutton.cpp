/*
 * Builds a two-state button face pixel by pixel in an off-screen surface and draws the caption
 * over it at paint time. Whatever changes the look (Initialize, PrintBtn, eCaption or a resize)
 * sets m_redraw and calls RequestLayout, which runs LayoutButton once and clears the flag. While
 * the widget has no size the flag stays set and nothing is built. The click area is taken from the
 * surface, so it too depends on a layout having run.
 */
#include "eqwizard/widgets/statebutton.h"

#include <QPainter>

#include "common/widgets/uilayout.h"
#include "platform/color.h"

namespace eqwizard {

using PaintKit::IntFloor;

StateButton::StateButton(QWidget* parent) : ClickButton(parent) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(20, 20, 20));
    setPalette(pal);
}

void StateButton::Initialize(qint16 tFontSize, qint16 tActive, const QString& tlabel,
                             const QString& ttoolTip, quint32 tLabelColor, float tHeight,
                             float tWidth) {
    m_fontSize = tFontSize;
    m_caption = tlabel;
    m_labelColor = Platform::ColorFromVb(tLabelColor);
    setToolTip(ttoolTip);
    m_active = tActive;
    // A hidden widget gets its resizeEvent only when it is shown, so the explicit RequestLayout
    // below is what builds the face straight away.
    resize(UiLayout::Px(tWidth), UiLayout::Px(tHeight));
    m_redraw = true;
    RequestLayout();
}

void StateButton::ToolTip(const QString& ttoolTip) { setToolTip(ttoolTip); }

void StateButton::PrintBtn(qint16 tActive, const QString& tlabel) {
    m_active = tActive;
    m_caption = tlabel;
    m_redraw = true;
    RequestLayout();
}

void StateButton::eCaption(const QString& tlabel) {
    m_caption = tlabel;
    m_redraw = true;
    RequestLayout();
}

void StateButton::Enabled(bool tEnabled) { m_clickEnabled = tEnabled; }

void StateButton::resizeEvent(QResizeEvent*) {
    m_redraw = true;
    RequestLayout();
}

void StateButton::RequestLayout() {
    if (width() <= 0 || height() <= 0 || !m_redraw) return;
    LayoutButton();
    m_redraw = false;
}

void StateButton::LayoutButton() {
    // Sides below 15 pixels are laid out as 15.
    const int sw = std::max(width(), 15);
    const int sh = std::max(height(), 15);
    const int h = 2 * IntFloor(sh / 2.0);
    // The face can be narrower than the widget: widths 80 to 83 all give 79, and an odd height
    // such as 25 gives 24.
    const int w = IntFloor(sw / 4.0) * 4 - 1;
    if (m_fontSize < 8) m_fontSize = 8;
    m_surface = PaintKit::DibSurface(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Only state 1 picks the active colours; 0, 2 or -1 gives the inactive pair.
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

std::vector<Platform::PaintedText> StateButton::Texts() const {
    const QRect face(0, 0, m_surface.Width(), m_surface.Height());
    return {{m_caption, UiLayout::DesignFont(m_fontSize, false), face, Qt::AlignCenter, face}};
}

void StateButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, m_surface.Image());
    p.setPen(m_labelColor);
    for (const Platform::PaintedText& t : Texts()) {
        p.setFont(t.Font);
        p.drawText(t.Drawn, t.Flags, t.Text);
    }
}

}  // namespace eqwizard
