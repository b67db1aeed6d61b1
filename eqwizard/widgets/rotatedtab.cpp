#include "eqwizard/widgets/rotatedtab.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "platform/twips.h"

namespace eqwizard {
namespace {
constexpr int kSmallestPx = 7;  // the smallest caption size tried
// The two 13 × 93 background bitmaps: 0 unselected (dark), 1 selected (amber).
QImage Background(bool selected) {
    QImage img(13, 93, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 13, 0);
    if (selected) {
        g.setColorAt(0, QColor(250, 180, 70));
        g.setColorAt(1, QColor(230, 140, 20));
    } else {
        g.setColorAt(0, QColor(60, 60, 60));
        g.setColorAt(1, QColor(36, 36, 36));
    }
    p.fillRect(img.rect(), g);
    p.setPen(QColor(82, 99, 131));
    p.drawRect(0, 0, 12, 92);
    return img;
}
}  // namespace

RotatedTab::RotatedTab(QWidget* parent) : QWidget(parent) {}

int RotatedTab::FontPixelHeight(double twipsPerPixel) {
    return int(std::lround(200.0 / twipsPerPixel));
}

void RotatedTab::InitPic(const QString& strName, bool valStatus) {
    m_caption = strName;
    m_selected = valStatus;
    SelectPic(valStatus);
}

void RotatedTab::SelectPic(bool valStatus) {
    m_selected = valStatus;
    PaintBackground();
    DrawCaption();  // on the fresh background: never printed over an older caption
    update();
}

void RotatedTab::PaintBackground() {
    m_picture = QImage(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
    QPainter p(&m_picture);
    p.drawImage(m_picture.rect(), Background(m_selected));
}

std::vector<Platform::PaintedText> RotatedTab::Texts() const {
    if (m_caption.isEmpty()) return {};
    const int length = m_picture.height(), across = m_picture.width();
    // Inside the one-pixel border, which the caption never covers.
    const QRect space(1, 1, length - 2, across - 2);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    Platform::PaintedText t;
    // The caption's own size, made smaller until its glyphs fit (a Chinese caption is taller).
    for (int px = FontPixelHeight(Platform::PxToTwips(1)); px >= kSmallestPx; --px) {
        f.setPixelSize(px);
        const QFontMetrics m(f);
        t = {m_caption, f, QRect(0, 0, m.horizontalAdvance(m_caption), m.height()),
             Qt::AlignLeft | Qt::AlignTop, space};
        // The glyphs as drawn, their anti-aliased fringe too (a fallback font's sit elsewhere
        // than the metrics say), centred.
        const QRect ink = Platform::InkRect(t, 1);
        t.Drawn.translate((length - ink.width()) / 2 - ink.left(),
                          (across - ink.height()) / 2 - ink.top());
        if (ink.width() <= space.width() && ink.height() <= space.height()) break;
    }
    return {t};
}

void RotatedTab::DrawCaption() {
    QPainter p(&m_picture);
    p.setPen(CaptionColor());
    p.translate(0, m_picture.height());
    p.rotate(-90);  // reads upwards
    for (const Platform::PaintedText& t : Texts()) {
        p.setFont(t.Font);
        p.drawText(t.Drawn, t.Flags, t.Text);
    }
}

void RotatedTab::resizeEvent(QResizeEvent*) {
    PaintBackground();  // the caption waits for the next SelectPic
    update();
}

void RotatedTab::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, m_picture);
}

void RotatedTab::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint())) return;
    m_selected = !m_selected;  // the picture stays until the host calls SelectPic
    emit SelectedPic(m_selected);
}

}  // namespace eqwizard
