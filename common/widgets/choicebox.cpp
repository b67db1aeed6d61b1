/*
 * Draws a rounded box with a caption and, where asked for, an arrow, from a layout kept in twips
 * and turned into pixels for painting. Initialize sets texts, colours and size and ends in
 * LayoutBox, which fills m_face, m_captionPos and m_arrowPos for ShownCaption, Texts and
 * paintEvent to read. The Look decides whether later caption and size changes lay the box out
 * again. The constructor lays nothing out, so the positions stay at zero until Initialize, Center
 * or a followed resize.
 */
#include "common/widgets/choicebox.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "platform/color.h"

namespace {
const QColor kBoxBorder{130, 129, 132};
const QColor kCaptionEnabled{192, 192, 192};
const QColor kCaptionDisabled{128, 128, 128};
constexpr double kArrowWidth = 17 * 15.0;  // the 17 × 9 pixel arrow picture, twips
constexpr double kArrowHeight = 9 * 15.0;
constexpr double kCaptionLeft = 60;
}  // namespace

CaptionBox::Look CaptionBox::ControlLook() {
    Look l;
    l.Bold = true;
    l.DimWhenDisabled = true;
    l.Arrow = kCaptionEnabled;
    l.ArrowInset = QPointF(4, 2);
    return l;
}

CaptionBox::Look CaptionBox::ToolLook() {
    Look l;
    l.ElideCaption = true;
    l.FollowsResize = true;
    return l;
}

CaptionBox::CaptionBox(const Look& look, bool withArrow, QWidget* parent)
    : ClickButton(parent), m_look(look), m_withArrow(withArrow) {
    setFont(UiLayout::DesignFont(8.25, m_look.Bold));
}

void CaptionBox::Initialize(const QString& tCaption, qint16 tFontSize, const QString& ttoolTip,
                            quint32 tBackColor, quint32 tForeColor, bool tEnable, float tHeight,
                            float tWidth) {
    setToolTip(ttoolTip);
    // Must come before m_fore is set: a dimming look writes its own grey into m_fore here and
    // would otherwise overwrite tForeColor.
    eEnabled(tEnable);
    // Drops the raise of an earlier Center call, so a selector set up again starts with its
    // caption in the middle.
    if (auto* combo = qobject_cast<ChoiceBox*>(this)) combo->m_centerOffset = 0;
    m_fore = Platform::ColorFromVb(tForeColor);
    setFont(UiLayout::DesignFont(tFontSize, m_look.Bold));
    cCaption(tCaption);
    m_back = Platform::ColorFromVb(tBackColor);
    resize(UiLayout::Px(tWidth), UiLayout::Px(tHeight));
    // Needed besides resize: a look that does not follow resizes ignores the event, and a resize
    // to the present size raises none.
    LayoutBox();
}

void CaptionBox::cCaption(const QString& tCaption) {
    MyCaption = tCaption;
    setAccessibleName(tCaption);  // what screen readers and the test driver read as its text
    if (m_look.FollowsResize)
        LayoutBox();
    else
        update();
}

void CaptionBox::eEnabled(bool tEnable) {
    myEnable = tEnable;
    MousePointer(tEnable ? 99 : 0);
    if (m_look.DimWhenDisabled) m_fore = tEnable ? kCaptionEnabled : kCaptionDisabled;
    update();
}

void CaptionBox::MousePointer(qint16 mpointer) { setCursor(UiLayout::PointerCursor(mpointer)); }

// Measures the whole MyCaption, so the width can exceed that of an elided ShownCaption.
QRectF CaptionBox::CaptionRectTwips() const {
    const QFontMetrics fm(font());
    return QRectF(m_captionPos, QSizeF(UiLayout::Twips(fm.horizontalAdvance(MyCaption)),
                                       UiLayout::Twips(fm.height())));
}

QString CaptionBox::ShownCaption() const {
    if (!m_look.ElideCaption) return MyCaption;
    // Example at 15 twips a pixel, box 100 px (1500 twips) wide: with an arrow at 1185 the caption
    // may run to 1155, which leaves 1095 twips or 73 px from its left edge at 60; without one it
    // runs to 1440, 92 px.
    const double right =
        m_withArrow ? m_arrowPos.x() - 30 : UiLayout::Twips(width()) - kCaptionLeft;
    const int room = std::max(0, UiLayout::Px(right - m_captionPos.x()));
    const QFontMetrics fm(font());
    // A name cut short keeps its change mark in sight.
    const QString mark = QStringLiteral(" *");
    if (MyCaption.endsWith(mark) && fm.horizontalAdvance(MyCaption) > room) {
        // The mark's width is set aside first, so only the name is shortened; a box narrower than
        // the mark leaves the name no room.
        const int nameRoom = std::max(0, room - fm.horizontalAdvance(mark));
        return fm.elidedText(MyCaption.chopped(mark.size()), Qt::ElideRight, nameRoom) + mark;
    }
    return fm.elidedText(MyCaption, Qt::ElideRight, room);
}

void CaptionBox::resizeEvent(QResizeEvent*) {
    if (m_look.FollowsResize) LayoutBox();
}

void CaptionBox::LayoutBox() {
    m_face = QRectF(0, 0, UiLayout::Twips(width()), UiLayout::Twips(height()));
    const double captionHeight = UiLayout::Twips(QFontMetrics(font()).height());
    // A box 300 twips high with a 195 twip caption puts the caption's top at 150 - 97.5 = 52.5; a
    // raise of 1 makes it 37.5.
    m_captionPos =
        QPointF(kCaptionLeft, m_face.height() * 0.5 - captionHeight * 0.5 - 15.0 * CaptionRaise());
    m_arrowPos = QPointF(m_face.width() - kArrowWidth - 60, (m_face.height() - kArrowHeight) / 2);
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
    // Without FollowsResize the face keeps the size of the last layout, even if the widget has
    // since been resized.
    const QRectF face = m_look.FollowsResize
                            ? QRectF(rect())
                            : QRectF(0, 0, Px(m_face.width()), Px(m_face.height()));
    p.drawRoundedRect(face.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.setPen(m_fore);
    for (const Platform::PaintedText& t : Texts()) p.drawText(t.Drawn, t.Flags, t.Text);
    if (!m_withArrow) return;
    const QRectF ap(Px(m_arrowPos.x()), Px(m_arrowPos.y()), Px(kArrowWidth), Px(kArrowHeight));
    const QPointF in = m_look.ArrowInset;
    // The inset moves the base corners inwards and down and the tip up: with (4, 2) the 17 × 9
    // picture holds a triangle (4, 2), (13, 2), (8.5, 7).
    const QPointF arrow[3] = {ap.topLeft() + in, ap.topRight() + QPointF(-in.x(), in.y()),
                              QPointF(ap.center().x(), ap.bottom() - in.y())};
    p.setPen(Qt::NoPen);
    p.setBrush(m_look.Arrow);
    p.drawPolygon(arrow, 3);
}

ChoiceBox::ChoiceBox(QWidget* parent) : ChoiceBox(ControlLook(), parent) {}

ChoiceBox::ChoiceBox(const Look& look, QWidget* parent) : CaptionBox(look, true, parent) {}

void ChoiceBox::Center(qint16 tCenter) {
    m_centerOffset = tCenter;
    LayoutBox();
}

QRectF ChoiceBox::ArrowRectTwips() const {
    return QRectF(m_arrowPos, QSizeF(kArrowWidth, kArrowHeight));
}
