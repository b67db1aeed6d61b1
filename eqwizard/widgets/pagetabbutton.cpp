/*
 * Paints a tab button as a black rounded box whose outline and caption colour show whether it is
 * selected. The caption's position is kept in twips and centred again on a resize or a status
 * change. Texts turns it into a pixel rectangle, and paintEvent draws from that same description.
 */
#include "eqwizard/widgets/pagetabbutton.h"

#include <QFontMetrics>
#include <QPainter>

#include "platform/color.h"

namespace eqwizard {
namespace {
const QColor kSelected{250, 160, 28};
const QColor kNormal{128, 128, 128};
}  // namespace

PageTabButton::PageTabButton(QWidget* parent) : ClickButton(parent) {
    setFont(UiLayout::DesignFont(8.25, true));
    MyCaption = QStringLiteral("EDIT");
}

QSizeF PageTabButton::CaptionSize() const {
    const QFontMetrics fm(font());
    return QSizeF(UiLayout::Twips(fm.horizontalAdvance(MyCaption)), UiLayout::Twips(fm.height()));
}

void PageTabButton::Initialize(const QString& tCaption, qint16 tFontSize, const QString& ttoolTip,
                               qint16 tStatus, quint32 tBackColor, quint32 tForeColor, bool tEnable,
                               float tHeight, float tWidth) {
    setToolTip(ttoolTip);
    eEnabled(tEnable);
    // The font is set before CaptionSize is called, which measures with the current font.
    setFont(UiLayout::DesignFont(tFontSize, true));
    MyCaption = tCaption;
    const QSizeF c = CaptionSize();
    m_captionPos = QPointF(tWidth * 0.5 - c.width() * 0.5, tHeight * 0.5 - c.height() * 0.5);
    m_fore = Platform::ColorFromVb(tForeColor);
    eStatus(tStatus, tCaption);
    m_back = Platform::ColorFromVb(tBackColor);
    // eStatus has just centred the caption on the width before this call; the resize event that
    // follows a change of size centres it on the new one.
    resize(UiLayout::Px(tWidth), UiLayout::Px(tHeight));
}

void PageTabButton::cCaption(const QString& tCaption) {
    MyCaption = tCaption;
    update();
}

// Changes the flag and the cursor only; paintEvent does not read myEnable, so the look stays the
// same.
void PageTabButton::eEnabled(bool tEnable) {
    myEnable = tEnable;
    setCursor(UiLayout::PointerCursor(tEnable ? 99 : 0));
}

void PageTabButton::eStatus(qint16 tStatus, const QString& tCaption) {
    myStatus = tStatus;
    m_outline = m_fore = tStatus == 1 ? kSelected : kNormal;
    MyCaption = tCaption;
    // Only x depends on the text; the caption's height comes from the font.
    m_captionPos.setX(UiLayout::Twips(width()) * 0.5 - CaptionSize().width() * 0.5);
    update();
}

void PageTabButton::resizeEvent(QResizeEvent*) {
    const QSizeF c = CaptionSize();
    m_captionPos = QPointF(UiLayout::Twips(width()) * 0.5 - c.width() * 0.5,
                           UiLayout::Twips(height()) * 0.5 - c.height() * 0.5);
    update();
}

std::vector<Platform::PaintedText> PageTabButton::Texts() const {
    using UiLayout::Px;
    const QSizeF c = CaptionSize();
    return {{MyCaption, font(),
             QRect(Px(m_captionPos.x()), Px(m_captionPos.y()), Px(c.width()) + 1, Px(c.height())),
             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, rect().adjusted(1, 1, -1, -1)}};
}

void PageTabButton::paintEvent(QPaintEvent*) {
    using UiLayout::Px;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), m_back);
    p.setPen(m_outline);
    p.setBrush(Qt::black);
    // The half-pixel inset puts the one-pixel outline on pixel centres, which keeps it sharp under
    // antialiasing and inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    p.setPen(m_fore);
    for (const Platform::PaintedText& t : Texts()) p.drawText(t.Drawn, t.Flags, t.Text);
}

}  // namespace eqwizard
