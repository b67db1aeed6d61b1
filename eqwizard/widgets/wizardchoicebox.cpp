/*
 * Lays out and paints a black rounded box with a caption and, when asked for, a down arrow, and
 * reports clicks on it. Positions are kept in twips, 15 to the pixel, and turned into pixels when
 * text is fitted or painted. LayoutBox works them out again after a change of size, caption or
 * centring, and ShownCaption, Texts and paintEvent read the result. A font change alone moves
 * nothing, so a layout has to follow it.
 */
#include "eqwizard/widgets/wizardchoicebox.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "platform/color.h"

namespace eqwizard {
namespace {
const QColor kBoxBorder{130, 129, 132};
const QColor kArrow{128, 128, 128};
constexpr double kArrowWidth = 17 * 15.0;  // the 17 × 9 pixel arrow glyph, twips
constexpr double kArrowHeight = 9 * 15.0;
constexpr double kCaptionLeft = 60;
}  // namespace

CaptionBox::CaptionBox(bool withArrow, QWidget* parent) : QWidget(parent), m_withArrow(withArrow) {
    setFont(UiLayout::DesignFont(8.25, false));
}

// The font is set before the caption because the layout measures the text with it.
void CaptionBox::Initialize(const QString& tCaption, qint16 tFontSize, const QString& ttoolTip,
                            quint32 tBackColor, quint32 tForeColor, bool tEnable, float tHeight,
                            float tWidth) {
    setToolTip(ttoolTip);
    eEnabled(tEnable);
    // Drops the offset of an earlier Center call; for a plain CaptionBox the cast gives null.
    if (auto* combo = qobject_cast<ChoiceBox*>(this)) combo->m_centerOffset = 0;
    m_fore = Platform::ColorFromVb(tForeColor);
    setFont(UiLayout::DesignFont(tFontSize, false));
    cCaption(tCaption);
    m_back = Platform::ColorFromVb(tBackColor);
    resize(UiLayout::Px(tWidth), UiLayout::Px(tHeight));
    // Qt sends no resize event when the size stays the same and delays it while the widget is
    // hidden, so the layout is done here.
    LayoutBox();
}

void CaptionBox::cCaption(const QString& tCaption) {
    MyCaption = tCaption;
    setAccessibleName(tCaption);  // what screen readers and the test driver read as its text
    LayoutBox();                  // the caption label sizes itself to its text
}

// Sets the flag and the pointer but leaves the look alone; mouse events still arrive, and
// mouseReleaseEvent holds back Click.
void CaptionBox::eEnabled(bool tEnable) {
    myEnable = tEnable;
    setCursor(UiLayout::PointerCursor(tEnable ? 99 : 0));
}

// Measures the whole caption, not the shortened one, so the rectangle can reach past the box.
QRectF CaptionBox::CaptionRectTwips() const {
    const QFontMetrics fm(font());
    return QRectF(m_captionPos, QSizeF(UiLayout::Twips(fm.horizontalAdvance(MyCaption)),
                                       UiLayout::Twips(fm.height())));
}

// The room ends 30 twips before the arrow, or 60 before the right edge without one. A box 100
// pixels wide with an arrow has it at 1500 - 255 - 60 = 1185, which leaves 1155 - 60 = 1095 twips,
// or 73 pixels.
QString CaptionBox::ShownCaption() const {
    const double right =
        m_withArrow ? m_arrowPos.x() - 30 : UiLayout::Twips(width()) - kCaptionLeft;
    const int room = std::max(0, UiLayout::Px(right - m_captionPos.x()));
    const QFontMetrics fm(font());
    // A name cut short keeps its change mark in sight.
    const QString mark = QStringLiteral(" *");
    if (MyCaption.endsWith(mark) && fm.horizontalAdvance(MyCaption) > room) {
        // The mark's width comes off first, so the ellipsis falls in the name and the mark still
        // fits behind it.
        const int nameRoom = std::max(0, room - fm.horizontalAdvance(mark));
        return fm.elidedText(MyCaption.chopped(mark.size()), Qt::ElideRight, nameRoom) + mark;
    }
    return fm.elidedText(MyCaption, Qt::ElideRight, room);
}

void CaptionBox::resizeEvent(QResizeEvent*) { LayoutBox(); }

void CaptionBox::LayoutBox() {
    const double w = UiLayout::Twips(width());
    const double h = UiLayout::Twips(height());
    const double captionHeight = UiLayout::Twips(QFontMetrics(font()).height());
    m_captionPos = QPointF(kCaptionLeft, h / 2 - captionHeight / 2 - 15.0 * CaptionRaise());
    m_arrowPos = QPointF(w - kArrowWidth - 60, (h - kArrowHeight) / 2);
    update();
}

std::vector<Platform::PaintedText> CaptionBox::Texts() const {
    using UiLayout::Px;
    const QRectF c = CaptionRectTwips();
    const int right = m_withArrow ? Px(m_arrowPos.x()) : width() - 1;
    return {{ShownCaption(), font(),
             QRect(Px(c.left()), Px(c.top()), Px(c.width()), Px(c.height())),
             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
             QRect(1, 1, right - 1, height() - 2)}};
}

void CaptionBox::paintEvent(QPaintEvent*) {
    using UiLayout::Px;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), m_back);
    p.setPen(kBoxBorder);
    p.setBrush(Qt::black);
    // The half pixel inset centres the one pixel border on whole pixels and keeps it sharp.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.setPen(m_fore);
    for (const Platform::PaintedText& t : Texts()) p.drawText(t.Drawn, t.Flags, t.Text);
    if (m_withArrow) {
        const QRectF ap(Px(m_arrowPos.x()), Px(m_arrowPos.y()), Px(kArrowWidth), Px(kArrowHeight));
        const QPointF arrow[3] = {ap.topLeft(), ap.topRight(),
                                  QPointF(ap.center().x(), ap.bottom())};
        p.setPen(Qt::NoPen);
        p.setBrush(kArrow);
        p.drawPolygon(arrow, 3);
    }
}

void CaptionBox::mousePressEvent(QMouseEvent* e) { m_click.Press(e); }

void CaptionBox::mouseReleaseEvent(QMouseEvent* e) {
    // Release stands before the flag test so that a press is also ended while the box is disabled.
    if (m_click.Release(e, rect()) && myEnable) emit Click();
}

void ChoiceBox::Center(qint16 tCenter) {
    m_centerOffset = tCenter;
    LayoutBox();
}

// Holds until the next eEnabled, which sets the pointer again.
void ChoiceBox::MousePointer(qint16 mpointer) { setCursor(UiLayout::PointerCursor(mpointer)); }

QRectF ChoiceBox::ArrowRectTwips() const {
    return QRectF(m_arrowPos, QSizeF(kArrowWidth, kArrowHeight));
}

}  // namespace eqwizard
