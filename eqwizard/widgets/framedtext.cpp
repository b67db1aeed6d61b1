/*
 * Numeric entry fields built from a borderless QLineEdit inside a widget that draws the frame. The
 * shared base creates the box and its key filter; each subclass supplies Layout, which places the
 * box, and its own painting. Initialize stores the font size before it calls Layout, which reads
 * it. The filter looks up valText and the decimal flag at each key, so Initialize and Text need
 * not tell it of a change.
 */
#include "eqwizard/widgets/framedtext.h"

#include <QLineEdit>
#include <QPainter>

#include "common/widgets/uilayout.h"
#include "eqwizard/widgets/fieldkeyfilter.h"

namespace eqwizard {
namespace {
void TextColour(QLineEdit* t, int grey) {
    t->setStyleSheet(QStringLiteral("QLineEdit { background: black; color: rgb(%1,%1,%1); "
                                    "border: none; padding: 0; }")
                         .arg(grey));
}
}  // namespace

ShapeTextBase::ShapeTextBase(const KitEnv* env, QWidget* parent) : QWidget(parent), m_env(env) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(20, 20, 20));
    setPalette(pal);
    m_text = new QLineEdit(this);
    m_text->setFrame(false);
    m_text->setAlignment(Qt::AlignCenter);
    TextColour(m_text, 192);
    // The lambda and the flag's address let the filter see later values of both. The box is the
    // filter's parent and deletes it.
    m_filter = new FieldKeyFilter(
        m_text, env, [this] { return valText; }, &m_decimal);
    connect(m_filter, &FieldKeyFilter::KeyPress, this, &ShapeTextBase::KeyPress);
}

void ShapeTextBase::Initialize(qint16 tFontSize, const QString& tText, bool tDecimal, float tHeight,
                               float tWidth) {
    m_fontSize = tFontSize;
    m_text->setText(tText);
    valText = tText;
    m_decimal = tDecimal;
    resize(UiLayout::Px(tWidth), UiLayout::Px(tHeight));
    // Called directly because resize sends no event when the size is unchanged and defers it while
    // the widget is hidden.
    Layout();
}

void ShapeTextBase::Text(const QString& tText) {
    valText = tText;
    m_text->setText(tText);
    m_text->update();
}

FramedText::FramedText(const KitEnv* env, QWidget* parent) : ShapeTextBase(env, parent) {}

void FramedText::Enabled(bool tEnable) {
    TextColour(m_text, tEnable ? 192 : 128);
    setEnabled(tEnable);
}

void FramedText::resizeEvent(QResizeEvent*) { Layout(); }

void FramedText::Layout() {
    // Neither side may be under 150 twips; this resize can enter Layout again through resizeEvent.
    if (UiLayout::Twips(height()) < 150 || UiLayout::Twips(width()) < 150)
        resize(std::max(width(), UiLayout::Px(150)), std::max(height(), UiLayout::Px(150)));
    if (m_fontSize < 8) m_fontSize = 8;
    m_text->setFont(UiLayout::DesignFont(m_fontSize, false));
    // In twips: size 8 gives 195, size 10 gives 4 * 15 + 180 = 240.
    const double textHeight = m_fontSize == 8 ? 195 : (2 * m_fontSize - 16) * 15 + 180;
    const double w = UiLayout::Twips(width());
    const double h = UiLayout::Twips(height());
    UiLayout::Place(m_text, 30, h / 2 - textHeight / 2, w - 60, textHeight);
    update();
}

void FramedText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(128, 128, 128));
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

PaintedFramedText::PaintedFramedText(const KitEnv* env, QWidget* parent)
    : ShapeTextBase(env, parent) {}

// The frame widget itself stays enabled; the inactive filter swallows key presses that still reach
// the box.
void PaintedFramedText::Enabled(bool tEnable) {
    m_text->setEnabled(tEnable);
    m_filter->SetActive(tEnable);
}

void PaintedFramedText::resizeEvent(QResizeEvent*) {
    m_redraw = true;
    Layout();
}

void PaintedFramedText::Layout() {
    m_redraw = true;
    if (width() <= 0 || height() <= 0) return;
    using PaintKit::IntFloor;
    const int sw = std::max(width(), 15);  // a smaller side is drawn as 15 units
    const int sh = std::max(height(), 15);
    // The height is cut to an even number and the width to one below a multiple of 4: a field of
    // 50 by 21 pixels gives h = 20 and w = 4 * 12 - 1 = 47.
    const int h = 2 * IntFloor(sh / 2.0);
    const int w = 4 * IntFloor(sw / 4.0) - 1;
    if (m_fontSize < 8) m_fontSize = 8;
    m_text->setFont(UiLayout::DesignFont(m_fontSize, false));
    const int textHeight = m_fontSize == 8 ? 13 : 2 * m_fontSize - 4;
    m_text->setGeometry(2, h / 2 - textHeight / 2, w - 4, textHeight);
    m_surface = PaintKit::DibSurface(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x <= w; ++x) {
            const bool edgeX = x == 0 || x == w - 1;
            const bool edgeY = y == 0 || y == h - 1;
            m_surface.SetPixel(x, y, edgeX && edgeY ? 0 : (edgeX || edgeY) && x < w ? 17 : 16);
        }
    m_redraw = false;
    update();
}

void PaintedFramedText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, m_surface.Image());
}

}  // namespace eqwizard
