/*
 * Draws a vertical level meter into an off-screen surface and paints that surface. A resize
 * rebuilds the table of band edges and draws an empty bar; printMeter then redraws the whole bar
 * for each level. Nothing is drawn until the widget has been taller than 20 pixels, because the
 * table is built only then.
 */
#include "eqwizard/widgets/levelbar.h"

#include <QPainter>

#include "common/widgets/uilayout.h"

namespace eqwizard {

using PaintKit::IntFloor;
using PaintKit::N;

LevelBar::LevelBar(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(57, 87, 128));
    setPalette(pal);
}

void LevelBar::resizeEvent(QResizeEvent*) {
    m_geometryNeeded = true;
    RequestLayout();
}

void LevelBar::RequestLayout() {
    if (height() <= 20) return;
    if (UiLayout::Twips(width()) < 30) resize(UiLayout::Px(30), height());
    // The resize above may already have run the layout through a nested resize event; the flag
    // prevents a second run.
    if (!m_geometryNeeded) return;
    InitMeter();
    m_geometryNeeded = false;
}

void LevelBar::InitMeter() {
    const int sh = height();
    // Rounded down to even: a height of 101 gives 100 rows and a bottom of -1.
    m_h = 2 * IntFloor(sh / 2.0);
    m_w = IntFloor(8 / 4.0) * 4 - 1;
    m_bottom = sh == m_h ? 0 : -1;
    m_step = m_h / 13.0;
    m_rows[0] = m_h;
    for (int k = 1; k <= 12; ++k) m_rows[k] = N(m_h - k * m_step);
    printMeter(-61);
}

int LevelBar::LevelToRow(double v) const {
    const auto& R = m_rows;
    double row = 0;
    if (v >= 0) {
        row = R[0];
    } else if (v > -2) {
        row = R[0] + (R[0] - R[1]) / 2.0 * v;
    } else if (v > -35) {
        // 3 dB bands: band k runs from -2 - 3 (k - 1) down to -2 - 3k dB.
        const int k = std::min(11, 1 + IntFloor((-2 - v) / 3.0));
        const double top = -2 - 3.0 * (k - 1);
        // For -9.5 dB, k is 3 and top is -8, so the row lies halfway between R[3] and R[4].
        row = R[k] + (R[k] - R[k + 1]) / 3.0 * (v - top);
    } else if (v > -50) {
        row = R[12] + (R[12] - m_bottom) / 15.0 * (v + 35);
    } else {
        row = m_bottom;
    }
    return N(row);
}

void LevelBar::printMeter(double valdB) {
    if (m_h <= 0) return;
    m_surface = PaintKit::DibSurface(m_w, m_h);
    const double v = std::clamp(valdB, -60.0, 0.0);
    DrawBar(v);
    update();
}

void LevelBar::DrawBar(double v) {
    const int level = LevelToRow(v);
    for (int y = m_h - 1; y >= m_bottom; --y) {
        quint8 band = 0;
        // Row 1 marks -2 dB and row 3 marks -8 dB.
        if (y > m_rows[1])
            band = 13;
        else if (y > m_rows[3])
            band = 15;
        else if (y > m_bottom)
            band = 12;
        const quint8 c = band != 0 && y <= level ? band : 5;
        for (int x = 0; x <= m_w; ++x) m_surface.SetPixel(x, y, c);
    }
}

void LevelBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, m_surface.Image());
}

}  // namespace eqwizard
