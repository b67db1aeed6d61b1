/*
 * Paints a rounded black face with a caption and a down arrow, and emits Click for a left click
 * while enabled. Initialize sets the look and the size, then LayoutCombo stores positions in
 * twips, which painting turns into pixels. Until Initialize or Center has run, the face has no
 * size.
 */
#include "rackpilot/widgets/choicebox.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "common/widgets/uilayout.h"
#include "platform/color.h"

namespace {
const QColor kFaceBorder{130, 129, 132};
const QColor kCaptionEnabled{192, 192, 192};
const QColor kCaptionDisabled{128, 128, 128};
constexpr double kArrowWidth = 17 * 15.0;  // the 17 × 9 pixel arrow picture, twips
constexpr double kArrowHeight = 9 * 15.0;
constexpr double kCaptionLeft = 60;
}  // namespace

ChoiceBox::ChoiceBox(QWidget* parent) : QWidget(parent) {
    setFont(UiLayout::DesignFont(8.25, true));
}

void ChoiceBox::Initialize(const QString& tCaption, qint16 tFontSize, const QString& ttoolTip,
                           quint32 tBackColor, quint32 tForeColor, bool tEnable, float tHeight,
                           float tWidth) {
    setToolTip(ttoolTip);
    eEnabled(tEnable);
    // A shift left by an earlier Center call must not carry over into the new layout.
    m_centerOffset = 0;
    m_fore = Platform::ColorFromVb(tForeColor);  // overrides eEnabled until its next call
    setFont(UiLayout::DesignFont(tFontSize, true));
    cCaption(tCaption);
    m_back = Platform::ColorFromVb(tBackColor);
    // Font and size have to be set before LayoutCombo, which measures the one and reads the other.
    resize(UiLayout::Px(tWidth), UiLayout::Px(tHeight));
    LayoutCombo();
}

// No new layout is needed: the left edge is fixed and the height depends on the font alone.
void ChoiceBox::cCaption(const QString& tCaption) {
    m_caption = tCaption;
    update();
}

void ChoiceBox::eEnabled(bool tEnable) {
    m_enabled = tEnable;
    MousePointer(tEnable ? 99 : 0);
    m_fore = tEnable ? kCaptionEnabled : kCaptionDisabled;
    update();
}

void ChoiceBox::Center(qint16 tCenter) {
    m_centerOffset = tCenter;
    LayoutCombo();
}

void ChoiceBox::MousePointer(qint16 mpointer) { setCursor(UiLayout::PointerCursor(mpointer)); }

QSizeF ChoiceBox::CaptionSizeTwips() const {
    const QFontMetrics fm(font());
    return QSizeF(UiLayout::Twips(fm.horizontalAdvance(m_caption)), UiLayout::Twips(fm.height()));
}

void ChoiceBox::LayoutCombo() {
    m_face = QRectF(0, 0, UiLayout::Twips(width()), UiLayout::Twips(height()));
    const double captionHeight = CaptionSizeTwips().height();
    m_captionPos =
        QPointF(kCaptionLeft, m_face.height() * 0.5 - captionHeight * 0.5 - m_centerOffset * 15.0);
    m_arrowPos =
        QPointF(m_face.width() - kArrowWidth - 60, m_face.height() * 0.5 - kArrowHeight * 0.5);
    update();
}

QRectF ChoiceBox::CaptionRectTwips() const { return QRectF(m_captionPos, CaptionSizeTwips()); }

QRectF ChoiceBox::ArrowRectTwips() const {
    return QRectF(m_arrowPos, QSizeF(kArrowWidth, kArrowHeight));
}

std::vector<Platform::PaintedText> ChoiceBox::Texts() const {
    using UiLayout::Px;
    const QRectF c = CaptionRectTwips();
    // The last rectangle runs from pixel 1 up to the arrow's left edge, the room the caption has.
    return {{m_caption, font(), QRect(Px(c.left()), Px(c.top()), Px(c.width()), Px(c.height())),
             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
             QRect(1, 1, Px(ArrowRectTwips().left()) - 1, height() - 2)}};
}

void ChoiceBox::paintEvent(QPaintEvent*) {
    using UiLayout::Px;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), m_back);
    const QRectF face(0, 0, Px(m_face.width()), Px(m_face.height()));
    p.setPen(kFaceBorder);
    p.setBrush(Qt::black);
    p.drawRoundedRect(face.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.setPen(m_fore);
    // Drawn from Texts(), so what is painted and what is reported stay the same.
    for (const Platform::PaintedText& t : Texts()) p.drawText(t.Drawn, t.Flags, t.Text);
    const QRectF a = ArrowRectTwips();
    const QRectF ap(Px(a.left()), Px(a.top()), Px(a.width()), Px(a.height()));
    // Two upper corners and one lower middle point, inset by 4 pixels at the sides and 2 above and
    // below.
    const QPointF arrow[3] = {ap.topLeft() + QPointF(4, 2), ap.topRight() + QPointF(-4, 2),
                              QPointF(ap.center().x(), ap.bottom() - 2)};
    p.setPen(Qt::NoPen);
    p.setBrush(kCaptionEnabled);
    p.drawPolygon(arrow, 3);
}

void ChoiceBox::mousePressEvent(QMouseEvent* e) { m_click.Press(e); }

void ChoiceBox::mouseReleaseEvent(QMouseEvent* e) {
    // Release is tested first, so the click tracker is told of each release even while the box is
    // disabled.
    if (m_click.Release(e, rect()) && m_enabled) emit Click();
}
